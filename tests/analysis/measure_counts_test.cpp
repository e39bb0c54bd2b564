// The measurements take each sample's gain-corrected count from a table made once per gain; over every gain
// the command line accepts and sweeps of every kind they must give, bit for bit, what the measurement's own
// definition gives, with the count worked out anew for every sample.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/measure.h"
#include "analysis_fixture.h"

namespace {

// Single precision and the order of the operations are part of the definition, since the results
// are compared bit for bit.
struct Results {
    float vRms, vMedian, vPeak, vMin, frequency, period;
};

// The measurement as defined, step by step.
Results definedMeasurement(const uint8_t* samples, uint16_t sweepLength) {
    // At most 1000 samples are measured, so a length of 1025 counts as 1000. The length must be at
    // least 1: v[0] is read and the sum is divided by n.
    int16_t n = sweepLength > 1000 ? 1000 : static_cast<int16_t>(sweepLength);
    std::vector<int16_t> v(n);
    int32_t gain = state.gainCal;
    // Each quotient truncates on its own, so this is not (sample - 128) * gain / 250: at gain 200
    // sample 255 gives 204 - 102 = 102, the combined form 101.
    for (int16_t i = 0; i < n; i++) v[i] = static_cast<int16_t>((samples[i] * gain) / 250 + 128 - (128 * gain) / 250 - 128);
    int16_t highest = v[0], lowest = v[0];
    int32_t sum = 0;
    for (int16_t x : v) {
        highest = std::max(highest, x);
        lowest = std::min(lowest, x);
        sum += x;
    }
    float k = static_cast<float>(voltsPerDivision[state.voltScale] * state.probeFactor) / VOLTS_SCALE;
    int32_t level = sum / n;
    bool above = v[0] > level;
    bool startAbove = above;
    int16_t count = 1, first = 0, last = 0, previous = 0;
    for (int16_t i = 1; i < n; i++) {
        // A sample equal to the level stays on the side where the sweep began, so a steady sweep
        // has no crossing.
        bool sampleAbove = startAbove ? v[i] >= level : v[i] > level;
        if (sampleAbove == above) continue;
        // The loop starts at 1, so a zero index means no crossing yet. The first crossing leaves
        // count at 1, the same as none.
        if (first == 0) {
            first = last = i;
            above = !above;
        } else if (i > last + 1) {
            // A change directly after a crossing is passed over with the side unchanged: after a
            // crossing at 10, a return at 11 is taken at 12 if it still holds.
            previous = last;
            last = i;
            above = !above;
            count++;
        }
    }
    Results r{};
    float t = sampleInterval[state.timeScale];
    int16_t from = 0, to = n;
    if (count >= 3) {
        // An even count ends half a cycle too far, so the last crossing is dropped: 10, 20, 30, 40
        // become 10 to 30, one period of 20 samples.
        if (count % 2 == 0) {
            last = previous;
            count--;
        }
        r.period = t * (static_cast<float>(last - first) / static_cast<float>((count - 1) / 2));
        r.frequency = 1.0f / r.period;
        from = first;
        to = last;
    } else if (count == 2) {
        // Two crossings bound only half a cycle: it is averaged, but period and frequency stay 0.
        from = first;
        to = last;
    } else {
        // The time up to the single crossing, or 0 without one; the averages then take the whole
        // sweep.
        r.period = t * first;
    }
    int32_t windowSum = 0;
    float squares = 0.0f;
    for (int16_t i = from; i < to; i++) {
        windowSum += v[i];
        float x = v[i] * k + state.offsetVoltage;
        squares += x * x;
    }
    int16_t m = static_cast<int16_t>(to - from);
    r.vRms = std::sqrt(squares / m);
    r.vMedian = windowSum * k / m + state.offsetVoltage;
    // The extremes come from all measured samples, not just the averaging window.
    r.vPeak = highest * k + state.offsetVoltage;
    r.vMin = lowest * k + state.offsetVoltage;
    return r;
}

// Unlike ==, this tells 0.0 from -0.0.
bool sameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

class MeasureCountsTest : public AnalysisTest {};

TEST_F(MeasureCountsTest, EveryGainGivesTheDefinedResultsBitForBit) {
    std::mt19937 random(20261222);
    std::vector<std::vector<uint8_t>> sweeps;
    std::uniform_int_distribution<int> anyValue(0, 255);
    std::vector<uint8_t> noise(1025), sine(1025), square(1025), steady(1025, 131);
    for (int i = 0; i < 1025; i++) {
        noise[i] = static_cast<uint8_t>(anyValue(random));
        sine[i] = static_cast<uint8_t>(128 + std::lround(120 * std::sin(i * 0.0731)));
        square[i] = static_cast<uint8_t>((i / 37) % 2 ? 250 : 3 + anyValue(random) % 4);
    }
    sweeps = {noise, sine, square, steady};
    state.voltScale = 5;
    state.probeFactor = 10;
    state.offsetVoltage = -0.75f;
    state.timeScale = 12;
    // Up through every gain and back over a few, so that the table is made again for a gain it had before.
    std::vector<int16_t> gains;
    for (int16_t g = 191; g <= 309; g++) gains.push_back(g);
    // A negative gain inverts the trace: at -40 sample 0 gives 20 and 255 gives -20.
    for (int16_t g : {250, 191, 309, 1, -40, 32767}) gains.push_back(g);
    for (int16_t gain : gains)
        for (const std::vector<uint8_t>& sweep : sweeps)
            for (uint16_t length : {1, 2, 500, 1025}) {
                state.gainCal = gain;
                state.sweepLength = length;
                // Copied into the existing storage, because state.sampleBufferPtr points there.
                std::copy(sweep.begin(), sweep.end(), samples.begin());
                measureSweep();
                Results expected = definedMeasurement(samples.data(), length);
                SCOPED_TRACE(testing::Message() << "gain " << gain << " length " << length);
                EXPECT_TRUE(sameBits(state.vRms, expected.vRms)) << state.vRms << " " << expected.vRms;
                EXPECT_TRUE(sameBits(state.vMedian, expected.vMedian)) << state.vMedian << " " << expected.vMedian;
                EXPECT_TRUE(sameBits(state.vPeak, expected.vPeak)) << state.vPeak << " " << expected.vPeak;
                EXPECT_TRUE(sameBits(state.vMin, expected.vMin)) << state.vMin << " " << expected.vMin;
                EXPECT_TRUE(sameBits(state.frequency, expected.frequency)) << state.frequency << " " << expected.frequency;
                EXPECT_TRUE(sameBits(state.period, expected.period)) << state.period << " " << expected.period;
            }
}

// The scan passes over samples that stay on one side in blocks; a crossing, or a glitch right after one, must be
// found wherever it falls among them, for a gain that raises the counts and one that lowers them.
TEST_F(MeasureCountsTest, CrossingsAtEveryPlaceInABlockGiveTheDefinedResults) {
    state.voltScale = 3;
    state.probeFactor = 1;
    state.offsetVoltage = 0.25f;
    state.timeScale = 11;
    for (int16_t gain : {int16_t(250), int16_t(-40)})
        for (int halfPeriod = 1; halfPeriod <= 40; halfPeriod++)
            for (bool glitch : {false, true}) {
                state.gainCal = gain;
                state.sweepLength = 500;
                for (int i = 0; i < 500; i++) {
                    bool high = (i / halfPeriod) % 2 == 1;
                    // A glitch: the sample after each rising edge falls back for one sample.
                    if (glitch && high && i % halfPeriod == 1) high = false;
                    samples[i] = high ? 200 : 60;
                }
                measureSweep();
                Results expected = definedMeasurement(samples.data(), 500);
                const float got[] = {state.vRms, state.vMedian, state.vPeak, state.vMin, state.frequency, state.period};
                const float want[] = {expected.vRms, expected.vMedian, expected.vPeak, expected.vMin, expected.frequency, expected.period};
                for (size_t r = 0; r < std::size(got); r++)
                    EXPECT_TRUE(sameBits(got[r], want[r])) << "gain " << gain << ", half period " << halfPeriod
                                                           << (glitch ? ", glitch" : "") << ", result " << r;
            }
}

}  // namespace
