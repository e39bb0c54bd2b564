// The main loop: sweeps on fast and slow time scales, the hold between them, pause, single step and the view
// switch at sweep boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/instrument_fixture.h"
#include "files/logwriter.h"
#include "display/panel.h"
#include "display/text.h"

namespace {

class LoopTest : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    std::vector<uint8_t> traceAreaPixels() {
        ScreenImage image = currentScreen();
        const Viewport& v = regions.viewports[TraceArea];
        std::vector<uint8_t> pixels;
        for (int y = v.top; y <= v.bottom; y++)
            for (int x = v.left; x <= v.right; x++) pixels.push_back(image.pixels[y * image.width + x]);
        return pixels;
    }
    // The rightmost trace-area column in which before and after differ, or -1.
    int lastChangedColumn(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
        const Viewport& v = regions.viewports[TraceArea];
        int width = v.right - v.left + 1;
        int last = -1;
        for (size_t i = 0; i < before.size(); i++)
            if (before[i] != after[i] && static_cast<int>(i % width) > last) last = static_cast<int>(i % width);
        return last;
    }
};

TEST_F(LoopTest, FastSweepsFollowOneAnotherAfterTheHoldTime) {
    state.timeScale = 15;
    state.settingsChanged = 1;
    runSweeps(3);
    EXPECT_EQ(runStats.completedSweeps, 3u);
    EXPECT_EQ(state.samplesThisCall, 500);
}

TEST_F(LoopTest, HoldTimeZeroStartsTheNextSweepAtTheFirstTickOfTheTimer) {
    state.timeScale = 15;
    state.holdTimeMs = 0;
    runSweeps(1);
    ASSERT_EQ(state.acqState, ACQ_HOLDING);
    // The hundredths clock moves every 10 ms; within that tick the hold goes on.
    int passes = 0;
    while (state.acqState == ACQ_HOLDING && passes < 100) {
        runLoopPass();
        passes++;
    }
    EXPECT_NE(state.acqState, ACQ_HOLDING);
    EXPECT_LE(passes, 11);
}

TEST_F(LoopTest, ASlowSweepGrowsFromTheLeftAndDrawsNothingBeforeTheWindow) {
    state.timeScale = 10;           // 50 ms/div: one sample a millisecond
    // 600 samples over 12 divisions make 50 a division, so view location 2 puts the window start
    // at 2 * 50 = 100.
    state.sweepDivisions = 12;
    state.sweepSamples = 600;
    state.viewLocation = 2;         // the window starts at sample 100
    state.settingsChanged = 1;
    runPasses(2);
    std::vector<uint8_t> empty = traceAreaPixels();
    while (state.samplesSoFar < 90) runLoopPass();
    EXPECT_EQ(lastChangedColumn(empty, traceAreaPixels()), -1) << "drawn before the window";
    while (state.samplesSoFar < 300) runLoopPass();
    int reached = lastChangedColumn(empty, traceAreaPixels());
    // At one column a sample, 300 samples less the 100 before the window end near column 200; the
    // range leaves some slack.
    EXPECT_GE(reached, 190);
    EXPECT_LE(reached, 201);
    EXPECT_EQ(state.windowStart, 100);
}

TEST_F(LoopTest, PauseTakesEffectAtTheSweepBoundaryAndSingleStepRunsOneSweep) {
    state.timeScale = 15;
    runSweeps(1);
    press(' ');
    EXPECT_EQ(state.holdFlags, HOLD_PAUSED);
    runPasses(2000);
    EXPECT_EQ(state.acqState, ACQ_MAY_RESTART);
    uint32_t paused = runStats.completedSweeps;
    runPasses(2000);
    EXPECT_EQ(runStats.completedSweeps, paused);
    EXPECT_EQ(parameterPanel.statusIndex, 4);

    press('S');
    runPasses(2000);
    EXPECT_EQ(runStats.completedSweeps, paused + 1);
    EXPECT_EQ(state.singleStepPending, 0);
    EXPECT_EQ(state.acqState, ACQ_MAY_RESTART);

    press(' ');
    runSweeps(paused + 3);
    EXPECT_EQ(runStats.completedSweeps, paused + 3);
}

TEST_F(LoopTest, TheViewSwitchesOnlyAtAHoldEndAndTheSpectrumSweepIsLonger) {
    state.timeScale = 15;
    runSweeps(1);
    press('F');
    EXPECT_EQ(state.spectrumMode, 0);
    runSweeps(3);
    EXPECT_EQ(state.spectrumMode, 1);
    EXPECT_EQ(state.sweepLength, 1025);
    press('F');
    runSweeps(6);
    EXPECT_EQ(state.spectrumMode, 0);
    EXPECT_EQ(state.sweepLength, 500);
}

TEST_F(LoopTest, AToggleWhilePausedOnAShortSweepWaitsForTheDisplayToResume) {
    state.timeScale = 15;
    runSweeps(1);
    press(' ');
    runPasses(2000);
    ASSERT_EQ(state.acqState, ACQ_MAY_RESTART);
    press('F');
    runPasses(200);
    EXPECT_EQ(state.spectrumMode, 0);
    EXPECT_EQ(mainLoop.spectrumTogglePending, 1);
    press(' ');
    runSweeps(runStats.completedSweeps + 2);
    EXPECT_EQ(state.spectrumMode, 1);
    EXPECT_EQ(state.sweepLength, 1025);
}

TEST_F(LoopTest, WithMeasurementsOffTheStatusNeverShowsCalculating) {
    state.measurementsOff = 1;
    state.timeScale = 15;
    for (int i = 0; i < 3000; i++) {
        runLoopPass();
        ASSERT_NE(parameterPanel.statusIndex, 2);
    }
    EXPECT_GT(runStats.completedSweeps, 0u);
}

// DSP X2 reads 512 samples of a 500-sample sweep: whatever the buffer held past the sweep before, the same
// sweep gives the same record.
TEST_F(LoopTest, ASweepInDspX2GivesTheSameRecordWhateverTheBufferHeldBeyondIt) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    state.timeScale = 15;
    press('P');
    ASSERT_EQ(state.dspMode, DSP_X2);
    press('L');
    for (uint8_t leftOver : {uint8_t{0}, uint8_t{255}}) {
        std::memset(state.sampleBufferPtr, leftOver, state.bufferSize + 20u);
        state.sweepPhaseStart = 0;   // the same stretch of the signal each time
        runSweeps(runStats.completedSweeps + 1);
    }
    press('L');

    // The sample lines of each record: every line after the 22 of its header up to the next record.
    std::vector<std::vector<std::string>> records;
    std::string text = readFile(dir + "/RUN.LOG");
    size_t at = 0;
    for (size_t next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2) {
        std::string line = text.substr(at, next - at);
        if (line.rfind("SO,", 0) == 0) records.emplace_back();
        else if (!records.empty() && !line.empty()) records.back().push_back(line);
    }
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].size(), 21u + 500u);
    const std::vector<std::string> first(records[0].begin() + 21, records[0].end());
    const std::vector<std::string> second(records[1].begin() + 21, records[1].end());
    EXPECT_TRUE(first == second);
}

}  // namespace
