// The vector butterflies against the portable ones: every transform gives the same bits in every form, also
// where sums wrap and products are held at the 32-bit range. A form the processor lacks stands in as portable.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "analysis/fft.h"
#include "analysis/fftbutterflies.h"
#include "analysis_fixture.h"

namespace {

class FftFormsTest : public AnalysisTest {
protected:
    void TearDown() override {
        limitButterflies(BUTTERFLIES_AVX2);
        AnalysisTest::TearDown();
    }

    // The transform of x in each vector form against the portable one, compared to the bit.
    template <typename T, typename Transform>
    void expectSameInEveryForm(const std::vector<T>& x, Transform transform, const char* what) {
        T* work = static_cast<T*>(analysisWork.complexWork);
        std::vector<T> portable(x.size());
        limitButterflies(BUTTERFLIES_PORTABLE);
        std::memcpy(work, x.data(), x.size() * sizeof(T));
        transform(work);
        std::memcpy(portable.data(), work, x.size() * sizeof(T));
        for (ButterflyForm form : {BUTTERFLIES_SSE2, BUTTERFLIES_AVX2}) {
            limitButterflies(form);
            std::memcpy(work, x.data(), x.size() * sizeof(T));
            transform(work);
            EXPECT_EQ(std::memcmp(portable.data(), work, x.size() * sizeof(T)), 0)
                << what << ", " << x.size() << " points, form " << int(form);
        }
    }

    std::mt19937 random{2718};
};

TEST_F(FftFormsTest, FixedTransformsAgreeAtEverySizeAndRange) {
    // Sample counts; the interpolation's spectra; values whose sums wrap and whose products reach the range.
    const int32_t limits[] = {128, 300000, 1500000000, INT32_MAX};
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        int n = 1 << log2n;
        for (int32_t limit : limits) {
            std::uniform_int_distribution<int64_t> count(-int64_t(limit) - 1, limit);
            std::vector<COMPLEXI> x(n);
            for (COMPLEXI& c : x) c = {int32_t(count(random)), int32_t(count(random))};
            expectSameInEveryForm(x, [&](COMPLEXI* w) { fftForwardFixed(w, log2n); }, "forward");
            expectSameInEveryForm(x, [&](COMPLEXI* w) { fftInverseFixed(w, log2n); }, "inverse");
        }
        std::uniform_int_distribution<size_t> pick(0, std::size(extremes) - 1);
        std::vector<COMPLEXI> x(n);
        for (COMPLEXI& c : x) c = {extremes[pick(random)], extremes[pick(random)]};
        expectSameInEveryForm(x, [&](COMPLEXI* w) { fftForwardFixed(w, log2n); }, "forward, extremes");
        expectSameInEveryForm(x, [&](COMPLEXI* w) { fftInverseFixed(w, log2n); }, "inverse, extremes");
    }
}

TEST_F(FftFormsTest, FloatTransformAgrees) {
    std::uniform_real_distribution<float> value(-200.0f, 200.0f);
    for (int run = 0; run < 20; run++) {
        std::vector<COMPLEX> x(256);
        for (COMPLEX& c : x) c = {value(random), run % 2 ? value(random) : 0.0f};
        // Zeros of either sign only: every sum and product is a zero whose sign its operands decide, to the end.
        if (run % 4 == 3) {
            std::bernoulli_distribution negative(0.5);
            for (COMPLEX& c : x) c = {negative(random) ? -0.0f : 0.0f, negative(random) ? -0.0f : 0.0f};
        }
        expectSameInEveryForm(x, [](COMPLEX* w) { fftForwardFloat(w, FFT_FLOAT_LOG2); }, "float");
    }
}

}  // namespace
