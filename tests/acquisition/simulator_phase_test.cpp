// The simulator's phase is formed faster than by its defining formula (the time in extended precision, the
// library's floating remainder); it must agree with that formula to the last bit at every sample it can reach.
// A sweep's samples are computed a batch at a time, or taken from those an earlier sweep made; they must be the
// samples that one call per sample gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "acquisition/simulator.h"
#include "state/state.h"

namespace {

double definedPhase(int32_t sampleIndex, int16_t timeScale, int16_t freqIndex) {
    long double exactTime = (long double)sampleIndex * (long double)sampleInterval[timeScale];
    double t = (double)exactTime;
    return std::fmod(demoFrequencies[freqIndex] * (t * ANGULAR_FACTOR), ANGULAR_FACTOR);
}

// Counts the samples of [from, to) stepping by step whose phase differs in any bit from the formula's.
int64_t disagreements(int16_t timeScale, int16_t freqIndex, int64_t from, int64_t to, int64_t step) {
    int64_t wrong = 0;
    for (int64_t i = from; i < to; i += step) {
        double fast = samplePhase(static_cast<int32_t>(i), timeScale, freqIndex);
        double defined = definedPhase(static_cast<int32_t>(i), timeScale, freqIndex);
        wrong += std::bit_cast<uint64_t>(fast) != std::bit_cast<uint64_t>(defined);
    }
    return wrong;
}

// Every sample number a sweep can start from (0..65535) and run on to through a whole buffer and more, on every
// time scale and at every frequency.
TEST(SimulatorPhase, AgreesWithTheFormulaAtEverySampleOfEverySweep) {
    for (int16_t scale = 0; scale < TIME_SCALE_COUNT; scale++)
        for (int16_t freq = 0; freq < DEMO_TABLE_SIZE; freq++)
            ASSERT_EQ(disagreements(scale, freq, 0, 131072, 1), 0) << "time scale " << scale << " frequency " << freq;
}

// A trigger that never fires runs the sample number on for as long as no key comes, up to the largest int32.
TEST(SimulatorPhase, AgreesWithTheFormulaAtSampleNumbersOfLongTriggerWaits) {
    for (int16_t scale = 0; scale < TIME_SCALE_COUNT; scale++)
        for (int16_t freq = 0; freq < DEMO_TABLE_SIZE; freq++) {
            ASSERT_EQ(disagreements(scale, freq, 131072, INT32_MAX, 65521), 0) << "time scale " << scale << " frequency " << freq;
            ASSERT_EQ(disagreements(scale, freq, INT32_MAX - 4096, int64_t{INT32_MAX} + 1, 1), 0)
                << "time scale " << scale << " frequency " << freq;
        }
}

TEST(SimulatorPhase, LiesWithinOneTurn) {
    for (int16_t scale = 0; scale < TIME_SCALE_COUNT; scale++)
        for (int16_t freq = 0; freq < DEMO_TABLE_SIZE; freq++)
            for (int32_t i : {0, 1, 49, 50, 1700, 65535, 1000000, INT32_MAX}) {
                double phase = samplePhase(i, scale, freq);
                EXPECT_GE(phase, 0.0);
                EXPECT_LT(phase, ANGULAR_FACTOR);
            }
}

struct SweepCase {
    int16_t waveform, timeScale, freqIndex, magIndex, voltScale, dcOffsetOn, offsetIndex;
};

// Sweeps one sweep of count samples from start and the same samples one call at a time; they must agree.
void expectSweepAsOneByOne(const SweepCase& c, uint16_t start, uint16_t count) {
    state.demoWaveform = c.waveform;
    state.timeScale = c.timeScale;
    state.demoFreqIndex = c.freqIndex;
    state.demoMagIndex = c.magIndex;
    state.voltScale = c.voltScale;
    state.dcOffsetOn = c.dcOffsetOn;
    state.demoOffsetIndex = c.offsetIndex;
    state.sweepPhaseStart = start;
    state.sweepStartPending = 1;
    std::vector<uint8_t> swept(count);
    ASSERT_EQ(simulateSweep(swept.data(), count), count);
    int32_t end = state.sampleIndex;
    std::vector<uint8_t> oneByOne(count);
    state.sampleIndex = start;
    for (uint8_t& sample : oneByOne) sample = simulateSample();
    EXPECT_EQ(swept, oneByOne) << "waveform " << c.waveform << " time scale " << c.timeScale << " frequency "
                               << c.freqIndex << " magnitude " << c.magIndex << " volts " << c.voltScale
                               << " offset " << c.dcOffsetOn << "/" << c.offsetIndex << " start " << start
                               << " count " << count;
    EXPECT_EQ(end, state.sampleIndex);
}

// Sweeps of lengths around the batch size and beyond, for every waveform, with and without the DC offset, at
// levels inside the range and clamped at its ends.
TEST(SimulatorPhase, ASweepStoresTheSamplesThatOneCallPerSampleGives) {
    const SweepCase cases[] = {
        {1, 15, 6, 7, 1, 0, 0}, {1, 11, 1, 7, 0, 1, 3}, {2, 13, 7, 9, 4, 1, 8},
        {2, 17, 9, 5, 2, 0, 0}, {0, 12, 4, 7, 6, 1, 5}, {1, 0, 0, 9, 7, 1, 9},
    };
    for (const SweepCase& c : cases)
        for (uint16_t count : {1, 99, 100, 101, 500, 1025}) expectSweepAsOneByOne(c, 31000, count);
}

// Sweeps that start where earlier ones did take the samples those made, but only under the same selections:
// each selection changed alone, then changed back, from the same starts, over the whole range of kept numbers.
TEST(SimulatorPhase, ASweepRepeatingAnEarlierOneGivesTheSamplesOfItsOwnSelections) {
    const SweepCase base = {1, 15, 6, 7, 1, 1, 3};
    std::vector<SweepCase> cases = {base};
    for (int field = 0; field < 7; field++) {
        SweepCase c = base;
        int16_t* fields[] = {&c.waveform, &c.timeScale, &c.freqIndex, &c.magIndex, &c.voltScale, &c.dcOffsetOn,
                             &c.offsetIndex};
        *fields[field] = field == 0 ? 2 : field == 5 ? 0 : static_cast<int16_t>(*fields[field] - 1);
        cases.push_back(c);
        cases.push_back(base);
    }
    for (const SweepCase& c : cases)
        for (uint16_t start : {0, 31000, 65535}) {
            expectSweepAsOneByOne(c, start, 700);
            expectSweepAsOneByOne(c, start, 65535);
        }
}

}  // namespace
