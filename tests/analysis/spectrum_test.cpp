// The spectrum of known sweeps in decibels, the blocks a sweep length gives, and averaging.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis_fixture.h"

namespace {

class SpectrumTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        state.sweepLength = 1025;
    }

    // One cycle of the sine every 256 / bin samples, with its amplitude in counts about mid-scale.
    void fillSine(int bin, double amplitude) {
        const double pi = std::acos(-1.0);
        for (int i = 0; i < 1025; i++) samples[i] = uint8_t(std::lround(128 + amplitude * std::sin(2 * pi * bin * i / 256.0)));
    }

    std::vector<float> levels() const { return std::vector<float>(spectrumData.values, spectrumData.values + SPECTRUM_BINS); }
};

// Levels read to a tenth of a decibel, as the instrument shows them.
struct Level {
    int bin;
    float dB;
};

TEST_F(SpectrumTest, ConstantAndSineSweepsGiveTheirKnownLevels) {
    const struct {
        const char* name;
        int bin;            // the sine's bin, or -1 for a constant sweep
        int value;          // the constant, or the sine's amplitude
        std::vector<Level> expected;
        float tolerance;
        float belowFrom;    // bins past the listed ones stay below this level ...
        int quietFrom;      // ... from this bin on
    } cases[] = {
        {"constant 228", -1, 228, {{0, 31.1f}, {1, 27.8f}, {2, 17.0f}, {3, -4.7f}}, 0.05f, -100.0f, 4},
        {"constant 128", -1, 128, {{0, -128.9f}}, 0.05f, -129.99f, 1},
        {"sine on bin 32", 32, 127, {{31, 23.8f}, {32, 27.1f}, {33, 23.8f}}, 0.1f, -20.0f, 40},
    };
    for (const auto& c : cases) {
        if (c.bin < 0) fill(0, 1025, uint8_t(c.value));
        else fillSine(c.bin, c.value);
        computeSpectrum();
        for (const Level& l : c.expected) EXPECT_NEAR(spectrumData.values[l.bin], l.dB, c.tolerance) << c.name << ", bin " << l.bin;
        for (int j = c.quietFrom; j < SPECTRUM_BINS; j++) EXPECT_LT(spectrumData.values[j], c.belowFrom) << c.name << ", bin " << j;
    }
}

TEST_F(SpectrumTest, PowersBelowTheFloorShowAsMinus130) {
    fill(0, 1025, 128);
    computeSpectrum();
    for (int j = 1; j < SPECTRUM_BINS; j++) EXPECT_EQ(spectrumData.values[j], -130.0f) << "bin " << j;
}

TEST_F(SpectrumTest, SweepLengthDecidesTheBlocksUsed) {
    // Block 0 (0..451) silent, block 1 (452..903) at 228, the rest far off: only the last whole block shows.
    fill(0, 452, 128);
    fill(452, 904, 228);
    fill(904, 1025, 0);
    const struct {
        uint16_t length;
        float bin0;     // level of bin 0 afterwards; NAN: the previous values stay
    } cases[] = {{451, NAN}, {452, -128.9f}, {903, -128.9f}, {904, 31.1f}, {1025, 31.1f}};
    for (const auto& c : cases) {
        for (int j = 0; j < SPECTRUM_BINS; j++) spectrumData.values[j] = 5.0f + j;
        state.sweepLength = c.length;
        computeSpectrum();
        if (std::isnan(c.bin0)) {
            for (int j = 0; j < SPECTRUM_BINS; j++) EXPECT_EQ(spectrumData.values[j], 5.0f + j) << "length " << c.length;
        } else {
            EXPECT_NEAR(spectrumData.values[0], c.bin0, 0.05) << "length " << c.length;
        }
    }
}

// Steady: both blocks of a sweep hold the same samples, a constant or a sine of four samples per cycle (the
// frames start 196 and 452 samples apart, both multiples of four).
TEST_F(SpectrumTest, AveragingASteadyInputChangesNothing) {
    for (int bin : {0, 64}) {
        if (bin == 0) fill(0, 1025, 228);
        else fillSine(bin, 100);
        stopAverage();
        computeSpectrum();
        std::vector<float> single = levels();
        startAverage();
        for (int sweep = 1; sweep <= 5; sweep++) {
            computeSpectrum();
            EXPECT_EQ(state.averageCount, 2 * sweep);
            for (int j = 0; j < SPECTRUM_BINS; j++) ASSERT_NEAR(spectrumData.values[j], single[j], 1e-3) << "bin " << bin << " input, sweep " << sweep << ", bin " << j;
        }
    }
}

// The average is taken over powers, not over decibels.
TEST_F(SpectrumTest, AveragingMeansThePowersOfAllBlocks) {
    fill(0, 1025, 228);
    computeSpectrum();
    std::vector<float> loud = levels();
    fill(0, 1025, 178);
    computeSpectrum();
    std::vector<float> soft = levels();

    startAverage();
    fill(0, 1025, 228);
    computeSpectrum();
    fill(0, 1025, 178);
    computeSpectrum();
    EXPECT_EQ(state.averageCount, 4);
    for (int j = 0; j < 3; j++) {
        double mean = (std::pow(10.0, loud[j] / 10) + std::pow(10.0, soft[j] / 10)) / 2;
        EXPECT_NEAR(spectrumData.values[j], 10 * std::log10(mean), 0.01) << "bin " << j;
    }
}

TEST_F(SpectrumTest, StartRestartAndStopAverage) {
    fill(0, 1025, 228);
    restartAverage();   // averaging off: nothing to restart
    EXPECT_EQ(state.averagingOn, 0);
    EXPECT_EQ(state.averageCount, 0);

    startAverage();
    computeSpectrum();
    computeSpectrum();
    EXPECT_EQ(state.averageCount, 4);
    std::vector<float> sums(spectrumData.averageSums, spectrumData.averageSums + SPECTRUM_BINS);
    EXPECT_GT(sums[0], 0.0f);

    stopAverage();
    EXPECT_EQ(state.averagingOn, 0);
    EXPECT_EQ(state.averageCount, 4);
    restartAverage();
    EXPECT_EQ(state.averageCount, 4);
    computeSpectrum();
    EXPECT_EQ(state.averageCount, 4);
    for (int j = 0; j < SPECTRUM_BINS; j++) EXPECT_EQ(spectrumData.averageSums[j], sums[j]) << "bin " << j;

    startAverage();
    computeSpectrum();
    restartAverage();
    EXPECT_EQ(state.averagingOn, 1);
    EXPECT_EQ(state.averageCount, 0);
    for (int j = 0; j < SPECTRUM_BINS; j++) EXPECT_EQ(spectrumData.averageSums[j], 0.0f) << "bin " << j;
}

TEST_F(SpectrumTest, AverageCountStopsAt32000) {
    fill(0, 1025, 228);
    startAverage();
    state.averageCount = 31999;
    computeSpectrum();
    EXPECT_EQ(state.averageCount, MAX_AVERAGE_COUNT);
    computeSpectrum();
    EXPECT_EQ(state.averageCount, MAX_AVERAGE_COUNT);
}

}  // namespace
