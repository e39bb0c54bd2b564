// Key commands: the adjustment of the readout items with their bounds, the sweep-mode keys, and the keys whose
// conditions do not hold.
#include <gtest/gtest.h>

#include "core/instrument_fixture.h"

namespace {

class KeysTest : public InstrumentTest {
protected:
    // Each test starts from a newly set up instrument of this model; tests about the smaller item
    // list or refused keys change modelVariant afterwards.
    void SetUp() override { startInstrument(MODEL_IP); }
};

// The start value is written straight into the field, without passing through the key handling, so
// a case can begin on a bound or next to it.
struct AdjustCase {
    int16_t item;
    int16_t InstrumentState::*field;
    int16_t start;
    int scan;
    int16_t expected;
};

TEST_F(KeysTest, ArrowAndPageKeysAdjustTheSelectedItemWithinItsBounds) {
    // Page keys move ten steps and arrows one. Most items stop at the bound: a trigger level of 95
    // plus 10 gives 100, not 105. The trigger mode goes round instead: paging down from falling
    // passes the end and lands on off, and paging up from falling passes off and lands on external
    // falling.
    const AdjustCase cases[] = {
        {ITEM_VOLTS, &InstrumentState::voltScale, 3, SCAN_PGUP, 0},
        {ITEM_VOLTS, &InstrumentState::voltScale, 5, SCAN_PGDN, 7},
        {ITEM_VOLTS, &InstrumentState::voltScale, 3, SCAN_RIGHT, 4},   // Right gives finer volts per division
        {ITEM_TIME, &InstrumentState::timeScale, 9, SCAN_RIGHT, 10},
        {ITEM_TIME, &InstrumentState::timeScale, 12, SCAN_PGDN, 17},  // the device's limit
        {ITEM_TIME, &InstrumentState::timeScale, 2, SCAN_PGUP, 0},
        {ITEM_TRIGGER_LEVEL, &InstrumentState::triggerLevel, 95, SCAN_PGDN, 100},
        {ITEM_TRIGGER_LEVEL, &InstrumentState::triggerLevel, -95, SCAN_PGUP, -100},
        {ITEM_TRIGGER_LEVEL, &InstrumentState::triggerLevel, 0, SCAN_RIGHT, 1},
        {ITEM_TRIGGER_MODE, &InstrumentState::triggerMode, TRIGGER_FALLING, SCAN_PGDN, TRIGGER_OFF},  // 12 is above 4
        {ITEM_TRIGGER_MODE, &InstrumentState::triggerMode, TRIGGER_FALLING, SCAN_PGUP, TRIGGER_EXTERNAL_FALLING},
        {ITEM_TRIGGER_MODE, &InstrumentState::triggerMode, TRIGGER_EXTERNAL_FALLING, SCAN_RIGHT, TRIGGER_OFF},
        {ITEM_VERT_POSITION, &InstrumentState::vertOffset, 126, SCAN_PGDN, 136},
        {ITEM_VERT_POSITION, &InstrumentState::vertOffset, 136, SCAN_RIGHT, 136},
        {ITEM_VERT_POSITION, &InstrumentState::vertOffset, -127, SCAN_PGUP, -137},
        {ITEM_VERT_POSITION, &InstrumentState::vertOffset, -137, SCAN_LEFT, -137},
    };
    for (const AdjustCase& c : cases) {
        // The item must be selected before the key is sent, because the arrow and page keys act on
        // whatever item is selected.
        state.selectedItem = c.item;
        state.*c.field = c.start;
        pressExtended(c.scan);
        EXPECT_EQ(state.*c.field, c.expected) << "item " << c.item << " from " << c.start << " scan " << c.scan;
    }
}

// The field is unsigned, so the lower bound has to be caught before the value wraps: 5 less 10
// must give 0, not 65531. A page is ten steps of 10 ms, so 30 goes to 130, and 9985 stops at 9990.
TEST_F(KeysTest, HoldTimeStepsByTenMillisecondsAndStopsAtItsBounds) {
    const struct {
        uint16_t start;
        int scan;
        uint16_t expected;
    } cases[] = {
        {30, SCAN_LEFT, 20}, {30, SCAN_PGUP, 0}, {5, SCAN_LEFT, 0}, {10, SCAN_LEFT, 0},
        {9990, SCAN_RIGHT, 9990}, {9985, SCAN_PGDN, 9990}, {30, SCAN_PGDN, 130},
    };
    state.selectedItem = ITEM_HOLD_TIME;
    for (const auto& c : cases) {
        state.holdTimeMs = c.start;
        pressExtended(c.scan);
        EXPECT_EQ(state.holdTimeMs, c.expected) << c.start << " scan " << c.scan;
    }
}

TEST_F(KeysTest, UpAndDownStepThroughTheItemsOfTheModel) {
    state.selectedItem = ITEM_VOLTS;
    pressExtended(SCAN_UP);
    EXPECT_EQ(state.selectedItem, ITEM_VOLTS);
    // More presses than the list needs, to show that Down stays on the last item instead of
    // returning to the first. The other model's list ends earlier, at the vertical position.
    for (int i = 0; i < 20; i++) pressExtended(SCAN_DOWN);
    EXPECT_EQ(state.selectedItem, ITEM_OFFSET);
    state.modelVariant = MODEL_I;
    state.selectedItem = ITEM_TRIGGER_MODE;
    for (int i = 0; i < 5; i++) pressExtended(SCAN_DOWN);
    EXPECT_EQ(state.selectedItem, ITEM_VERT_POSITION);
}

TEST_F(KeysTest, SweepModeKeysCycleWithTheirSampleCounts) {
    // The rows build on each other: each press starts from the mode the row before left, so they
    // cannot be reordered. The last row leaves Sweep X2, which the P press below starts from.
    const struct {
        int key;
        int16_t mode;
        int16_t samples;
    } steps[] = {{'X', SWEEP_X2, 260}, {'X', SWEEP_X5, 110}, {'x', SWEEP_X1, 500}, {'X', SWEEP_X2, 260}};
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(state.dspMode, s.mode);
        EXPECT_EQ(state.sweepSamples, s.samples);
    }
    // P from Sweep X2 on a fast time scale gives Sweep X1 with 50 samples a division again.
    state.timeScale = 15;
    press('P');
    EXPECT_EQ(state.dspMode, SWEEP_X1);
    EXPECT_EQ(state.sweepSamples, 500);
    // Five presses make the full round, from Sweep X1 through the four DSP modes and back.
    for (int16_t expected : {DSP_X2, DSP_X4, DSP_X8, DSP_X16, SWEEP_X1}) {
        press('p');
        EXPECT_EQ(state.dspMode, expected);
    }
}

TEST_F(KeysTest, DspKeyOnASlowTimeScaleOnlyRedrawsTheTimePerDivision) {
    state.timeScale = 9;
    // Cleared first, so that the time flag can only have been set by the key press that follows.
    state.redrawFlags = 0;
    press('P');
    EXPECT_EQ(state.dspMode, SWEEP_X1);
    EXPECT_EQ(state.redrawFlags & REDRAW_TIME, REDRAW_TIME);
}

TEST_F(KeysTest, NumberKeysChooseTheSimulatedSignal) {
    press('0');
    EXPECT_EQ(state.demoWaveform, DEMO_DC);
    press('9');
    EXPECT_EQ(state.demoWaveform, DEMO_SQUARE);
    press('8');
    EXPECT_EQ(state.demoWaveform, DEMO_SINE);
    // Set to 9 so that the next press shows the index going round to 0. The 6 and 7 keys get no
    // such start, so their expected values depend on what startInstrument leaves.
    state.demoFreqIndex = 9;
    press('5');
    EXPECT_EQ(state.demoFreqIndex, 0);
    press('6');
    EXPECT_EQ(state.demoMagIndex, 8);
    press('7');
    EXPECT_EQ(state.demoOffsetIndex, 4);
}

TEST_F(KeysTest, KeysWhoseConditionsDoNotHoldAreIgnored) {
    state.modelVariant = MODEL_I;
    press('V');
    EXPECT_EQ(state.viewMode, 0);
    state.modelVariant = MODEL_IP;
    // With the view index at 0 neither key may move it, so minus must not take it below 0.
    state.viewIndex = 0;
    press('+');
    press('-');
    EXPECT_EQ(state.viewIndex, 0);
    press('Z');
    press('[');
    press(200);
    // Unknown keys must leave the loop running; 27, the Escape code, then clears the same flag,
    // which shows that the check can fail.
    EXPECT_EQ(mainLoop.running, 1);
    press(27);
    EXPECT_EQ(mainLoop.running, 0);
}

TEST_F(KeysTest, CouplingAndConnectKeys) {
    press('d');
    EXPECT_EQ(state.couplingMode, COUPLING_DC);
    EXPECT_EQ(state.dcOffsetOn, 1);
    press('a');
    EXPECT_EQ(state.couplingMode, COUPLING_AC);
    EXPECT_EQ(state.dcOffsetOn, 0);
    // A sweep in progress is faked here, so that the return to 0 shows the C key starting the
    // sweep over.
    state.samplesSoFar = 40;
    press('C');
    EXPECT_EQ(state.connectDots, 0);
    EXPECT_EQ(state.samplesSoFar, 0);
    EXPECT_EQ(state.settingsChanged, 1);
}

}  // namespace
