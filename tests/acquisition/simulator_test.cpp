// Tests of the simulated converter: levels per range and coupling, the trigger emulation, the sweep phase and
// the math error hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/device.h"
#include "acquisition/simulator.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "state/state.h"

namespace {

// One sweep of count samples, started afresh from the phase now in sweepPhaseStart.
std::vector<uint8_t> sweep(uint16_t count) {
    std::vector<uint8_t> samples(count);
    state.sweepStartPending = 1;
    EXPECT_EQ(simulateSweep(samples.data(), count), count);
    return samples;
}

// The untriggered signal from sample number first on: what the converter sees whether or not a sweep runs.
std::vector<uint8_t> signalFrom(int32_t first, uint16_t count) {
    std::vector<uint8_t> samples(count);
    state.sampleIndex = first;
    for (uint8_t& s : samples) s = simulateSample();
    return samples;
}

class Simulator : public ::testing::Test {
protected:
    void SetUp() override {
        useVirtualClock(0);
        state.timeScale = 9;        // 100 ms/div: 2 ms per sample, 98 samples per period at 5.1 Hz
        state.demoFreqIndex = 1;
        state.demoMagIndex = 7;     // 6.2 V peak
        state.demoWaveform = DEMO_SINE;
    }
    void TearDown() override { resetKeyboard(); }
};

struct LevelCase {
    const char* name;
    int16_t voltScale;
    int16_t waveform;
    int16_t magIndex;
    int16_t dcOffsetOn;
    int16_t offsetIndex;
    uint8_t lowest;
    uint8_t highest;
};

TEST_F(Simulator, LevelsFollowRangeCouplingAndWaveform) {
    const LevelCase cases[] = {
        {"sine 6.2 V at 10 V/div, AC", 0, 1, 7, 0, 3, 102, 154},
        {"sine 6.2 V + 0.5 V at 10 V/div, DC", 0, 1, 7, 1, 3, 104, 156},
        {"sine 27.5 V at 50 mV/div, AC, clamped both ways", 7, 1, 9, 0, 9, 1, 255},
        {"sine 27.5 V + 28 V at 50 mV/div, DC, pinned at the top", 7, 1, 9, 1, 9, 255, 255},
        {"square 6.2 V at 1 V/div", 3, 2, 7, 0, 0, 128, 255},
        {"square 0.55 V at 1 V/div", 3, 2, 2, 0, 0, 128, 151},
        {"nothing, AC", 0, 0, 7, 0, 3, 128, 128},
        {"nothing + 0.5 V at 10 V/div, DC", 0, 0, 7, 1, 3, 130, 130},
        {"nothing + 28 V at 50 mV/div, DC", 7, 0, 7, 1, 9, 255, 255},
    };
    for (const LevelCase& c : cases) {
        state.voltScale = c.voltScale;
        state.demoWaveform = c.waveform;
        state.demoMagIndex = c.magIndex;
        state.dcOffsetOn = c.dcOffsetOn;
        state.demoOffsetIndex = c.offsetIndex;
        std::vector<uint8_t> s = sweep(500);
        EXPECT_EQ(*std::min_element(s.begin(), s.end()), c.lowest) << c.name;
        EXPECT_EQ(*std::max_element(s.begin(), s.end()), c.highest) << c.name;
    }
}

TEST_F(Simulator, SquareWaveTakesOnlyItsTwoLevelsAndHalfAtZero) {
    state.voltScale = 3;
    state.demoWaveform = DEMO_SQUARE;
    state.demoMagIndex = 2;   // 0.55 V: 23 counts high, 11 at the exact zero of the sine
    std::vector<uint8_t> s = sweep(500);
    EXPECT_EQ(s[0], 128 + 11) << "sample 0 lies exactly on the zero of the sine";
    for (size_t i = 1; i < s.size(); i++) ASSERT_TRUE(s[i] == 128 || s[i] == 151) << "sample " << i << " is " << +s[i];
}

TEST_F(Simulator, OnePeriodOfFivePointOneHertzSpansAbout98Samples) {
    std::vector<uint8_t> s = sweep(1200);
    std::vector<size_t> rising;
    for (size_t i = 1; i < s.size(); i++)
        if (s[i - 1] < 128 && s[i] >= 128) rising.push_back(i);
    ASSERT_GE(rising.size(), 11u);
    for (size_t k = 1; k < rising.size(); k++) EXPECT_NEAR(double(rising[k] - rising[k - 1]), 98.0, 1.0);
    double mean = double(rising.back() - rising.front()) / double(rising.size() - 1);
    EXPECT_NEAR(mean, 1.0 / (5.1 * 0.002), 0.2);
}

TEST_F(Simulator, UntriggeredSweepsStart1700SamplesApart) {
    deviceRestartSweep(0);
    std::vector<uint8_t> first = sweep(300);
    deviceRestartSweep(0);
    std::vector<uint8_t> second = sweep(300);
    EXPECT_EQ(first, signalFrom(1700, 300));
    EXPECT_EQ(second, signalFrom(3400, 300));
    EXPECT_NE(first, second) << "the display runs when nothing triggers";
}

TEST_F(Simulator, ReadsOfOneSweepContinueTheSignal) {
    deviceRestartSweep(0);
    std::vector<uint8_t> pieces(300);
    simulateSweep(pieces.data(), 7);
    simulateSweep(pieces.data() + 7, 1);
    simulateSweep(pieces.data() + 8, 292);
    EXPECT_EQ(pieces, signalFrom(1700, 300));
}

struct TriggerCase {
    int16_t mode;
    int16_t level;
    uint16_t delay;
    int16_t voltScale;
    int16_t magIndex;
};

// The expected start of a triggered sweep, found by the arming rule on the plain signal: armed beyond the
// threshold by more than 4 counts on the far side, fired by the first later sample past the threshold.
size_t expectedStart(const std::vector<uint8_t>& signal, bool rising, int threshold) {
    bool armed = false;
    for (size_t i = 0; i < signal.size(); i++) {
        int s = signal[i];
        if (armed && (rising ? s > threshold : s < threshold)) return i + 1;
        if (!armed && (rising ? s < threshold - 4 : s > threshold + 4)) armed = true;
    }
    return signal.size();
}

TEST_F(Simulator, TriggerArmsOnTheFarSideAndFiresOnTheCrossing) {
    // 6.2 V at 5 V/div spans 76..180, so every level here is crossed; 1.2 V at 10 V/div spans 123..133, just
    // far enough past the threshold to arm either way.
    const TriggerCase cases[] = {
        {1, 0, 0, 1, 7},   {3, 0, 0, 1, 7},  {2, 0, 0, 1, 7},   {4, 0, 0, 1, 7},  {1, 30, 0, 1, 7},
        {2, -30, 0, 1, 7}, {1, -30, 37, 1, 7}, {2, 30, 5, 1, 7}, {1, 0, 0, 0, 3},  {2, 0, 0, 0, 3},
    };
    for (const TriggerCase& c : cases) {
        state.voltScale = c.voltScale;
        state.demoMagIndex = c.magIndex;
        bool rising = c.mode == 1 || c.mode == 3;
        int threshold = c.level * 127 / 100 + 128;
        deviceSetTrigger(c.mode, c.level);
        deviceRestartSweep((int16_t)c.delay);
        uint16_t phase = state.sweepPhaseStart;
        ASSERT_EQ(playKeys("<wait 5000>!"), 0);   // ends the wait, and fails the case, should it never fire
        std::vector<uint8_t> got = sweep(200);
        resetKeyboard();

        std::vector<uint8_t> signal = signalFrom(phase, 1000);
        size_t start = expectedStart(signal, rising, threshold) + c.delay;
        ASSERT_LT(start + 200, signal.size()) << "mode " << c.mode << " level " << c.level;
        std::vector<uint8_t> want(signal.begin() + (long)start, signal.begin() + (long)start + 200);
        EXPECT_EQ(got, want) << "mode " << c.mode << " level " << c.level << " delay " << c.delay;
        if (c.delay == 0) {
            // Without a delay the sweep begins just after the crossing, still on the triggering slope.
            EXPECT_TRUE(rising ? got[0] > threshold : got[0] < threshold) << "mode " << c.mode;
        }
    }
}

TEST_F(Simulator, SlopePlusAtLevelZeroArmsBelow124) {
    // From a crest the signal must first fall below 124 before a rise past 128 fires.
    deviceSetTrigger(TRIGGER_RISING, 0);
    state.sweepPhaseStart = 24;   // a quarter period in: the sine near its crest
    std::vector<uint8_t> signal = signalFrom(24, 200);
    size_t firstBelow = 0;
    while (signal[firstBelow] >= 124) firstBelow++;
    size_t fire = firstBelow + 1;
    while (signal[fire] <= 128) fire++;
    std::vector<uint8_t> got = sweep(10);
    EXPECT_EQ(got, std::vector<uint8_t>(signal.begin() + (long)fire + 1, signal.begin() + (long)fire + 11));
    EXPECT_GT(fire, 49u) << "the samples above 128 before arming did not fire";
}

TEST_F(Simulator, TriggerThatCannotFireWaitsUntilAKeyWhichStaysUnread) {
    struct Case {
        const char* name;
        int16_t waveform;
        int16_t voltScale;
        int16_t mode;
        int16_t level;
    };
    const Case cases[] = {
        {"slope + at level 100", 1, 0, 1, 100},
        {"slope - at level -100", 1, 0, 2, -100},
        {"DC only, slope +", 0, 0, 1, 0},
        {"DC only, external -", 0, 0, 4, 0},
        // 0.55 V at 5 V/div spans 124..132: it touches but never passes the arming levels of threshold 128.
        {"slope + never below 124", 1, 1, 1, 0},
        {"slope - never above 132", 1, 1, 2, 0},
    };
    state.demoMagIndex = 2;
    for (const Case& c : cases) {
        state.demoWaveform = c.waveform;
        state.voltScale = c.voltScale;
        deviceSetTrigger(c.mode, c.level);
        deviceRestartSweep(3);
        uint16_t phase = state.sweepPhaseStart;
        ASSERT_EQ(playKeys("<wait 250>x"), 0);
        std::vector<uint8_t> got = sweep(20);
        // Every pass of the wait polls the keyboard once, and each poll is a millisecond of program time.
        int32_t passes = state.sampleIndex - phase - 3 - 20;
        EXPECT_NEAR(passes, 250, 2) << c.name;
        EXPECT_EQ(got, signalFrom(phase + passes + 3, 20)) << c.name;
        ASSERT_TRUE(keyWaiting()) << c.name;
        EXPECT_EQ(readKey(), 'x') << c.name;
    }
}

TEST_F(Simulator, KeyAlreadyWaitingEndsTheWaitAfterOnePass) {
    deviceSetTrigger(TRIGGER_RISING, 0);
    deviceRestartSweep(0);
    uint16_t phase = state.sweepPhaseStart;
    queueKey('q');
    std::vector<uint8_t> got = sweep(20);
    EXPECT_EQ(got, signalFrom(phase + 1, 20));
    EXPECT_EQ(readKey(), 'q');
}

TEST_F(Simulator, RangeAndProbeAreFixedAtTheSweepStart) {
    struct Case {
        int16_t probeFactor;
        int16_t voltScale;
        float scaleVolts;
        uint8_t highest;
    };
    // A probe factor below 1 would make the range 0 or negative: it counts as 1.
    const Case cases[] = {{1, 0, 10.0f, 154}, {10, 1, 50.0f, 133}, {0, 0, 10.0f, 154}, {-3, 0, 10.0f, 154}};
    for (const Case& c : cases) {
        state.probeFactor = c.probeFactor;
        state.voltScale = c.voltScale;
        std::vector<uint8_t> s = sweep(200);
        EXPECT_EQ(state.scaleVolts, c.scaleVolts) << "probe " << c.probeFactor;
        EXPECT_EQ(*std::max_element(s.begin(), s.end()), c.highest) << "probe " << c.probeFactor;
    }
}

TEST_F(Simulator, SelectionsApplyAtOnceButRangeWaitsForTheNextSweep) {
    std::vector<uint8_t> s = sweep(100);
    state.voltScale = 7;        // taken at the next sweep start only
    state.demoWaveform = DEMO_DC;     // read at every sample
    deviceSetDC(state.inputChannel);
    state.demoOffsetIndex = 3;
    uint8_t next = simulateSample();
    EXPECT_EQ(state.scaleVolts, 10.0f);
    EXPECT_EQ(next, 130) << "0.5 V at 10 V/div, still the range of the running sweep";
    sweep(1);
    EXPECT_FLOAT_EQ(state.scaleVolts, 0.05f);
}

TEST(MathErrorHook, HandlesOnlyTheDomainErrorOfTheSine) {
    struct Case {
        int16_t type;
        const char* name;
        double arg;
        int16_t handled;
    };
    const Case cases[] = {{MATH_DOMAIN_ERROR, "sin", 7.0, 1}, {MATH_DOMAIN_ERROR, "sin", -20.0, 1},
                          {MATH_DOMAIN_ERROR, "cos", 7.0, 0}, {3, "sin", 7.0, 0}};
    for (const Case& c : cases) {
        MathError error = {c.type, c.name, c.arg, 0.0, -99.0};
        EXPECT_EQ(mathErrorHook(&error), c.handled) << c.name << " type " << c.type;
        double expected = c.handled ? std::sin(std::fmod(c.arg, 6.283184)) : -99.0;
        EXPECT_EQ(error.retval, expected) << c.name << " type " << c.type;
    }
}

TEST(MathErrorHook, SimulatorSineGivesTheHookResultForNonFiniteArguments) {
    EXPECT_EQ(simulatorSine(1.25), std::sin(1.25));
    EXPECT_TRUE(std::isnan(simulatorSine(INFINITY)));
    EXPECT_TRUE(std::isnan(simulatorSine(NAN)));
}

}  // namespace

namespace {

// A trigger that never fires runs the sample number through its whole range: it wraps, as a 32-bit counter.
TEST(SimulatorCounter, TheSampleNumberWrapsAtTheEndOfItsRange) {
    state.sampleIndex = INT32_MAX;
    simulateSample();
    EXPECT_EQ(state.sampleIndex, INT32_MIN);
}

}  // namespace
