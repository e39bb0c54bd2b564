// The settings readouts: number formats and unit texts, the label texts, the selection marker and the
// trigger-level dash.
#include <gtest/gtest.h>

#include <string>

#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display_fixture.h"

namespace {

// Model variant 1 on the 640x480 screen with the readout band set up.
class ReadoutsTest : public DisplayTest {
protected:
    // The band is set up and drawn once, so the tests start from a complete picture and see just
    // the changes their own calls make.
    void SetUp() override {
        DisplayTest::SetUp();
        setupReadoutArea();
        redrawReadoutArea();
    }
};

// The step of the time scale is divided by the factor of the DSP or sweep mode, and the unit is
// chosen from the result: 1 s / 16 is 62.5 ms and moves from seconds to milliseconds. Whole
// results carry no decimals.
TEST_F(ReadoutsTest, TimePerDivisionScalesToTheUnitAndTruncatesToTwoDecimals) {
    const struct {
        int16_t timeScale, dspMode;
        const char* text;
        const char* unit;
        int16_t divisor;
    } cases[] = {
        {17, SWEEP_X1, " 250", "uSec/Div:", 1},     // 250 us
        {14, SWEEP_X1, "   2", "mSec/Div:", 1},     // 2 ms
        {13, DSP_X2, " 2.50", "mSec/Div:", 2},    // 5 ms in DSP X2
        {1, DSP_X16, " 3.12", " Sec/Div:", 16},    // 50 s in DSP X16: 3.125 truncated
        {15, DSP_X16, "  62", "uSec/Div:", 16},    // 1 ms in DSP X16: 62.5 us truncated to whole microseconds
        {15, SWEEP_X5, " 200", "uSec/Div:", 5},     // 1 ms in Sweep X5
        {9, SWEEP_X2, "  50", "mSec/Div:", 2},      // 100 ms in Sweep X2
        {0, SWEEP_X1, " 100", " Sec/Div:", 1},
        {6, DSP_X16, "62.50", "mSec/Div:", 16},    // 1 s in DSP X16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("timeScale " + std::to_string(c.timeScale) + " dspMode " + std::to_string(c.dspMode));
        // showTimePerDiv takes the time scale as an argument but reads the mode from the state, so
        // the mode must be set first. It leaves the factor in state.timeDivisor.
        state.dspMode = c.dspMode;
        showTimePerDiv(c.timeScale);
        EXPECT_STREQ(readoutBand.text[READOUT_TIME], c.text);
        EXPECT_STREQ(readoutBand.labels[READOUT_TIME].text, c.unit);
        EXPECT_EQ(state.timeDivisor, c.divisor);
    }
}

// Two limits apply: the state's maximum turns 18 into 17, which shows 250, and the end of the
// table still holds when that maximum is larger than the table.
TEST_F(ReadoutsTest, TimePerDivisionStaysWithinTheTimeScalesThereAre) {
    state.maxTimeScale = 17;
    showTimePerDiv(18);
    EXPECT_STREQ(readoutBand.text[READOUT_TIME], " 250");
    state.maxTimeScale = 20;    // without a device the limit lies past the table's last row
    showTimePerDiv(20);
    EXPECT_STREQ(readoutBand.text[READOUT_TIME], " 200");
}

TEST_F(ReadoutsTest, VoltsPerDivisionInVoltsAndMillivolts) {
    // Indexed by the volts scale. The unit changes after index 3, where 1 V is followed by 500 mV,
    // and the last two indices both show 50.
    const char* numbers[] = {"  10", "   5", "   2", "   1", " 500", " 200", " 100", "  50", "  50"};
    for (int16_t i = 0; i <= 8; i++) {
        showVoltsPerDiv(i);
        EXPECT_STREQ(readoutBand.text[READOUT_VOLTS], numbers[i]) << i;
        EXPECT_STREQ(readoutBand.labels[READOUT_VOLTS].text, i < 4 ? "V/Div " : "mV/Div") << i;
    }
}

// The level in percent becomes a sample around the middle value 128, with 127 units for 100
// percent. Level 50 gives 63.5, cut to 63, hence 191. Level -1 gives -1.27, cut to -1, hence 127:
// the cut is made before 128 is added, otherwise it would be 126.
TEST_F(ReadoutsTest, TriggerLevelInSampleUnits) {
    const struct {
        int16_t level, sample;
        const char* text;
    } cases[] = {{-100, 1, "-100"}, {100, 255, " 100"}, {50, 191, "  50"}, {0, 128, "   0"},
                 {-1, 127, "  -1"}};  // truncated toward zero
    for (const auto& c : cases) {
        showTriggerLevel(c.level);
        EXPECT_EQ(state.triggerLevelSample, c.sample) << c.level;
        EXPECT_STREQ(readoutBand.text[READOUT_TRIGGER_LEVEL], c.text) << c.level;
    }
}

TEST_F(ReadoutsTest, TheTriggerLevelDashMovesAlongThePanelEdge) {
    // Panel coordinates count from the viewport's left edge, so this is its last column.
    const int edge = regions.viewports[ParameterPanel].right - regions.viewports[ParameterPanel].left;
    // The row follows the sample plus the vertical offset: level 50 is sample 191 on row 60, and
    // level 0 with offset 64 is 128 + 64 = 192, one row higher. In the last case 1 - 100 is far
    // below the trace, and the dash is held at row 240. Level 100 comes twice to show that
    // repeating a dash does not erase it.
    const struct {
        int16_t level, offset;
        int row;    // the row at which a sample of that level would be drawn
    } cases[] = {{50, 0, 60}, {-100, 0, 239}, {0, 64, 59}, {100, 0, 0}, {100, 0, 0}, {-100, -100, 240}};
    int previousRow = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " offset " + std::to_string(c.offset));
        // Set before the call, because showTriggerLevel takes the offset from the state.
        state.vertOffset = c.offset;
        showTriggerLevel(c.level);
        EXPECT_EQ(areaPixel(ParameterPanel, edge, c.row), screen.traceColor);
        // The old row must be blank again, except when the dash stayed where it was.
        if (previousRow >= 0 && previousRow != c.row) {
            EXPECT_EQ(areaPixel(ParameterPanel, edge, previousRow), screen.backgroundColor);
        }
        previousRow = c.row;
    }
    // The remembered level is the sample, 1 for -100 percent, and not the percentage; the offset
    // is kept beside it.
    EXPECT_EQ(readoutBand.lastMarkerLevel, 1);
    EXPECT_EQ(readoutBand.lastMarkerOffset, -100);
}

// On the model without a panel the number is still drawn, but each changed pixel must lie inside
// the readout band.
TEST(ReadoutsModelZero, TheTriggerLevelHasNoDashWithoutAPanel) {
    openDisplay("vga", MODEL_I);
    setupReadoutArea();
    // Taken after the setup, so the comparison covers what showTriggerLevel draws and nothing
    // else.
    const std::vector<uint8_t> before = screenPixels();
    showTriggerLevel(50);
    const std::vector<ScreenPoint> changed = changedPixels(before, screenPixels());
    EXPECT_FALSE(changed.empty());
    for (const ScreenPoint& p : changed) ASSERT_TRUE(insideViewport(ReadoutArea, p)) << p.x << ", " << p.y;
    EXPECT_EQ(screenPixel(0, 0), 0);
    closeGraphics();
}

// Longer texts are cut to eleven characters. The field must go on pointing at its own buffer, so
// that a new value needs no change to the field itself.
TEST_F(ReadoutsTest, AValueKeepsElevenCharacters) {
    setReadoutValue(READOUT_HOLD_TIME, "123456789012345");
    EXPECT_STREQ(readoutBand.text[READOUT_HOLD_TIME], "12345678901");
    EXPECT_EQ(readoutBand.values[READOUT_HOLD_TIME].text, readoutBand.text[READOUT_HOLD_TIME]);
    setReadoutValue(READOUT_HOLD_TIME, "");
    EXPECT_STREQ(readoutBand.text[READOUT_HOLD_TIME], "");
}

// The trigger texts are padded to 15 characters and the sweep texts to 8, so a new text covers the
// whole of the one before. The spaces are part of the expected result.
TEST_F(ReadoutsTest, LabelTextsStandExactlyAsTheInstrumentShowsThem) {
    const struct {
        // The functions share one signature, so a single table can drive them; the disk log calls
        // take no value and follow separately.
        void (*show)(int16_t);
        int16_t value;
        int16_t label;
        const char* text;
    } cases[] = {
        {showTriggerMode, TRIGGER_OFF, READOUT_TRIGGER_MODE, "Trigger Off    "},
        {showTriggerMode, TRIGGER_RISING, READOUT_TRIGGER_MODE, "Trigger Slope +"},
        {showTriggerMode, TRIGGER_FALLING, READOUT_TRIGGER_MODE, "Trigger Slope -"},
        {showTriggerMode, TRIGGER_EXTERNAL_RISING, READOUT_TRIGGER_MODE, "Ext. Trigger + "},
        {showTriggerMode, TRIGGER_EXTERNAL_FALLING, READOUT_TRIGGER_MODE, "Ext. Trigger - "},
        {showCoupling, COUPLING_AC, READOUT_COUPLING, "AC"},
        {showCoupling, COUPLING_DC, READOUT_COUPLING, "DC"},
        {showDspMode, SWEEP_X1, READOUT_SWEEP_MODE, "Sweep X1"},
        {showDspMode, DSP_X2, READOUT_SWEEP_MODE, "DSP   X2"},
        {showDspMode, DSP_X16, READOUT_SWEEP_MODE, "DSP  X16"},
        {showDspMode, SWEEP_X5, READOUT_SWEEP_MODE, "Sweep X5"},
        {showDspMode, SWEEP_X2, READOUT_SWEEP_MODE, "Sweep X2"},
        {showLogSweep, 7, READOUT_DISK_LOG, "log swp=00007"},
        {showLogSweep, 12345, READOUT_DISK_LOG, "log swp=12345"},
    };
    for (const auto& c : cases) {
        c.show(c.value);
        EXPECT_STREQ(readoutBand.labels[c.label].text, c.text) << c.value;
    }
    showDiskLog();
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Disk Log");
    // The cleared indicator is a run of spaces, not an empty text.
    clearLogIndicator();
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "           ");
    EXPECT_STREQ(readoutBand.labels[READOUT_TRIGGER_LEVEL].text, "Trig. Lev. % FS");
    EXPECT_STREQ(readoutBand.labels[READOUT_HOLD_TIME].text, "Hold Time (ms)");
    EXPECT_STREQ(readoutBand.labels[READOUT_VERT_POSITION].text, "Vert. Pos.");
}

// The sign takes one of the four places, so -137 fills the field just as 9990 does.
TEST_F(ReadoutsTest, NumberReadoutsAreRightAlignedInFourPlaces) {
    showHoldTime(30);
    EXPECT_STREQ(readoutBand.text[READOUT_HOLD_TIME], "  30");
    showHoldTime(9990);
    EXPECT_STREQ(readoutBand.text[READOUT_HOLD_TIME], "9990");
    showVertPosition(-137);
    EXPECT_STREQ(readoutBand.text[READOUT_VERT_POSITION], "-137");
}

// Pixels of the marker's cell on readout row `row` that show the text colour.
static int markerPixels(int row) {
    // The width comes from the marker's last drawing, so the marker must have been drawn before
    // this count means anything.
    const Viewport& v = regions.viewports[ReadoutArea];
    const TextStyle& s = regions.textStyles[1];
    const int x0 = v.left + regions.textGrids[ReadoutArea].xMargin[1], y0 = v.top + row * s.cellHeight;
    int count = 0;
    for (int y = y0; y <= y0 + s.cellHeight + s.fillDrop; y++)
        for (int x = x0; x <= x0 + readoutBand.selectionMarker.prevWidth; x++) count += screenPixel(x, y) == screen.traceColor;
    return count;
}

// Readout n has its marker on grid row n + 1, so items 0 and 4 are looked for on rows 1 and 5. An
// item beyond the readouts, here 6, blanks the old marker and stores -1.
TEST_F(ReadoutsTest, TheSelectionMarkerMovesAndGoesAwayBeyondTheReadouts) {
    showSelectionMarker(0);
    EXPECT_GT(markerPixels(1), 0);
    showSelectionMarker(4);
    EXPECT_EQ(markerPixels(1), 0);
    EXPECT_GT(markerPixels(5), 0);
    EXPECT_EQ(readoutBand.markerItem, 4);

    showSelectionMarker(6);
    EXPECT_EQ(readoutBand.markerItem, -1);
    EXPECT_EQ(markerPixels(5), 0);

    // With no marker shown nothing is blanked first: only the new row changes.
    const std::vector<uint8_t> before = screenPixels();
    showSelectionMarker(2);
    EXPECT_EQ(readoutBand.markerItem, 2);
    EXPECT_EQ(readoutBand.selectionMarker.row, 3);
    // Item 2 sits on row 3. The range includes the fillDrop rows below the cell, and a changed
    // pixel outside it would mean that another row was touched.
    const int top = regions.viewports[ReadoutArea].top + 3 * regions.textStyles[1].cellHeight;
    const int bottom = top + regions.textStyles[1].cellHeight + regions.textStyles[1].fillDrop;
    const std::vector<ScreenPoint> changed = changedPixels(before, screenPixels());
    EXPECT_FALSE(changed.empty());
    for (const ScreenPoint& p : changed) {
        ASSERT_GE(p.y, top);
        ASSERT_LE(p.y, bottom);
    }
}

}  // namespace
