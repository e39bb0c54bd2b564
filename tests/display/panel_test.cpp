// The parameter panel: the adjustment rules of its five parameters, the value formats, the status
// indicator and the highlight of the selected parameter.
#include <gtest/gtest.h>

#include <string>

#include "display/panel.h"
#include "display_fixture.h"

namespace {

// Each test starts from a panel just set up on the 640x480 screen. The panel's state is global and
// outlives a test, so a status left by one test would otherwise still be current in the next.
class PanelTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // showStatus skips a status equal to this index, so it has to differ from the STATUS_HOLD
        // that the status test shows first.
        parameterPanel.statusIndex = STATUS_SWEEP;
        setupParameterPanel();
    }
};

// Displayed colours of the panel's cells on grid row `row`, so that two pictures that look alike compare
// equal. The cells alone: the erase bar of the row below reaches up into the last pixel row of a text.
static std::vector<uint32_t> shownCells(int row) {
    // Palette indices are turned into palette colours here, because two indices may show the same
    // colour. The row covers cellHeight pixel rows from its top, while the right edge of the
    // viewport is inclusive.
    const ScreenImage image = currentScreen();
    const Viewport& v = regions.viewports[ParameterPanel];
    const int height = regions.textStyles[screen.panelTextStyle].cellHeight, top = v.top + row * height;
    std::vector<uint32_t> colours;
    for (int y = top; y < top + height; y++)
        for (int x = v.left; x <= v.right; x++) colours.push_back(image.palette[image.pixels[y * image.width + x]]);
    return colours;
}

// Sets the state, sends one key step to one item and compares all five parameters, so a change
// that leaks into a neighbouring parameter fails too.
TEST_F(PanelTest, AdjustmentKeepsEveryParameterWithinItsRules) {
    struct Settings {
        int16_t divisions, location;
        // Unsigned here although the state keeps the delay in an int16_t: 40000 is stored as
        // -25536 and must still count as 40000.
        uint16_t delay;
        int16_t probe;
        float offset;
    };
    // A negative key step raises a value and a positive one lowers it, by 1 or by a page of 10.
    // The location ends at divisions - 10, so going from 25 to 24 divisions pulls location 15 down
    // to 14. A location step past the end is refused whole (5 + 10 is over 10, so it stays 5),
    // while the delay is clamped (5 - 10 gives 0). The probe's top is tested before the step, so
    // 9999 may still become 10009.
    const struct {
        const char* what;
        int16_t item, keyStep, viewMode;
        Settings before, after;
    } cases[] = {
        {"divisions down to 10 moves the location to 0", 10, 1, 0, {11, 1, 0, 1, 0}, {10, 0, 0, 1, 0}},
        {"divisions 25 down to 24 moves location 15 to 14", 10, 1, 0, {25, 15, 0, 1, 0}, {24, 14, 0, 1, 0}},
        {"divisions up", 10, -10, 0, {25, 15, 0, 1, 0}, {35, 15, 0, 1, 0}},
        {"divisions never below 10", 10, 1, 0, {10, 0, 0, 1, 0}, {10, 0, 0, 1, 0}},
        {"divisions never above the buffer", 10, -1, 0, {340, 0, 0, 1, 0}, {340, 0, 0, 1, 0}},
        {"divisions fixed in log view", 10, -1, 1, {20, 0, 0, 1, 0}, {20, 0, 0, 1, 0}},
        {"location at its end stays", 11, -1, 0, {20, 10, 0, 1, 0}, {20, 10, 0, 1, 0}},
        {"location at 0 stays", 11, 1, 0, {20, 0, 0, 1, 0}, {20, 0, 0, 1, 0}},
        {"location moves in log view too", 11, -1, 1, {20, 3, 0, 1, 0}, {20, 4, 0, 1, 0}},
        {"location refuses a step past its end", 11, -10, 0, {20, 5, 0, 1, 0}, {20, 5, 0, 1, 0}},
        {"delay up", 12, -10, 0, {10, 0, 5, 1, 0}, {10, 0, 15, 1, 0}},
        {"delay stops at 0", 12, 10, 0, {10, 0, 5, 1, 0}, {10, 0, 0, 1, 0}},
        {"delay at 0 stays", 12, 1, 0, {10, 0, 0, 1, 0}, {10, 0, 0, 1, 0}},
        {"delay stops at 65535", 12, -10, 0, {10, 0, 65530, 1, 0}, {10, 0, 65535, 1, 0}},
        {"delay above 32767 counts on", 12, -1, 0, {10, 0, 40000, 1, 0}, {10, 0, 40001, 1, 0}},
        {"delay fixed in log view", 12, -1, 1, {10, 0, 5, 1, 0}, {10, 0, 5, 1, 0}},
        {"probe stops at 1", 13, 10, 0, {10, 0, 0, 5, 0}, {10, 0, 0, 1, 0}},
        {"probe 10 down by 10 gives 1", 13, 10, 0, {10, 0, 0, 10, 0}, {10, 0, 0, 1, 0}},
        {"probe at 1 stays", 13, 1, 0, {10, 0, 0, 1, 0}, {10, 0, 0, 1, 0}},
        {"probe may pass its top by a page", 13, -10, 0, {10, 0, 0, 9999, 0}, {10, 0, 0, 10009, 0}},
        {"probe at its top stays", 13, -1, 0, {10, 0, 0, 10000, 0}, {10, 0, 0, 10000, 0}},
        {"offset up by 10 mV", 14, -1, 0, {10, 0, 0, 1, 0}, {10, 0, 0, 1, 0.01f}},
        {"offset down by 100 mV", 14, 10, 0, {10, 0, 0, 1, 0}, {10, 0, 0, 1, -0.1f}},
        {"offset at its top stays", 14, -1, 0, {10, 0, 0, 1, 1000.0f}, {10, 0, 0, 1, 1000.0f}},
        {"offset at its bottom stays", 14, 1, 0, {10, 0, 0, 1, -1000.0f}, {10, 0, 0, 1, -1000.0f}},
        {"offset fixed in log view", 14, -1, 1, {10, 0, 0, 1, 2.0f}, {10, 0, 0, 1, 2.0f}},
    };
    // Each case writes all the settings it depends on, so the cases can be reordered or extended
    // freely.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.sweepDivisions = c.before.divisions;
        state.viewLocation = c.before.location;
        state.triggerDelay = static_cast<int16_t>(c.before.delay);
        state.probeFactor = c.before.probe;
        state.offsetVoltage = c.before.offset;
        state.viewMode = c.viewMode;
        // The result is 0 even when the step is refused or log view holds the parameter fixed; it
        // tells that the item belongs to the panel, not that something changed.
        EXPECT_EQ(adjustPanelParameter(c.item, c.keyStep), 0);
        EXPECT_EQ(state.sweepDivisions, c.after.divisions);
        EXPECT_EQ(state.viewLocation, c.after.location);
        EXPECT_EQ(static_cast<uint16_t>(state.triggerDelay), c.after.delay);
        EXPECT_EQ(state.probeFactor, c.after.probe);
        EXPECT_FLOAT_EQ(state.offsetVoltage, c.after.offset);
        // A division holds 50 samples, so 35 divisions give 1750. The count is expected after a
        // refused step as well: at the lower limit it must read 500 although the case before left
        // 1750. In log view it is not checked.
        if (c.item == 10 && c.viewMode == 0) {
            EXPECT_EQ(state.sweepSamples, c.after.divisions * 50);
        }
    }
}

// Items 10 to 14 are the panel's; 9 and 15 are their direct neighbours. A foreign item returns -1
// and leaves the divisions alone.
TEST_F(PanelTest, OnlyThePanelItemsAdjust) {
    const int16_t divisions = state.sweepDivisions;
    for (int16_t item : {0, 9, 15}) EXPECT_EQ(adjustPanelParameter(item, -1), -1) << item;
    EXPECT_EQ(state.sweepDivisions, divisions);
    EXPECT_EQ(state.maxDivisions, 340);
}

// The total adds the skipped divisions to the delay samples, at 50 samples a division; the second
// text holds the delay alone. The divisor applies to the divisions but not to the samples: in the
// last case 4 * 5 ms / 2 is 10 ms and 10 * 100 us is 1 ms, which truncation shows as 0.0109. The
// width is a minimum, so 30000.0000 simply grows longer.
TEST_F(PanelTest, ValuesAreFormattedAsThePanelShowsThem) {
    const struct {
        uint16_t delay;
        int16_t location, timeScale, divisor;
        const char* total;
        const char* delayOnly;
    } cases[] = {
        {0, 2, 15, 1, "  0.0020", "  0.0000"},          // two divisions of 1 ms skipped
        {499, 0, 9, 1, "  0.9980", "  0.9980"},         // 499 samples of 2 ms
        {40000, 0, 4, 1, "4000.0000", "4000.0000"},     // a delay above 32767 samples is still positive
        {0, 300, 0, 1, "30000.0000", "  0.0000"},       // 300 divisions of 100 s
        {10, 4, 13, 2, "  0.0109", "  0.0009"},         // 4 divisions of 5 ms in DSP X2, plus 10 samples: the
                                                        // single-precision 100 us lies just below, truncated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Stored through the same 16-bit cast the adjustment test uses, so 40000 reaches the
        // formatter as a negative number.
        state.triggerDelay = static_cast<int16_t>(c.delay);
        state.viewLocation = c.location;
        state.timeScale = c.timeScale;
        state.timeDivisor = c.divisor;
        updatePanelValues();
        EXPECT_STREQ(parameterPanel.text[2], c.total);
        EXPECT_STREQ(parameterPanel.delayText, c.delayOnly);
    }
    state.sweepDivisions = 25;
    state.viewLocation = 7;
    state.probeFactor = 10;
    state.offsetVoltage = -1.5f;
    updatePanelValues();
    // The texts are indexed by item - 10, so text[2], checked above, is the delay of item 12. The
    // highlight tests below index labels by item - 9.
    EXPECT_STREQ(parameterPanel.text[0], "  25");
    EXPECT_STREQ(parameterPanel.text[1], "   7");
    EXPECT_STREQ(parameterPanel.text[3], " 10");
    EXPECT_STREQ(parameterPanel.text[4], " -1.500");
}

// An unchanged status and a changed one both return 0, so the screen has to show which of them was
// drawn.
TEST_F(PanelTest, StatusIsDrawnOnlyWhenItChanges) {
    EXPECT_EQ(showStatus(STATUS_HOLD), 0);
    EXPECT_EQ(parameterPanel.statusIndex, STATUS_HOLD);
    EXPECT_STREQ(parameterPanel.values[PANEL_STATUS_FIELD].text, "Hold");

    // Spoil the status field: an unchanged status must leave it spoilt, a changed one repairs it.
    selectViewport(ParameterPanel);
    // COPY_PUT makes the bar replace the pixels under it instead of combining with them.
    setWriteMode(COPY_PUT);
    setFillStyle(SOLID_FILL, 4);
    fillBar(0, 0, 62, 240);
    const std::vector<uint8_t> spoilt = screenPixels();
    // Both calls are compared with the same spoilt picture: repeating Hold must leave it as it is,
    // and Calc. must alter it.
    EXPECT_EQ(showStatus(STATUS_HOLD), 0);
    EXPECT_TRUE(changedPixels(spoilt, screenPixels()).empty());
    EXPECT_EQ(showStatus(STATUS_CALC), 0);
    EXPECT_FALSE(changedPixels(spoilt, screenPixels()).empty());
    EXPECT_STREQ(parameterPanel.values[PANEL_STATUS_FIELD].text, "Calc.");

    // STATUS_COUNT is one past the last status and -1 one before the first. Both are refused, and
    // the stored index stays at the last valid status.
    EXPECT_EQ(showStatus(STATUS_COUNT), -1);
    EXPECT_EQ(showStatus(-1), -1);
    EXPECT_EQ(parameterPanel.statusIndex, STATUS_CALC);
}

// A plain TEST, as the fixture would open the other model; it therefore opens and closes the
// display itself. The picture is taken before the panel setup so that setup is covered by the
// comparison too.
TEST(PanelModelZero, StatusAndPanelDrawNothingWithoutAPanel) {
    openDisplay("vga", MODEL_I);
    parameterPanel.statusIndex = STATUS_SWEEP;
    const std::vector<uint8_t> before = screenPixels();
    setupParameterPanel();
    // Succeeds without storing the status: the index checked below is still the STATUS_SWEEP set
    // above.
    EXPECT_EQ(showStatus(STATUS_HOLD), 0);
    highlightPanelItem(12);
    updatePanelValues();
    EXPECT_EQ(parameterPanel.statusIndex, STATUS_SWEEP);
    EXPECT_EQ(state.maxDivisions, 340);
    EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
    closeGraphics();
}

// Moving the highlight must restore the old label before inverting the new one. Item 10 lights
// labels[1] and item 12 labels[3]; an item outside the panel, such as 9, removes the highlight and
// stores 0.
TEST_F(PanelTest, HighlightFollowsTheSelectedParameter) {
    // Taken before anything is highlighted, as the reference for both the inverted row and its
    // restoration.
    const std::vector<uint32_t> plain = shownCells(parameterPanel.labels[3].row);
    highlightPanelItem(10);
    EXPECT_EQ(parameterPanel.highlighted, 10);
    EXPECT_EQ(parameterPanel.labels[1].highlighted, 1);

    highlightPanelItem(12);
    EXPECT_EQ(parameterPanel.labels[1].highlighted, 0);
    EXPECT_EQ(parameterPanel.labels[3].highlighted, 1);
    EXPECT_NE(shownCells(parameterPanel.labels[3].row), plain);

    highlightPanelItem(9);
    EXPECT_EQ(parameterPanel.highlighted, 0);
    EXPECT_EQ(parameterPanel.labels[3].highlighted, 0);
    EXPECT_EQ(parameterPanel.labels[3].color, screen.panelTextColor);
    // The flag and colour could be right while the screen still shows the inverted label, so the
    // displayed colours are compared as well.
    EXPECT_EQ(shownCells(parameterPanel.labels[3].row), plain);
}

// A full redraw drops the highlight instead of repeating it, so a caller that wants item 13
// inverted again has to call highlightPanelItem afterwards. The label's two colours must also
// return to their normal order.
TEST_F(PanelTest, ARedrawShowsNoItemInverted) {
    highlightPanelItem(13);
    redrawParameterPanel();
    EXPECT_EQ(parameterPanel.highlighted, 0);
    EXPECT_EQ(parameterPanel.labels[4].highlighted, 0);
    EXPECT_EQ(parameterPanel.labels[4].color, screen.panelTextColor);
    EXPECT_EQ(parameterPanel.labels[4].bgColor, screen.backgroundColor);
}

}  // namespace
