// The text primitives: viewport selection, the character grids, drawing fields over their old text, and
// inverting them.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"

namespace {

// Checks the character grid as pure arithmetic, then draws text fields and reads the pixels back.
// A field goes through a cycle that the tests follow: drawTextField fills a bar as wide as
// prevWidth, writes the text and stores the new width for the next draw, while toggleHighlight and
// clearHighlight swap the two colours and repaint a box. The grid must be set up before a field is
// drawn, since it gives the cell's position and the limits that are checked. Drawing routines copy
// their pixels but must leave exclusive-or in force for whatever is drawn next.
TEST(TextGrid, LastRowAndColumnAndMargin) {
    const struct {
        int16_t width, height, cellWidth, cellHeight;
        int16_t lastCol, lastRow;
        uint8_t xMargin;
    } cases[] = {
        {100, 96, 10, 8, 9, 11, 5},     // exact multiples give one row and one column fewer
        {105, 100, 10, 8, 10, 12, 2},   // the spare width is split on both sides
        {9, 7, 10, 8, 0, 0, 4},         // smaller than one cell: row and column 0 remain
        {0, 0, 10, 8, -1, -1, 5},       // an empty region has no cell at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        regions.viewports[ReadoutRight] = {20, 30, static_cast<int16_t>(20 + c.width), static_cast<int16_t>(30 + c.height), 1};
        // All three styles get the same cell, so one expected value per case serves for each of
        // them.
        for (TextStyle& s : regions.textStyles) {
            s.cellWidth = c.cellWidth;
            s.cellHeight = c.cellHeight;
        }
        setupTextGrid(ReadoutRight);
        const TextGrid& g = regions.textGrids[ReadoutRight];
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        for (int s = 0; s < 3; s++) {
            EXPECT_EQ(g.lastRow[s], c.lastRow);
            EXPECT_EQ(g.lastCol[s], c.lastCol);
            EXPECT_EQ(g.xMargin[s], c.xMargin);
            // Spare height is not split as the spare width is; rows start at the top edge.
            EXPECT_EQ(g.yMargin[s], 0);
        }
    }
}

// A field on the readout band's grid in style 1, white on red so that its bar can be told from the screen.
class TextFieldTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // Comes after the base set-up, because it needs the viewports and the measured cell sizes.
        setupTextGrid(ReadoutArea);
        // Column 2, row 3, no previous width, no text yet, colour 15 on 4, not highlighted, style
        // 1.
        field = {2, 3, 0, "", 15, 4, 0, 1};
    }
    // Screen position of the field's cell.
    int cellX() const { return regions.viewports[ReadoutArea].left + regions.textGrids[ReadoutArea].xMargin[1] + field.col * style().cellWidth; }
    int cellY() const { return regions.viewports[ReadoutArea].top + field.row * style().cellHeight; }
    const TextStyle& style() const { return regions.textStyles[1]; }

    TextField field;
};

// Valid numbers run from 0 to VIEWPORT_COUNT - 1; anything else returns -1.
TEST_F(DisplayTest, SelectViewportRefusesNumbersOutsideTheTable) {
    for (int16_t vp : {-1, 7, 100}) EXPECT_EQ(selectViewport(vp), -1) << vp;
    for (int16_t vp = 0; vp < VIEWPORT_COUNT; vp++) EXPECT_EQ(selectViewport(vp), 0) << vp;
}

TEST_F(TextFieldTest, AFieldOutsideItsGridIsNotDrawn) {
    const TextGrid& g = regions.textGrids[ReadoutArea];
    const struct {
        int16_t col, row;
    } cells[] = {{0, static_cast<int16_t>(g.lastRow[1] + 1)}, {static_cast<int16_t>(g.lastCol[1] + 1), 0}, {-1, 0}};
    const std::vector<uint8_t> before = screenPixels();
    for (const auto& c : cells) {
        field = {c.col, c.row, 17, "Text", 15, 4, 0, 1};
        EXPECT_EQ(drawTextField(ReadoutArea, field), -1) << c.col << ", " << c.row;
        // prevWidth describes what is on the screen, so a refused draw must not change it.
        EXPECT_EQ(field.prevWidth, 17);
    }
    EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
}

// The bar spans cellX to cellX + prevWidth inclusive, so a prevWidth of 0 gives one column. A
// space has no strokes to cover it, and the bar sits fillDrop rows below the cell's top.
TEST_F(TextFieldTest, TheFirstDrawFillsABarOnePixelWide) {
    field.text = " ";
    ASSERT_EQ(drawTextField(ReadoutArea, field), 0);
    const int x = cellX(), top = cellY() + style().fillDrop, bottom = cellY() + style().cellHeight + style().fillDrop;
    for (int y = top; y <= bottom; y++) {
        EXPECT_EQ(screenPixel(x, y), 4) << y;
        EXPECT_EQ(screenPixel(x + 1, y), 0) << y;
    }
    EXPECT_EQ(screenPixel(x, top - 1), 0);
    EXPECT_EQ(field.prevWidth, textWidth(" "));
}

TEST_F(TextFieldTest, AShorterTextLeavesNothingOfTheLongerOne) {
    field.text = "WWWWWWWW";
    drawTextField(ReadoutArea, field);
    // Saved now because the second draw replaces prevWidth with the width of a single W.
    const int oldWidth = field.prevWidth;
    field.text = "W";
    drawTextField(ReadoutArea, field);
    const int right = cellX() + textWidth("W");
    // The bar colour 4 may remain to the right of the new text; only pixels in the text colour 15
    // would be remains of the old one.
    for (int y = cellY(); y <= cellY() + style().cellHeight + style().fillDrop; y++)
        for (int x = right + 1; x <= cellX() + oldWidth; x++) ASSERT_NE(screenPixel(x, y), 15) << x << ", " << y;
    EXPECT_EQ(field.prevWidth, textWidth("W"));
}

TEST_F(TextFieldTest, TextRunningPastTheRegionIsClipped) {
    // The last column is still a valid cell, so the draw succeeds and only the viewport's clipping
    // holds the text back.
    field.col = regions.textGrids[ReadoutArea].lastCol[1];
    field.text = "WWWWWWWWWW";
    ASSERT_EQ(drawTextField(ReadoutArea, field), 0);
    const int right = regions.viewports[ReadoutArea].right;
    for (int y = cellY(); y <= cellY() + style().cellHeight + style().fillDrop; y++) {
        EXPECT_EQ(screenPixel(right + 1, y), screen.gridColor) << y;   // the frame is untouched
        EXPECT_EQ(screenPixel(right + 2, y), 0) << y;
    }
}

TEST_F(TextFieldTest, DrawingLeavesExclusiveOrInForce) {
    field.text = "Tp";
    drawTextField(ReadoutArea, field);
    selectViewport(FullScreen);
    setColor(15);
    // Grid colour 7 combined with 15 gives 8, whereas copy mode would leave 15.
    drawLine(2, 2, 2, 2);   // a pixel of the readout band's frame
    EXPECT_EQ(screenPixel(2, 2), screen.gridColor ^ 15);
}

TEST_F(TextFieldTest, ToggleInvertsAndASecondToggleTurnsBack) {
    field.text = "ii";
    drawTextField(ReadoutArea, field);
    // The box is two cells wide for two characters, whatever the width of the letters, so the
    // corner lies at cellX + 2 * cellWidth.
    selectTextStyle(15, 1);
    // The box's top-right corner lies past the narrow text: it shows the box colour alone.
    const int cornerX = cellX() + 2 * style().cellWidth, cornerY = cellY();

    toggleHighlight(ReadoutArea, field);
    EXPECT_EQ(field.highlighted, 1);
    EXPECT_EQ(field.color, 4);
    EXPECT_EQ(field.bgColor, 15);
    EXPECT_EQ(screenPixel(cornerX, cornerY), 15);

    toggleHighlight(ReadoutArea, field);
    EXPECT_EQ(field.highlighted, 0);
    EXPECT_EQ(field.color, 15);
    EXPECT_EQ(field.bgColor, 4);
    EXPECT_EQ(screenPixel(cornerX, cornerY), 4);
    EXPECT_EQ(screenPixel(cornerX + 1, cornerY), 0);    // the toggle's box is the small one
}

// The restoring box reaches one pixel beyond the toggle's box on every side, so no edge of the
// inverted box can survive.
TEST_F(TextFieldTest, ClearHighlightRestoresOnALargerBoxAndIgnoresAPlainField) {
    field.text = "ii";
    drawTextField(ReadoutArea, field);
    selectTextStyle(15, 1);
    const std::vector<uint8_t> plain = screenPixels();
    EXPECT_EQ(clearHighlight(ReadoutArea, field), 0);
    EXPECT_TRUE(changedPixels(plain, screenPixels()).empty());

    toggleHighlight(ReadoutArea, field);
    EXPECT_EQ(clearHighlight(ReadoutArea, field), 0);
    EXPECT_EQ(field.highlighted, 0);
    EXPECT_EQ(field.color, 15);
    EXPECT_EQ(field.bgColor, 4);
    EXPECT_EQ(screenPixel(cellX() - 1, cellY() - 1), 4);
    EXPECT_EQ(screenPixel(cellX() + 2 * style().cellWidth + 1, cellY() + style().cellHeight + 1), 4);
    // Both 4 and 15 are proper here, as bar and text. A 0 would mean screen the box missed, or
    // equal colours cancelled by exclusive-or.
    for (int y = cellY() - 1; y <= cellY() + style().cellHeight + 1; y++)
        for (int x = cellX() - 1; x <= cellX() + 2 * style().cellWidth + 1; x++)
            ASSERT_NE(screenPixel(x, y), 0) << "inverted remnant at " << x << ", " << y;
}

TEST_F(DisplayTest, DrawTextAtCopiesItsStrokesAndRestoresExclusiveOr) {
    selectViewport(TraceArea);
    setWriteMode(COPY_PUT);
    setFillStyle(SOLID_FILL, 7);
    fillBar(100, 100, 160, 140);
    selectTextStyle(15, 1);
    // Exclusive-or is set beforehand so that copied strokes can only come from drawTextAt
    // switching modes itself. Over the bar of 7, a copied stroke reads 15 and an exclusive-or one
    // 8.
    setWriteMode(XOR_PUT);
    drawTextAt(110, 105, "W");
    int copied = 0, xored = 0;
    for (int y = 100; y <= 140; y++)
        for (int x = 100; x <= 160; x++) {
            copied += areaPixel(TraceArea, x, y) == 15;
            xored += areaPixel(TraceArea, x, y) == (7 ^ 15);
        }
    EXPECT_GT(copied, 0);
    EXPECT_EQ(xored, 0);
    // One pixel of the bar, well clear of the letter, turns to 8 only if exclusive-or is back in
    // force.
    drawLine(100, 100, 100, 100);
    EXPECT_EQ(areaPixel(TraceArea, 100, 100), 7 ^ 15);
}

}  // namespace
