// The DSP modes: interpolation by doubling steps, the samples they read, the trigger search and the clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/dsp.h"
#include "analysis_fixture.h"

namespace {

const double PI = std::acos(-1.0);

class DspTest : public AnalysisTest {
protected:
    static constexpr int WINDOW_START = 100;

    uint8_t* window() { return samples.data() + WINDOW_START; }

    // A sine of the given period in acquired samples, whole cycles in every length the modes read.
    void fillSine(double amplitude, double period, double phase = 0.0) {
        for (int i = 0; i < 1000; i++) window()[i] = uint8_t(std::lround(128 + amplitude * std::sin(2 * PI * i / period + phase)));
    }

    std::vector<uint8_t> output() { return std::vector<uint8_t>(window(), window() + DSP_OUTPUT_LENGTH); }

    std::vector<uint8_t> runMode(int16_t mode) {
        applyDspMode(window(), mode);
        return output();
    }
};

TEST_F(DspTest, ConstantWindowGivesAConstantTrace) {
    const struct {
        uint8_t a;
        uint8_t shown;  // 128 + 2 ((a - 128) div 2): the odd half count is lost
    } cases[] = {{128, 128}, {200, 200}, {201, 200}, {57, 58}, {0, 0}, {255, 254}, {129, 128}, {127, 128}};
    state.triggerMode = TRIGGER_RISING;  // a constant never arms the search
    for (int16_t mode = 1; mode <= 4; mode++) {
        for (const auto& c : cases) {
            state.triggerLevelSample = c.a;
            fill(WINDOW_START, WINDOW_START + 1000, c.a);
            std::vector<uint8_t> out = runMode(mode);
            for (int i = 0; i < DSP_OUTPUT_LENGTH; i++) ASSERT_EQ(out[i], c.shown) << "mode " << mode << ", a " << int(c.a) << ", i " << i;
        }
    }
}

// With the trigger off the trace begins at interpolated value 100: 100 / 2^mode acquired samples in.
TEST_F(DspTest, TriggerOffStartsAtInterpolatedIndex100) {
    const double period = 32.0;
    for (int16_t mode = 1; mode <= 4; mode++) {
        fillSine(100, period);
        std::vector<uint8_t> out = runMode(mode);
        double factor = 1 << mode;
        for (int i = 0; i < DSP_OUTPUT_LENGTH; i++) {
            double expected = 128 + 100 * std::sin(2 * PI * ((100 + i) / factor) / period);
            // Half a count from the acquired samples, and up to two from each doubling step: its inverse
            // transform truncates by up to a count, which the doubling makes two.
            ASSERT_NEAR(out[i], expected, 2.0 * mode + 1) << "mode " << mode << ", i " << i;
        }
    }
}

TEST_F(DspTest, SlopeTriggerAlignsTheTraceOnTheLevel) {
    const struct {
        int16_t slope;
        int16_t level;
    } cases[] = {{1, 128}, {1, 180}, {1, 60}, {2, 128}, {2, 200}, {2, 70}};
    for (int16_t mode = 1; mode <= 4; mode++) {
        for (const auto& c : cases) {
            // Period 16: even in X16 the values searched span more than a cycle, so every level can arm and trigger.
            fillSine(100, 16.0, 1.0);
            state.triggerMode = c.slope;
            state.triggerLevelSample = c.level;
            std::vector<uint8_t> out = runMode(mode);
            // The interpolated curve rises (falls) by at most 2 pi 100 / (16 2^mode) counts per value.
            double step = 2 * PI * 100 / (16.0 * (1 << mode)) + 3;
            if (c.slope == 1) {
                EXPECT_GE(out[0], c.level) << "mode " << mode << ", level " << c.level;
                EXPECT_LT(out[0], c.level + step) << "mode " << mode << ", level " << c.level;
                EXPECT_GT(out[4], out[0]) << "rising, mode " << mode << ", level " << c.level;
            } else {
                EXPECT_LE(out[0], c.level) << "mode " << mode << ", level " << c.level;
                EXPECT_GT(out[0], c.level - step) << "mode " << mode << ", level " << c.level;
                EXPECT_LT(out[4], out[0]) << "falling, mode " << mode << ", level " << c.level;
            }
        }
    }
}

TEST_F(DspTest, LevelBeyondEveryValueNeverTriggers) {
    const struct {
        int16_t slope;
        int16_t level;
    } cases[] = {{1, 250}, {2, 5}};
    for (int16_t mode = 1; mode <= 4; mode++) {
        fillSine(100, 32.0, 1.0);
        state.triggerMode = TRIGGER_OFF;
        std::vector<uint8_t> untriggered = runMode(mode);
        for (const auto& c : cases) {
            fillSine(100, 32.0, 1.0);
            state.triggerMode = c.slope;
            state.triggerLevelSample = c.level;
            EXPECT_EQ(runMode(mode), untriggered) << "mode " << mode << ", slope " << c.slope;
        }
        // External trigger modes do not search either.
        for (int16_t external : {int16_t(3), int16_t(4)}) {
            fillSine(100, 32.0, 1.0);
            state.triggerMode = external;
            state.triggerLevelSample = 128;
            EXPECT_EQ(runMode(mode), untriggered) << "mode " << mode << ", trigger mode " << external;
        }
    }
}

// Each mode reads exactly its 1024 / 2^mode window samples: the next one changes nothing, the last one does.
TEST_F(DspTest, EachModeReadsOnlyItsShareOfTheWindow) {
    std::mt19937 rng(11);
    for (int16_t mode = 1; mode <= 4; mode++) {
        int used = INTERPOLATED_LENGTH >> mode;
        fillSine(60, 16.0);
        std::vector<uint8_t> reference = runMode(mode);

        fillSine(60, 16.0);
        for (int i = used; i < 1000; i++) window()[i] = uint8_t(rng());
        EXPECT_EQ(runMode(mode), reference) << "mode " << mode << " read past sample " << used - 1;

        fillSine(60, 16.0);
        window()[used - 1] = 255;
        EXPECT_NE(runMode(mode), reference) << "mode " << mode << " ignored sample " << used - 1;
    }
}

TEST_F(DspTest, TheSamplesReadPastTheSweepAreHeldAtItsLastSample) {
    const struct {
        int16_t mode;
        int32_t available;   // samples of the sweep from the window on
        uint8_t held;        // what the samples past them become
    } cases[] = {
        {1, 500, 77},    // the 12 samples X2 reads beyond a sweep of 500
        {4, 40, 77},
        {1, 0, 128},     // no sample of the sweep in the window: the middle of the range
        {1, -5, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        std::fill(samples.begin(), samples.end(), uint8_t{9});
        const int32_t kept = std::max(c.available, 0);
        if (kept > 0) window()[kept - 1] = 77;
        holdSweepTail(window(), c.available, c.mode);
        const int n = dspInputLength(c.mode);
        for (int i = 0; i < kept - 1; i++) ASSERT_EQ(window()[i], 9) << i;
        for (int i = kept; i < n; i++) ASSERT_EQ(window()[i], c.held) << i;
        EXPECT_EQ(window()[n], 9) << "nothing is written past what the mode reads";
    }
    // A sweep that covers every sample the mode reads is left alone.
    std::fill(samples.begin(), samples.end(), uint8_t{9});
    holdSweepTail(window(), 512, 1);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), uint8_t{9}), static_cast<long>(samples.size()));
}

// A full-scale square wave rings past both ends of the sample range; the trace is held at the edges.
TEST_F(DspTest, OvershootIsClampedNotWrapped) {
    for (int i = 0; i < 1000; i++) window()[i] = (i / 32) % 2 ? 1 : 255;
    applyDspMode(window(), 1);
    int above = 0, below = 0;
    for (int i = 0; i < DSP_OUTPUT_LENGTH; i++) {
        int32_t interpolated = analysisWork.dspBufferB[TRIGGER_SEARCH_FIRST + i] + 128;
        if (interpolated > 255) {
            above++;
            EXPECT_EQ(window()[i], 255) << i;
        } else if (interpolated < 0) {
            below++;
            EXPECT_EQ(window()[i], 0) << i;
        } else {
            EXPECT_EQ(window()[i], interpolated) << i;
        }
    }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

TEST_F(DspTest, InterpolationKeepsTheSourceOnTheEvenValues) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int32_t> value(-128, 127);
    for (int16_t n = 64; n <= 512; n *= 2) {
        std::vector<int32_t> source(n), destination(2 * n);
        for (int32_t& s : source) s = value(rng);
        interpolateByTwo(n, source.data(), destination.data());
        for (int j = 0; j < n; j++) ASSERT_NEAR(destination[2 * j], source[j], 4) << "n " << n << ", j " << j;
    }
}

TEST_F(DspTest, InterpolationPutsTheOddValuesOnTheCurve) {
    for (int16_t n = 64; n <= 512; n *= 2) {
        std::vector<int32_t> source(n), destination(2 * n);
        for (int j = 0; j < n; j++) source[j] = int32_t(std::lround(100 * std::cos(2 * PI * 4 * j / n)));
        interpolateByTwo(n, source.data(), destination.data());
        for (int j = 0; j < 2 * n; j++) ASSERT_NEAR(destination[j], 100 * std::cos(2 * PI * 4 * j / (2.0 * n)), 3) << "n " << n << ", j " << j;
    }
}

}  // namespace
