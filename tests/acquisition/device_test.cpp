// Tests of the sample clock that paces slow sweeps, the elapsed-time timer and the settings the device keeps.
#include <gtest/gtest.h>

#include <vector>

#include "acquisition/device.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "state/state.h"

namespace {

class SampleClock : public ::testing::Test {
protected:
    std::vector<uint8_t> buffer = std::vector<uint8_t>(8000);

    void SetUp() override {
        useVirtualClock(0);
        setVirtualTimeOfDay(12, 30, 10, 0);
        state.demoWaveform = DEMO_DC;   // no trigger wait, no signal: only the pacing is looked at
    }

    // Starts a sweep with the sample clock at the given second and hundredth of the minute.
    void restartAt(int seconds, int hundredths) {
        setVirtualTimeOfDay(12, 30, seconds, hundredths);
        deviceRestartSweep(0);
    }

    uint16_t read(uint16_t count) { return deviceRead(buffer.data(), count); }
};

struct RateCase {
    int16_t timeScale;
    uint32_t elapsedMs;
    uint16_t expected;
};

// Four seconds on every slow time scale shows the whole-millisecond interval of each; the pairs at 9 and 10
// intervals show that an interval not yet complete is not paid out.
TEST_F(SampleClock, SlowReadDeliversOneSamplePerIntervalOfWallTime) {
    const RateCase cases[] = {
        {0, 4000, 2},     {1, 4000, 4},    {2, 4000, 10},   {3, 4000, 20},   {4, 4000, 40},
        {5, 4000, 100},   {6, 4000, 200},  {7, 4000, 400},  {8, 4000, 1000}, {9, 4000, 2000},
        {10, 4000, 4000}, {7, 90, 9},      {7, 100, 10},    {6, 190, 9},     {6, 200, 10},
        {10, 10, 10},     {0, 3990, 1},    {8, 30, 7},
    };
    for (const RateCase& c : cases) {
        state.timeScale = c.timeScale;
        restartAt(10, 0);
        advanceVirtualClock(c.elapsedMs);
        EXPECT_EQ(read(8000), c.expected) << "time scale " << c.timeScale << " after " << c.elapsedMs << " ms";
    }
}

TEST_F(SampleClock, ReadAtThirtyFiveMillisecondsLeavesFiveOwed) {
    state.timeScale = 7;
    // The last sample fell 5 ms into a hundredth (as after a change of time scale); the clock reads 35 ms later.
    restartAt(10, 0);
    state.lastSampleMs = 9995;
    setVirtualTimeOfDay(12, 30, 10, 3);
    EXPECT_EQ(read(100), 3);
    EXPECT_EQ(state.lastSampleMs, 10025);
    setVirtualTimeOfDay(12, 30, 10, 4);   // 5 ms owed and 10 ms more: one interval due, 5 ms owed again
    EXPECT_EQ(read(100), 1);
    EXPECT_EQ(state.lastSampleMs, 10035);
}

TEST_F(SampleClock, MinuteTurnCountsSixtyMilliseconds) {
    struct Case {
        int16_t timeScale;
        uint16_t expected;
        uint16_t lastAfter;
    };
    const Case cases[] = {{7, 6, 50}, {10, 60, 50}, {9, 30, 50}, {8, 15, 50}};
    for (const Case& c : cases) {
        state.timeScale = c.timeScale;
        restartAt(59, 99);
        setVirtualTimeOfDay(12, 31, 0, 5);
        EXPECT_EQ(read(1000), c.expected) << "time scale " << c.timeScale;
        EXPECT_EQ(state.lastSampleMs, c.lastAfter) << "time scale " << c.timeScale;
    }
}

TEST_F(SampleClock, SlowReadNeverReturnsMoreThanAskedAndOwesTheRest) {
    state.timeScale = 10;   // 1 ms per sample
    restartAt(10, 0);
    buffer.assign(buffer.size(), 0xEE);
    advanceVirtualClock(5000);
    EXPECT_EQ(read(100), 100);
    EXPECT_EQ(buffer[99], 128);
    EXPECT_EQ(buffer[100], 0xEE) << "a read stores nothing beyond its count";
    EXPECT_EQ(state.lastSampleMs, 10100);
    EXPECT_EQ(read(7000), 4900) << "the samples not asked for stay due";
    EXPECT_EQ(read(7000), 0);
}

TEST_F(SampleClock, TimeSpentWaitingForTheTriggerIsNotPaidOutAsABurst) {
    state.timeScale = 7;           // 10 ms per sample
    state.deviceTriggerMode = TRIGGER_RISING;   // slope + on a DC-only signal: only a key ends the wait
    resetKeyboard();
    playKeys("<wait 3000>x");
    restartAt(10, 0);
    advanceVirtualClock(10);
    EXPECT_EQ(read(500), 1);       // returns once the key has ended the wait, some three seconds later
    EXPECT_EQ(read(500), 0) << "the wait is not owed as samples";
    advanceVirtualClock(30);
    EXPECT_EQ(read(500), 3);
    resetKeyboard();
}

TEST_F(SampleClock, FastReadProducesTheWholeCountAtOnce) {
    state.timeScale = 11;
    restartAt(10, 0);
    EXPECT_EQ(read(1025), 1025);
    EXPECT_EQ(state.sampleIndex, state.sweepPhaseStart + 1025);
}

TEST_F(SampleClock, ReadWithNothingDueLeavesTheSweepUnstarted) {
    state.timeScale = 7;
    restartAt(10, 0);
    EXPECT_EQ(read(100), 0);
    EXPECT_EQ(state.sweepStartPending, 1);
    EXPECT_EQ(state.sampleIndex, 0);
}

TEST_F(SampleClock, ResyncDropsUnreadIntervalsButKeepsTheRunningOne) {
    state.timeScale = 6;   // 20 ms per sample
    restartAt(10, 0);
    advanceVirtualClock(130);   // six and a half intervals go by unread
    deviceResyncClock();
    EXPECT_EQ(state.lastSampleMs, 10120);
    EXPECT_EQ(read(100), 0) << "no burst for the dropped intervals";
    advanceVirtualClock(10);
    EXPECT_EQ(read(100), 1) << "the interval already running completes on time";
}

TEST_F(SampleClock, ResyncKeepsSamplesComingWhenTheClockStepsFinerThanTheInterval) {
    state.timeScale = 6;   // 20 ms per sample, the clock moving in 10 ms steps
    restartAt(10, 0);
    uint32_t delivered = 0;
    for (int step = 0; step < 100; step++) {
        advanceVirtualClock(10);
        delivered += read(255);
        deviceResyncClock();
    }
    EXPECT_EQ(delivered, 50u);
}

struct TimerCase {
    int startSeconds, startHundredths, nowSeconds, nowHundredths;
    uint16_t expected;
};

TEST(ElapsedTimer, MeasuresWithinAMinuteAndAcrossItsTurn) {
    const TimerCase cases[] = {
        {59, 90, 0, 20, 300},   {10, 0, 10, 0, 0},  {10, 0, 12, 34, 2340},
        {0, 0, 59, 99, 59990},  {30, 0, 29, 99, 59990},
    };
    useVirtualClock(0);
    for (const TimerCase& c : cases) {
        setVirtualTimeOfDay(8, 0, c.startSeconds, c.startHundredths);
        timerStart();
        setVirtualTimeOfDay(8, c.nowSeconds < c.startSeconds ? 1 : 0, c.nowSeconds, c.nowHundredths);
        EXPECT_EQ(timerElapsedMs(), c.expected) << c.startSeconds << "." << c.startHundredths << " to "
                                                << c.nowSeconds << "." << c.nowHundredths;
    }
}

TEST(DeviceSettings, RecordWhatTheSimulatorNeeds) {
    EXPECT_EQ(deviceCheck(), 0);
    EXPECT_EQ(deviceStatus(), 0);
    deviceApplyLimits();
    EXPECT_EQ(state.maxTimeScale, 17);

    EXPECT_EQ(deviceSetDC(state.inputChannel), 0);
    EXPECT_EQ(state.dcOffsetOn, 1);
    EXPECT_EQ(deviceSetAC(state.inputChannel), 0);
    EXPECT_EQ(state.dcOffsetOn, 0);

    deviceSetTrigger(TRIGGER_FALLING, -100);
    EXPECT_EQ(state.deviceTriggerMode, TRIGGER_FALLING);
    EXPECT_EQ(state.deviceTriggerLevel, -100);
}

TEST(DeviceSettings, RestartMovesThePhaseOnAndSetsTheSkip) {
    struct Case {
        uint16_t phaseBefore;
        uint16_t delay;
        uint16_t phaseAfter;
        uint16_t skip;
    };
    // Every delay the panel and the menu can set is skipped, up to 65535 samples.
    const Case cases[] = {{0, 0, 1700, 0}, {65000, 25, 1164, 25}, {100, 40000, 1800, 40000}, {100, 65535, 1800, 65535}};
    useVirtualClock(0);
    for (const Case& c : cases) {
        state.sweepPhaseStart = c.phaseBefore;
        state.sampleIndex = 4321;
        state.sweepStartPending = 0;
        deviceRestartSweep(c.delay);
        EXPECT_EQ(state.sweepPhaseStart, c.phaseAfter);
        EXPECT_EQ(state.postTriggerSkip, c.skip);
        EXPECT_EQ(state.sampleIndex, 0);
        EXPECT_EQ(state.sweepStartPending, 1);
    }
}

// A delay of d samples starts the sweep exactly where an undelayed sweep d samples further on starts, for
// delays beyond the 15 bits of a signed count as well.
TEST(DeviceSettings, EveryDelayIsSkippedExactly) {
    useVirtualClock(0);
    state.timeScale = 15;            // a fast time scale: the whole sweep in one read
    state.demoWaveform = DEMO_SINE;
    state.deviceTriggerMode = TRIGGER_OFF;
    const uint16_t first = 100;      // sample number the delayed sweep starts at
    for (uint16_t delay : {uint16_t{1}, uint16_t{32767}, uint16_t{40000}, uint16_t{65000}}) {
        SCOPED_TRACE(delay);
        std::vector<uint8_t> delayed(500), undelayed(500);
        state.sweepPhaseStart = static_cast<uint16_t>(first - 1700);
        deviceRestartSweep(delay);
        ASSERT_EQ(deviceRead(delayed.data(), 500), 500);
        EXPECT_EQ(state.sampleIndex, first + delay + 500);

        state.sweepPhaseStart = static_cast<uint16_t>(first + delay - 1700);
        deviceRestartSweep(0);
        ASSERT_EQ(deviceRead(undelayed.data(), 500), 500);
        EXPECT_EQ(delayed, undelayed);
    }
    state.timeScale = 9;
}

}  // namespace
