// The FFT kernels against a plain double-precision DFT, their fixed-point round trips, table choice, the
// window, ceilLog2 and the failures of allocating the work areas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "analysis/fft.h"
#include "analysis_fixture.h"
#include "platform/heap.h"

namespace {

using Spectrum = std::vector<std::complex<double>>;

// The reference: X[k] = sum x[n] e^(sign 2 pi i kn/N), summed in double precision.
Spectrum plainDft(const Spectrum& x, int sign) {
    const double pi = std::acos(-1.0);
    size_t n = x.size();
    Spectrum out(n);
    for (size_t k = 0; k < n; k++) {
        std::complex<double> sum = 0.0;
        for (size_t j = 0; j < n; j++) sum += x[j] * std::polar(1.0, sign * 2.0 * pi * double((k * j) % n) / double(n));
        out[k] = sum;
    }
    return out;
}

// Full-scale 8-bit sample values relative to mid-scale, -128..127.
std::vector<COMPLEXI> randomSignal(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-128, 127);
    std::vector<COMPLEXI> x(n);
    for (COMPLEXI& e : x) e = {value(rng), 0};
    return x;
}

Spectrum toDouble(const std::vector<COMPLEXI>& x) {
    Spectrum out;
    for (const COMPLEXI& e : x) out.emplace_back(e.re, e.im);
    return out;
}

double largestError(const std::vector<COMPLEXI>& got, const Spectrum& want) {
    double worst = 0.0;
    for (size_t k = 0; k < got.size(); k++) worst = std::max(worst, std::abs(std::complex<double>(got[k].re, got[k].im) - want[k]));
    return worst;
}

class FftTest : public AnalysisTest {};

// Every twiddle product is shifted toward minus infinity, off by up to a count, and a bin gathers the errors of
// the products of every stage that feed it: a transform of full-scale samples (bins up to 128 N) stays within
// N / 2 counts of the exact DFT. A wrong twiddle or a stale table misses by thousands.
double fixedForwardTolerance(int n) { return n / 2.0; }

TEST_F(FftTest, FixedForwardMatchesThePlainDftAtEverySize) {
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        int n = 1 << log2n;
        std::vector<COMPLEXI> x = randomSignal(n, 100 + log2n);
        Spectrum want = plainDft(toDouble(x), -1);
        fftForwardFixed(x.data(), log2n);
        EXPECT_LE(largestError(x, want), fixedForwardTolerance(n)) << "N = " << n;
    }
}

// The inverse scales by 1/N at the end, so its errors shrink back to a few counts.
TEST_F(FftTest, FixedInverseMatchesThePlainInverseDft) {
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        int n = 1 << log2n;
        Spectrum spectrum = plainDft(toDouble(randomSignal(n, 200 + log2n)), -1);
        std::vector<COMPLEXI> x(n);
        for (int k = 0; k < n; k++) x[k] = {int32_t(std::lround(spectrum[k].real())), int32_t(std::lround(spectrum[k].imag()))};
        Spectrum want = plainDft(toDouble(x), +1);
        for (auto& w : want) w /= n;
        fftInverseFixed(x.data(), log2n);
        EXPECT_LE(largestError(x, want), 3.0) << "N = " << n;
    }
}

TEST_F(FftTest, FloatForwardMatchesThePlainDft) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-128.0f, 127.0f);
    std::vector<COMPLEX> x(256);
    Spectrum input;
    for (COMPLEX& e : x) {
        e = {value(rng), value(rng)};
        input.emplace_back(e.re, e.im);
    }
    Spectrum want = plainDft(input, -1);
    fftForwardFloat(x.data(), FFT_FLOAT_LOG2);
    // Single precision over eight stages: relative to the largest magnitude (about 128 * 256), 1e-5.
    for (int k = 0; k < 256; k++) {
        EXPECT_NEAR(x[k].re, want[k].real(), 0.5) << "bin " << k;
        EXPECT_NEAR(x[k].im, want[k].imag(), 0.5) << "bin " << k;
    }
}

TEST_F(FftTest, ConstantSequencesTransformAndComeBackExactly) {
    const struct {
        int16_t log2n;
        int32_t a;
    } cases[] = {{5, 1}, {6, -128}, {8, 127}, {9, 100}, {10, -1}, {10, 127}};
    for (const auto& c : cases) {
        int n = 1 << c.log2n;
        std::vector<COMPLEXI> x(n, COMPLEXI{c.a, 0});
        fftForwardFixed(x.data(), c.log2n);
        EXPECT_EQ(x[0].re, n * c.a) << "N = " << n << ", a = " << c.a;
        EXPECT_EQ(x[0].im, 0);
        for (int k = 1; k < n; k++) ASSERT_TRUE(x[k].re == 0 && x[k].im == 0) << "bin " << k << " of N = " << n;
        fftInverseFixed(x.data(), c.log2n);
        for (int k = 0; k < n; k++) ASSERT_TRUE(x[k].re == c.a && x[k].im == 0) << "point " << k << " of N = " << n;
    }
}

TEST_F(FftTest, FullScaleSequenceSurvivesForwardAndInverseWithinAFewCounts) {
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        int n = 1 << log2n;
        std::vector<COMPLEXI> original = randomSignal(n, 300 + log2n);
        original[0].re = -128;
        original[1].re = 127;
        std::vector<COMPLEXI> x = original;
        fftForwardFixed(x.data(), log2n);
        fftInverseFixed(x.data(), log2n);
        for (int k = 0; k < n; k++) {
            EXPECT_LE(std::abs(x[k].re - original[k].re), 3) << "point " << k << " of N = " << n;
            EXPECT_LE(std::abs(x[k].im), 3) << "point " << k << " of N = " << n;
        }
    }
}

// A transform that kept the table of its previous size would give a wrong spectrum after a change of size.
TEST_F(FftTest, EachTransformFollowsChangesOfSize) {
    const int16_t sizes[] = {6, 5, 5, 10, 6, 9, 9, 5};
    for (size_t step = 0; step < std::size(sizes); step++) {
        int16_t log2n = sizes[step];
        int n = 1 << log2n;
        std::vector<COMPLEXI> x = randomSignal(n, 400 + unsigned(step));
        Spectrum want = plainDft(toDouble(x), -1);
        fftForwardFixed(x.data(), log2n);
        EXPECT_LE(largestError(x, want), fixedForwardTolerance(n)) << "forward, step " << step;
        // The inverse keeps its own choice: give it a size that differs from the forward one's.
        int16_t inverseLog2 = sizes[std::size(sizes) - 1 - step];
        int m = 1 << inverseLog2;
        std::vector<COMPLEXI> y(m, COMPLEXI{0, 0});
        y[1] = {m * 64, 0};   // one cycle of amplitude 64 over the sequence
        fftInverseFixed(y.data(), inverseLog2);
        const double pi = std::acos(-1.0);
        for (int j = 0; j < m; j++) {
            ASSERT_NEAR(y[j].re, 64.0 * std::cos(2 * pi * j / m), 2.0) << "inverse, step " << step << ", point " << j;
            ASSERT_NEAR(y[j].im, 64.0 * std::sin(2 * pi * j / m), 2.0) << "inverse, step " << step << ", point " << j;
        }
    }
}

TEST_F(FftTest, SizeZeroLeavesTheArrayAlone) {
    std::vector<COMPLEXI> fixed = randomSignal(32, 5);
    std::vector<COMPLEXI> before = fixed;
    fftForwardFixed(fixed.data(), 0);
    fftInverseFixed(fixed.data(), 0);
    for (size_t i = 0; i < fixed.size(); i++) EXPECT_TRUE(fixed[i].re == before[i].re && fixed[i].im == before[i].im);
    std::vector<COMPLEX> floats(256, COMPLEX{1.5f, -2.5f});
    fftForwardFloat(floats.data(), 0);
    for (const COMPLEX& e : floats) EXPECT_TRUE(e.re == 1.5f && e.im == -2.5f);
}

TEST(CeilLog2, GivesTheBitsOfNMinusOne) {
    const struct {
        int16_t n;
        int16_t bits;
    } cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {64, 6}, {256, 8}, {257, 9}, {512, 9}, {1000, 10}, {1024, 10}, {32767, 15}};
    for (const auto& c : cases) EXPECT_EQ(ceilLog2(c.n), c.bits) << "n = " << c.n;
}

TEST_F(FftTest, WindowIsThePeriodicBlackmanHarrisOnBothParts) {
    for (int16_t n : {int16_t(256), int16_t(64), int16_t(256)}) {
        std::vector<COMPLEX> x(n, COMPLEX{1.0f, -2.0f});
        applyWindow(x.data(), n);
        EXPECT_NEAR(x[0].re, 0.00006, 1e-7) << "N = " << n;
        EXPECT_NEAR(x[n / 2].re, 1.0, 1e-6) << "N = " << n;
        EXPECT_NEAR(x[n / 4].re, 0.35875 - 0.14128, 1e-6) << "N = " << n;
        for (int i = 1; i < n; i++) {
            EXPECT_NEAR(x[i].re, x[n - i].re, 1e-6) << "w(" << i << ") and w(" << n - i << "), N = " << n;
            EXPECT_EQ(x[i].im, -2.0f * x[i].re) << "point " << i;
        }
    }
}

TEST_F(FftTest, WorkAreasAreZeroFilledAndReleased) {
    auto* work = static_cast<const COMPLEXI*>(analysisWork.complexWork);
    for (int i = 0; i < COMPLEX_WORK_LENGTH; i++) ASSERT_TRUE(work[i].re == 0 && work[i].im == 0) << i;
    for (int i = 0; i < DSP_BUFFER_A_LENGTH; i++) ASSERT_EQ(analysisWork.dspBufferA[i], 0) << i;
    for (int i = 0; i < DSP_BUFFER_B_LENGTH; i++) ASSERT_EQ(analysisWork.dspBufferB[i], 0) << i;
    uint32_t freeBefore = farFreeBytes();
    releaseAnalysis();
    EXPECT_EQ(analysisWork.complexWork, nullptr);
    EXPECT_EQ(analysisWork.dspBufferA, nullptr);
    EXPECT_EQ(analysisWork.dspBufferB, nullptr);
    EXPECT_EQ(farFreeBytes(), freeBefore + COMPLEX_WORK_LENGTH * 8u + DSP_BUFFER_A_LENGTH * 4u + DSP_BUFFER_B_LENGTH * 4u);
    initAnalysis();
}

// --- Failures of the start-up allocation, each in a fresh process so that no table exists yet ------------

constexpr uint32_t BUFFER_BYTES = COMPLEX_WORK_LENGTH * 8u + DSP_BUFFER_A_LENGTH * 4u + DSP_BUFFER_B_LENGTH * 4u;
constexpr uint32_t FIXED_TABLE_BYTES_1024_TO_256 = (511u + 255u + 127u) * 2u * 8u;

// Caps the heap at what is taken now plus extra bytes, and sends the console's standard output to standard
// error, where the death test looks for the message.
void capHeapAndWatchConsole(uint32_t extra) {
    setFarHeapCapacity(0xFFFFFFFFu);
    uint32_t taken = 0xFFFFFFFFu - farFreeBytes();
    setFarHeapCapacity(taken + extra);
    dup2(2, 1);
}

TEST(AnalysisStartupDeathTest, MissingWorkBufferEndsWith205AndNoMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            capHeapAndWatchConsole(BUFFER_BYTES - 1);
            initAnalysis();
        },
        ::testing::ExitedWithCode(205), "^$");
}

TEST(AnalysisStartupDeathTest, MissingFixedTableEndsWith205AndItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            capHeapAndWatchConsole(BUFFER_BYTES + 100);
            initAnalysis();
        },
        ::testing::ExitedWithCode(205), "^\nUnable to allocate COMPLEXI W array\n$");
}

TEST(AnalysisStartupDeathTest, MissingFloatTableEndsWith205AndItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            capHeapAndWatchConsole(BUFFER_BYTES + FIXED_TABLE_BYTES_1024_TO_256 + 100);
            initAnalysis();
        },
        ::testing::ExitedWithCode(205), "^\nUnable to allocate COMPLEX W128 array\n$");
}

}  // namespace
