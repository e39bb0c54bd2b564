// Waveform measurements of constructed sweeps: crossings, the whole-cycle window, gain and offset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/measure.h"
#include "analysis_fixture.h"

namespace {

class MeasureTest : public AnalysisTest {
protected:
    // Volts per count at the current range and probe.
    float countVolts() const { return float(voltsPerDivision[state.voltScale] * state.probeFactor) / VOLTS_SCALE; }

    // A square wave: the sweep starts low (100) and toggles to high (160) and back at each index listed.
    void fillSquare(uint16_t length, const std::vector<int>& edges) {
        state.sweepLength = length;
        bool high = false;
        size_t next = 0;
        for (int i = 0; i < length; i++) {
            while (next < edges.size() && edges[next] == i) {
                high = !high;
                next++;
            }
            samples[i] = high ? 160 : 100;
        }
    }

    // The mean of counts relative to mid-scale (100 -> -28, 160 -> 32) over [from, to), in volts.
    double meanVolts(int from, int to) const {
        double sum = 0;
        for (int i = from; i < to; i++) sum += samples[i] - 128;
        return sum / (to - from) * countVolts() + state.offsetVoltage;
    }
    double rmsVolts(int from, int to) const {
        double sum = 0;
        for (int i = from; i < to; i++) {
            double x = (samples[i] - 128) * countVolts() + state.offsetVoltage;
            sum += x * x;
        }
        return std::sqrt(sum / (to - from));
    }
};

TEST_F(MeasureTest, FlatSweepHasNoCrossings) {
    const struct {
        uint8_t value;
        float offset;
    } cases[] = {{150, 0.0f}, {100, 0.0f}, {128, 0.0f}, {100, 2.5f}, {200, -7.0f}};
    for (const auto& c : cases) {
        state.sweepLength = 500;
        state.offsetVoltage = c.offset;
        fill(0, 500, c.value);
        measureSweep();
        float expected = (c.value - 128) * countVolts() + c.offset;
        EXPECT_EQ(state.period, 0.0f) << int(c.value);
        EXPECT_EQ(state.frequency, 0.0f) << int(c.value);
        EXPECT_FLOAT_EQ(state.vMedian, expected) << int(c.value);
        // The sum of squares is a float: it rounds at every sample.
        EXPECT_NEAR(state.vRms, std::fabs(expected), 1e-5 * (1 + std::fabs(expected))) << int(c.value);
        EXPECT_FLOAT_EQ(state.vPeak, expected) << int(c.value);
        EXPECT_FLOAT_EQ(state.vMin, expected) << int(c.value);
    }
}

// The crossings, the window they give and the period, through one oracle.
TEST_F(MeasureTest, CrossingsGiveTheWindowAndPeriod) {
    const struct {
        const char* name;
        std::vector<int> edges;
        int windowFrom, windowTo;   // the window over which RMS and mean are taken
        double periodSamples;       // 0: no period
        bool hasFrequency;
    } cases[] = {
        {"one crossing", {120}, 0, 500, 120, false},
        {"two crossings", {100, 180}, 100, 180, 0, false},
        {"four crossings: one cycle", {50, 110, 150, 210}, 50, 150, 100, true},
        {"five crossings: two cycles", {50, 110, 150, 210, 260}, 50, 260, 105, true},
        {"one-sample glitch after a crossing", {120, 121, 122}, 0, 500, 120, false},
        {"a crossing two samples after the last one counts", {100, 102, 104}, 100, 104, 4, true},
    };
    state.timeScale = 9;   // 2 ms per sample
    float t = sampleInterval[9];
    for (const auto& c : cases) {
        fillSquare(500, c.edges);
        measureSweep();
        EXPECT_NEAR(state.period, c.periodSamples * t, 1e-6) << c.name;
        if (c.hasFrequency) EXPECT_NEAR(state.frequency, 1.0 / (c.periodSamples * t), 1e-3) << c.name;
        else EXPECT_EQ(state.frequency, 0.0f) << c.name;
        EXPECT_NEAR(state.vMedian, meanVolts(c.windowFrom, c.windowTo), 1e-4) << c.name;
        EXPECT_NEAR(state.vRms, rmsVolts(c.windowFrom, c.windowTo), 1e-4) << c.name;
        EXPECT_NEAR(state.vPeak, 32 * countVolts(), 1e-6) << c.name;
        EXPECT_NEAR(state.vMin, -28 * countVolts(), 1e-6) << c.name;
    }
}

// Samples equal to the mean level stay on the side the sweep started on, whichever side that is.
TEST_F(MeasureTest, SamplesOnTheLevelCountOnTheStartingSide) {
    // 40 x 118, 50 x 128 and 10 x 168 average to 128: the samples of 128 are not yet above the level.
    state.sweepLength = 100;
    fill(0, 40, 118);
    fill(40, 90, 128);
    fill(90, 100, 168);
    measureSweep();
    EXPECT_NEAR(state.period, 90 * sampleInterval[state.timeScale], 1e-6);
    // Started above the level: a return to the level is not yet below it.
    fill(0, 10, 168);
    fill(10, 60, 128);
    fill(60, 100, 118);
    measureSweep();
    EXPECT_NEAR(state.period, 60 * sampleInterval[state.timeScale], 1e-6);
}

TEST_F(MeasureTest, SineGivesItsFrequencyAndLevels) {
    // 6.2 V peak at 10 V per division is 26 counts; 50 samples per cycle at 2 ms per sample is 10 Hz.
    const double pi = std::acos(-1.0);
    state.sweepLength = 500;
    state.timeScale = 9;
    for (int i = 0; i < 500; i++) samples[i] = uint8_t(std::lround(128 + 26.45 * std::sin(2 * pi * i / 50 + 0.3)));
    measureSweep();
    EXPECT_NEAR(state.frequency, 10.0, 1e-3);
    EXPECT_NEAR(state.period, 0.1, 1e-6);
    EXPECT_NEAR(state.vPeak, 6.095, 0.0005);
    EXPECT_NEAR(state.vMin, -6.095, 0.0005);
    EXPECT_NEAR(state.vRms, 6.2 / std::sqrt(2.0), 0.05);
    EXPECT_NEAR(state.vMedian, 0.0, 0.01);
}

TEST_F(MeasureTest, SamplesFrom1000OnAreIgnored) {
    state.sweepLength = 1025;
    fill(0, 1000, 140);
    fill(1000, 1025, 255);
    measureSweep();
    EXPECT_FLOAT_EQ(state.vPeak, 12 * countVolts());
    EXPECT_FLOAT_EQ(state.vMedian, 12 * countVolts());
    EXPECT_EQ(state.frequency, 0.0f);
}

TEST_F(MeasureTest, GainCorrectionKeepsMidScale) {
    const struct {
        int16_t gain;
        uint8_t sample;
        int counts;     // corrected count relative to mid-scale
    } cases[] = {
        {250, 228, 100}, {250, 0, -128}, {250, 255, 127}, {191, 228, 77}, {300, 228, 120},
        {256, 128, 0},   {300, 128, 0},  {309, 128, 0},   {309, 0, -158}, {309, 255, 157},
    };
    for (const auto& c : cases) {
        state.gainCal = c.gain;
        state.sweepLength = 300;
        fill(0, 300, c.sample);
        measureSweep();
        EXPECT_FLOAT_EQ(state.vPeak, c.counts * countVolts()) << "gain " << c.gain << ", sample " << int(c.sample);
    }
}

TEST_F(MeasureTest, PeakToPeakDoesNotDependOnTheOffsetButRmsDoes) {
    const double pi = std::acos(-1.0);
    state.sweepLength = 500;
    state.voltScale = 3;
    state.probeFactor = 10;
    for (int i = 0; i < 500; i++) samples[i] = uint8_t(std::lround(128 + 80 * std::sin(2 * pi * i / 125)));
    measureSweep();
    float peakToPeak = state.vPeak - state.vMin;
    float rms = state.vRms;
    EXPECT_NEAR(peakToPeak, 160 * countVolts(), 1e-4);
    for (float offset : {3.5f, -12.0f}) {
        state.offsetVoltage = offset;
        measureSweep();
        EXPECT_NEAR(state.vPeak - state.vMin, peakToPeak, 1e-4) << offset;
        EXPECT_NEAR(state.vRms, std::sqrt(rms * rms + offset * offset), 0.05) << offset;
    }
}

TEST_F(MeasureTest, SweepOfOneSample) {
    state.sweepLength = 1;
    samples[0] = 200;
    measureSweep();
    EXPECT_FLOAT_EQ(state.vPeak, 72 * countVolts());
    EXPECT_FLOAT_EQ(state.vRms, 72 * countVolts());
    EXPECT_EQ(state.period, 0.0f);
}

}  // namespace
