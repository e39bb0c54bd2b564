// The transforms take their butterflies block by block and their reordering from a list of exchanged pairs;
// they must give, bit for bit, what the textbook order gives: each stage's butterflies taken twiddle by
// twiddle and the bit reversal found by counting, over twiddles made the instrument's way by rotation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/fft.h"
#include "analysis_fixture.h"

namespace {

struct Rotor {
    double re, im;
};

// The forward or inverse factors of a 2^log2n-point transform, by repeated rotation, as the instrument makes them.
std::vector<Rotor> rotations(int log2n, bool inverse) {
    const double pi = 4.0 * std::atan(1.0);
    int half = 1 << (log2n - 1);
    Rotor step = {std::cos(pi / half), (inverse ? 1 : -1) * std::sin(pi / half)};
    Rotor w = step;
    std::vector<Rotor> table;
    for (int k = 1; k < half; k++) {
        table.push_back(w);
        w = {w.re * step.re - w.im * step.im, w.re * step.im + w.im * step.re};
    }
    return table;
}

int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
int32_t narrow(int64_t productSum) {
    int64_t shifted = productSum >> 14;
    return static_cast<int32_t>(std::clamp<int64_t>(shifted, INT32_MIN, INT32_MAX));
}

COMPLEXI add(COMPLEXI a, COMPLEXI b) { return {wrap(int64_t(a.re) + b.re), wrap(int64_t(a.im) + b.im)}; }
COMPLEXI sub(COMPLEXI a, COMPLEXI b) { return {wrap(int64_t(a.re) - b.re), wrap(int64_t(a.im) - b.im)}; }
COMPLEXI mul(COMPLEXI d, COMPLEXI w) {
    return {narrow(int64_t(d.re) * w.re - int64_t(d.im) * w.im), narrow(int64_t(d.re) * w.im + int64_t(d.im) * w.re)};
}
COMPLEX add(COMPLEX a, COMPLEX b) { return {a.re + b.re, a.im + b.im}; }
COMPLEX sub(COMPLEX a, COMPLEX b) { return {a.re - b.re, a.im - b.im}; }
COMPLEX mul(COMPLEX d, COMPLEX w) { return {d.re * w.re - d.im * w.im, d.re * w.im + d.im * w.re}; }

// Decimation in frequency, stage by stage and twiddle by twiddle, then the bit reversal found by counting.
template <typename T>
void textbookTransform(T* x, int n, const std::vector<T>& table) {
    int stride = 1;
    for (int h = n / 2; h >= 1; h /= 2, stride *= 2) {
        for (int i = 0; i < n; i += 2 * h) {
            T a = x[i], b = x[i + h];
            x[i] = add(a, b);
            x[i + h] = sub(a, b);
        }
        for (int j = 1; j < h; j++)
            for (int i = j; i < n; i += 2 * h) {
                T a = x[i], b = x[i + h];
                x[i] = add(a, b);
                x[i + h] = mul(sub(a, b), table[j * stride - 1]);
            }
    }
    for (int i = 1, j = 0; i < n - 1; i++) {
        int m = n / 2;
        while (m <= j) {
            j -= m;
            m /= 2;
        }
        j += m;
        if (i < j) std::swap(x[i], x[j]);
    }
}

template <typename T>
bool sameBits(const std::vector<T>& a, const T* b) {
    return std::memcmp(a.data(), b, a.size() * sizeof(T)) == 0;
}

class FftOrderTest : public AnalysisTest {
protected:
    std::mt19937 random{1729};
    int32_t anyCount(int32_t limit) { return std::uniform_int_distribution<int32_t>(-limit, limit)(random); }
};

TEST_F(FftOrderTest, FloatTransformMatchesTheTextbookOrder) {
    std::vector<COMPLEX> table;
    for (Rotor r : rotations(8, false)) table.push_back({static_cast<float>(r.re), static_cast<float>(r.im)});
    COMPLEX* work = static_cast<COMPLEX*>(analysisWork.complexWork);
    for (int run = 0; run < 20; run++) {
        std::vector<COMPLEX> x(256);
        for (COMPLEX& c : x) c = {anyCount(128) + 0.000001f, run % 2 ? static_cast<float>(anyCount(50)) : 0.0f};
        std::memcpy(work, x.data(), x.size() * sizeof(COMPLEX));
        fftForwardFloat(work, 8);
        textbookTransform(x.data(), 256, table);
        EXPECT_TRUE(sameBits(x, work)) << "run " << run;
    }
}

TEST_F(FftOrderTest, FixedTransformsOfEverySizeMatchTheTextbookOrder) {
    COMPLEXI* work = static_cast<COMPLEXI*>(analysisWork.complexWork);
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++)
        for (bool inverse : {false, true}) {
            std::vector<COMPLEXI> table;
            for (Rotor r : rotations(log2n, inverse))
                table.push_back({static_cast<int32_t>(r.re * 16384), static_cast<int32_t>(r.im * 16384)});
            int n = 1 << log2n;
            // Small counts as the interpolation feeds them, and huge ones that wrap and saturate.
            for (int32_t limit : {128, 2000000000}) {
                std::vector<COMPLEXI> x(n);
                for (COMPLEXI& c : x) c = {anyCount(limit), anyCount(limit)};
                std::memcpy(work, x.data(), x.size() * sizeof(COMPLEXI));
                textbookTransform(x.data(), n, table);
                if (inverse) {
                    fftInverseFixed(work, log2n);
                    for (COMPLEXI& c : x) c = {c.re / n, c.im / n};
                } else {
                    fftForwardFixed(work, log2n);
                }
                EXPECT_TRUE(sameBits(x, work)) << "points " << n << (inverse ? " inverse" : " forward") << " limit " << limit;
            }
        }
}

}  // namespace
