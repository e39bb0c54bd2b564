// The readout band: the centred title, the footer row, the measurement area and the full redraw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/measuredisplay.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display_fixture.h"

namespace {

// Pixels of viewport vp that show another colour than the screen background (text fields are erased in
// screen.backgroundColor, which shows the same).
static int drawnPixels(int16_t vp) {
    // Compares displayed colours rather than indices, so a field erased with another index of the
    // same colour counts as empty. Both viewport edges are inclusive.
    const ScreenImage image = currentScreen();
    const Viewport& v = regions.viewports[vp];
    int count = 0;
    for (int y = v.top; y <= v.bottom; y++)
        for (int x = v.left; x <= v.right; x++) count += image.palette[image.pixels[y * image.width + x]] != image.palette[0];
    return count;
}

TEST_F(DisplayTest, TheTitleIsCentredOnceAndATooLongTitleIsNotDrawn) {
    // A title style wide enough that a title of the buffer's length can overrun the grid.
    regions.textStyles[0].cellWidth = 40;
    // Has to follow the change of cell width: the last column read next depends on it.
    setupReadoutArea();
    const int16_t lastCol = regions.textGrids[ReadoutArea].lastCol[0];
    // The longest case is lastCol + 3 characters, which must fit the title buffer with its
    // terminator, or the strcpy below would overrun it.
    ASSERT_LE(lastCol + 3, TITLE_SIZE - 1);
    // The column is (lastCol - length) / 2 + 1 in 16-bit unsigned arithmetic. Ten spare columns
    // give 10 / 2 + 1 = 6, and eleven give 6 too. One character too many gives 65535 / 2 + 1 =
    // 32768, stored as -32768; three too many give 65533 / 2 + 1 = 32767. Both lie off the grid,
    // so the field is not drawn.
    const struct {
        int length;
        int16_t col;
        bool drawn;
    } cases[] = {
        {lastCol, 1, true},
        {lastCol - 10, 6, true},
        {lastCol - 11, 6, true},
        {lastCol + 1, -32768, false},   // the unsigned centring wraps
        {lastCol + 3, 32767, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        std::string title(c.length, 'W');
        strcpy(state.title, title.c_str());
        setupReadoutArea();
        EXPECT_EQ(readoutBand.labels[READOUT_TITLE].col, c.col);
        // Compares addresses, not characters: the label points at the state's own buffer.
        EXPECT_EQ(readoutBand.labels[READOUT_TITLE].text, state.title);
        EXPECT_EQ(drawTextField(ReadoutArea, readoutBand.labels[READOUT_TITLE]) == 0, c.drawn);
    }
}

// The footer field points at state.footer, so emptying that buffer and drawing the same field
// again is enough to erase the old text.
TEST_F(DisplayTest, TheFooterSitsOnTheSecondToLastRowAndAnEmptyOneErasesTheOld) {
    setupReadoutArea();
    EXPECT_EQ(readoutBand.values[READOUT_FOOTER].row, regions.textGrids[ReadoutArea].lastRow[2] - 1);
    EXPECT_EQ(readoutBand.values[READOUT_FOOTER].text, state.footer);
    redrawReadoutArea();
    const TextStyle& s = regions.textStyles[2];
    const int top = regions.viewports[ReadoutArea].top + readoutBand.values[READOUT_FOOTER].row * s.cellHeight;
    auto footerPixels = [&] {
        int count = 0;
        // Reaches fillDrop rows below the cell, so that remains of the text there would be counted
        // too.
        for (int y = top; y <= top + s.cellHeight + s.fillDrop; y++)
            for (int x = regions.viewports[ReadoutArea].left; x <= regions.viewports[ReadoutArea].right; x++)
                count += screenPixel(x, y) == readoutColors.textColor;
        return count;
    };
    EXPECT_GT(footerPixels(), 0);
    state.footer[0] = '\0';
    drawTextField(ReadoutArea, readoutBand.values[READOUT_FOOTER]);
    EXPECT_EQ(footerPixels(), 0);
}

TEST_F(DisplayTest, FieldsTakeTheTraceAndBackgroundColours) {
    setupReadoutArea();
    EXPECT_EQ(readoutColors.textColor, screen.traceColor);
    EXPECT_EQ(readoutColors.textBackground, screen.backgroundColor);
    // A sample of labels, values and the marker from both field groups, since setupReadoutArea
    // colours the measurement fields as well.
    for (const TextField* f : {&readoutBand.labels[READOUT_TRIGGER_LEVEL], &readoutBand.values[READOUT_HOURS], &readoutBand.selectionMarker, &measurementFields.labels[0],
                               &measurementFields.values[6]}) {
        EXPECT_EQ(f->color, screen.traceColor);
        EXPECT_EQ(f->bgColor, screen.backgroundColor);
    }
    EXPECT_EQ(measurementFields.values[2].text, measurementFields.text[2]);
    // textWidth measures in the selected style, so the marker's style has to be selected first.
    // The blank starts with the marker's full width and can thus erase all of it.
    selectTextStyle(screen.traceColor, 1);
    EXPECT_EQ(readoutBand.selectionBlank.prevWidth, textWidth("*>"));
}

TEST_F(DisplayTest, RedrawShowsTheMeasurementAreaOnlyWhenMeasurementsAreOn) {
    setupReadoutArea();
    // Measurements are on first, then off: the second redraw has to remove what the first one
    // drew.
    for (int16_t off : {0, 1}) {
        SCOPED_TRACE("measurementsOff " + std::to_string(off));
        state.measurementsOff = off;
        redrawReadoutArea();
        if (off) EXPECT_EQ(drawnPixels(MeasurementArea), 0);
        else EXPECT_GT(drawnPixels(MeasurementArea), 0);
        EXPECT_GT(drawnPixels(ReadoutArea), 0);
    }
}

TEST_F(DisplayTest, RedrawMarksTheSelectedReadout) {
    setupReadoutArea();
    const struct {
        int16_t selected, marker;
    } cases[] = {{3, 3}, {5, 5}, {12, -1}};
    // The last item has no readout, so its redraw must drop the marker left on item 5 and store
    // -1.
    for (const auto& c : cases) {
        state.selectedItem = c.selected;
        redrawReadoutArea();
        EXPECT_EQ(readoutBand.markerItem, c.marker) << c.selected;
    }
}

}  // namespace
