// The FFT kernels: twiddle tables built by rotation, the fixed-point and floating-point radix-2 transforms,
// the Blackman-Harris window and the working buffers shared by the spectrum and the DSP modes.
//
// Sections: working buffers and tables / building the tables / the transforms / the window.
#include "analysis/fft.h"

#include <cassert>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/console.h"
#include "platform/heap.h"
#include "platform/process.h"

// ---------------------------------------------------------------------------------------------
// Working buffers and tables
// ---------------------------------------------------------------------------------------------

AnalysisWork analysisWork;

namespace {

constexpr int TABLE_SIZES = FFT_FIXED_MAX_LOG2 - FFT_FIXED_MIN_LOG2 + 1;   // 1024, 512, .. 32 points

// Indexed by FFT_FIXED_MAX_LOG2 - log2 N, so the largest size comes first, as the tables are built.
COMPLEXI* forwardW[TABLE_SIZES] = {};
COMPLEXI* inverseW[TABLE_SIZES] = {};
COMPLEX* W128 = nullptr;            // forward factors of the 256-point floating-point transform

int tableIndex(int16_t log2n) { return FFT_FIXED_MAX_LOG2 - log2n; }

// A working buffer of the given bytes, zero-filled; the program cannot analyse without it.
void* allocateBuffer(uint32_t bytes) {
    void* block = farAlloc(bytes);
    if (block == nullptr) exitProgram(ANALYSIS_ALLOC_FAILURE);
    std::memset(block, 0, bytes);
    return block;
}

template <typename T>
T* allocateTable(int32_t entries, const char* failureMessage) {
    void* block = farAlloc(static_cast<uint32_t>(entries) * sizeof(T));
    if (block == nullptr) {
        consolePrint(failureMessage);
        exitProgram(ANALYSIS_ALLOC_FAILURE);
    }
    return static_cast<T*>(block);
}

// ---------------------------------------------------------------------------------------------
// Building the tables
// ---------------------------------------------------------------------------------------------

const char* const FIXED_TABLE_MESSAGE = "\nUnable to allocate COMPLEXI W array\n";
const char* const FLOAT_TABLE_MESSAGE = "\nUnable to allocate COMPLEX W128 array\n";

void allocateTwiddleTables() {
    for (int16_t log2n = FFT_FIXED_MAX_LOG2; log2n >= FFT_FIXED_MIN_LOG2; log2n--) {
        int32_t entries = (int32_t(1) << (log2n - 1)) - 1;
        forwardW[tableIndex(log2n)] = allocateTable<COMPLEXI>(entries, FIXED_TABLE_MESSAGE);
        inverseW[tableIndex(log2n)] = allocateTable<COMPLEXI>(entries, FIXED_TABLE_MESSAGE);
        if (log2n == FFT_FLOAT_LOG2) W128 = allocateTable<COMPLEX>(entries, FLOAT_TABLE_MESSAGE);
    }
}

struct Rotor {
    double re;
    double im;
};

Rotor rotate(Rotor a, Rotor b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// The factors come from repeated rotation by one step, not from a sine and cosine per entry: the stored
// tables carry the rotation's rounding, and the transforms' results depend on it.
void fillTwiddleTables(int16_t log2n) {
    const double pi = 4.0 * std::atan(1.0);
    int32_t half = int32_t(1) << (log2n - 1);
    double theta = pi / half;
    double c = std::cos(theta);
    double s = std::sin(theta);
    Rotor forwardStep = {c, -s};
    Rotor inverseStep = {c, s};
    Rotor forward = forwardStep;
    Rotor inverse = inverseStep;
    COMPLEXI* fw = forwardW[tableIndex(log2n)];
    COMPLEXI* iw = inverseW[tableIndex(log2n)];
    for (int32_t k = 1; k < half; k++) {
        // Conversion to an integer truncates toward zero, as the fixed-point twiddles are defined.
        fw[k - 1] = {static_cast<int32_t>(forward.re * TWIDDLE_ONE), static_cast<int32_t>(forward.im * TWIDDLE_ONE)};
        iw[k - 1] = {static_cast<int32_t>(inverse.re * TWIDDLE_ONE), static_cast<int32_t>(inverse.im * TWIDDLE_ONE)};
        if (log2n == FFT_FLOAT_LOG2) W128[k - 1] = {static_cast<float>(forward.re), static_cast<float>(forward.im)};
        forward = rotate(forward, forwardStep);
        inverse = rotate(inverse, inverseStep);
    }
}

void buildTwiddleTables() {
    allocateTwiddleTables();
    for (int16_t log2n = FFT_FIXED_MAX_LOG2; log2n >= FFT_FIXED_MIN_LOG2; log2n--) fillTwiddleTables(log2n);
}

// ---------------------------------------------------------------------------------------------
// The transforms
// ---------------------------------------------------------------------------------------------

// Fixed-point sums wrap at 32 bits as the instrument's integer adds do, without the undefined behaviour of
// a signed overflow.
int32_t add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// A Q14 product sum, shifted with the sign kept (toward minus infinity). The products are 64 bits wide, so no
// input overflows them; a shifted result beyond 32 bits, which only extreme inputs reach, is held at the
// nearest 32-bit value instead of wrapping to the opposite sign.
int32_t narrowQ14(int64_t productSum) {
    int64_t shifted = productSum >> TWIDDLE_SHIFT;
    if (shifted > INT32_MAX) return INT32_MAX;
    if (shifted < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(shifted);
}

// The butterflies j = first .. h - 1 of one block: low[j] and high[j] become their sum and their difference
// turned by the twiddle table[j * stride - 1].
template <typename Arith>
void butterfliesOneByOne(typename Arith::Element* low, typename Arith::Element* high,
                         const typename Arith::Element* table, int32_t stride, int32_t first, int32_t h) {
    for (int32_t j = first; j < h; j++) {
        typename Arith::Element a = low[j];
        typename Arith::Element b = high[j];
        low[j] = Arith::add(a, b);
        high[j] = Arith::mul(Arith::sub(a, b), table[j * stride - 1]);
    }
}

struct FixedArithmetic {
    using Element = COMPLEXI;
    static COMPLEXI add(COMPLEXI a, COMPLEXI b) { return {add32(a.re, b.re), add32(a.im, b.im)}; }
    static COMPLEXI sub(COMPLEXI a, COMPLEXI b) { return {sub32(a.re, b.re), sub32(a.im, b.im)}; }
    static COMPLEXI mul(COMPLEXI d, COMPLEXI w) {
        int64_t re = int64_t(d.re) * w.re - int64_t(d.im) * w.im;
        int64_t im = int64_t(d.re) * w.im + int64_t(d.im) * w.re;
        return {narrowQ14(re), narrowQ14(im)};
    }
    static void butterflies(COMPLEXI* low, COMPLEXI* high, const COMPLEXI* table, int32_t stride, int32_t h) {
        butterfliesOneByOne<FixedArithmetic>(low, high, table, stride, 1, h);
    }
};

struct FloatArithmetic {
    using Element = COMPLEX;
    static COMPLEX add(COMPLEX a, COMPLEX b) { return {a.re + b.re, a.im + b.im}; }
    static COMPLEX sub(COMPLEX a, COMPLEX b) { return {a.re - b.re, a.im - b.im}; }
    static COMPLEX mul(COMPLEX d, COMPLEX w) { return {d.re * w.re - d.im * w.im, d.re * w.im + d.im * w.re}; }
    // Two butterflies at a time in the processor's four-float registers, each part by the same single
    // operations as one at a time: re = re x w.re + -(im x w.im), which is the difference to the bit, and
    // im = re x w.im + im x w.re.
    static void butterflies(COMPLEX* low, COMPLEX* high, const COMPLEX* table, int32_t stride, int32_t h) {
        int32_t j = 1;
#if defined(__SSE2__)
        const __m128 negateRealParts = _mm_castsi128_ps(_mm_set_epi32(0, INT32_MIN, 0, INT32_MIN));
        for (; j + 1 < h; j += 2) {
            __m128 a = _mm_loadu_ps(&low[j].re);
            __m128 b = _mm_loadu_ps(&high[j].re);
            __m128 w = _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(&table[j * stride - 1])));
            w = _mm_loadh_pi(w, reinterpret_cast<const __m64*>(&table[(j + 1) * stride - 1]));
            _mm_storeu_ps(&low[j].re, _mm_add_ps(a, b));
            __m128 d = _mm_sub_ps(a, b);
            __m128 realParts = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 0, 0));
            __m128 imaginaryParts = _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 1, 1));
            __m128 swapped = _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 3, 0, 1));
            __m128 products = _mm_mul_ps(realParts, w);
            __m128 crossProducts = _mm_xor_ps(_mm_mul_ps(imaginaryParts, swapped), negateRealParts);
            _mm_storeu_ps(&high[j].re, _mm_add_ps(products, crossProducts));
        }
#endif
        butterfliesOneByOne<FloatArithmetic>(low, high, table, stride, j, h);
    }
};

// The pairs of positions that the bit-reversal reordering exchanges, for every size up to 1024 points: the
// same pairs every time, so they are found once. Those of 2^log2n points run from swapPairStart[log2n] up to
// swapPairStart[log2n + 1].
struct SwapPair {
    uint16_t i, j;
};
constexpr int SWAP_PAIR_TOTAL = 961;    // what all sizes up to 1024 points need together

SwapPair swapPairs[SWAP_PAIR_TOTAL];
int16_t swapPairStart[FFT_FIXED_MAX_LOG2 + 2];

void findSwapPairs() {
    int16_t used = 0;
    for (int16_t log2n = 0; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        swapPairStart[log2n] = used;
        int32_t n = int32_t(1) << log2n;
        int32_t j = 0;
        for (int32_t i = 1; i < n - 1; i++) {
            int32_t m = n / 2;
            while (m <= j) {
                j -= m;
                m /= 2;
            }
            j += m;
            if (i < j) {
                assert(used < SWAP_PAIR_TOTAL);
                swapPairs[used++] = {static_cast<uint16_t>(i), static_cast<uint16_t>(j)};
            }
        }
    }
    swapPairStart[FFT_FIXED_MAX_LOG2 + 1] = used;
}

// Radix-2 decimation in frequency over n = 2^log2n points, then the bit-reversal reordering into natural
// order. The butterflies of one stage touch disjoint pairs, so they are taken block by block along memory;
// each still does exactly its own operations, whatever the order.
template <typename Arith>
void transformInPlace(typename Arith::Element* x, int16_t log2n, const typename Arith::Element* table) {
    using Element = typename Arith::Element;
    int32_t n = int32_t(1) << log2n;
    int32_t stride = 1;
    for (int32_t h = n / 2; h >= 1; h /= 2) {
        for (int32_t block = 0; block < n; block += 2 * h) {
            Element* low = x + block;
            Element* high = low + h;
            Element a = low[0];
            Element b = high[0];
            low[0] = Arith::add(a, b);
            high[0] = Arith::sub(a, b);
            Arith::butterflies(low, high, table, stride, h);
        }
        stride *= 2;
    }
    for (int16_t p = swapPairStart[log2n]; p < swapPairStart[log2n + 1]; p++) {
        Element t = x[swapPairs[p].i];
        x[swapPairs[p].i] = x[swapPairs[p].j];
        x[swapPairs[p].j] = t;
    }
}

// What each transform remembers of its previous call: the size and the table chosen for it.
template <typename T>
struct TableChoice {
    int16_t log2n = 0;
    const T* table = nullptr;
};

TableChoice<COMPLEXI> forwardFixedChoice;
TableChoice<COMPLEXI> inverseFixedChoice;
TableChoice<COMPLEX> forwardFloatChoice;

}  // namespace

void initAnalysis() {
    analysisWork.complexWork = allocateBuffer(uint32_t(COMPLEX_WORK_LENGTH) * sizeof(COMPLEXI));
    analysisWork.dspBufferA = static_cast<int32_t*>(allocateBuffer(uint32_t(DSP_BUFFER_A_LENGTH) * sizeof(int32_t)));
    analysisWork.dspBufferB = static_cast<int32_t*>(allocateBuffer(uint32_t(DSP_BUFFER_B_LENGTH) * sizeof(int32_t)));
    // The tables live to the end of the process; a second start-up in the same process reuses them.
    if (W128 == nullptr) {
        buildTwiddleTables();
        findSwapPairs();
    }
}

void releaseAnalysis() {
    farFree(analysisWork.complexWork);
    farFree(analysisWork.dspBufferA);
    farFree(analysisWork.dspBufferB);
    analysisWork.complexWork = nullptr;
    analysisWork.dspBufferA = nullptr;
    analysisWork.dspBufferB = nullptr;
}

void fftForwardFixed(COMPLEXI* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n >= FFT_FIXED_MIN_LOG2 && log2n <= FFT_FIXED_MAX_LOG2 && W128 != nullptr);
    if (log2n != forwardFixedChoice.log2n) forwardFixedChoice = {log2n, forwardW[tableIndex(log2n)]};
    transformInPlace<FixedArithmetic>(x, log2n, forwardFixedChoice.table);
}

void fftInverseFixed(COMPLEXI* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n >= FFT_FIXED_MIN_LOG2 && log2n <= FFT_FIXED_MAX_LOG2 && W128 != nullptr);
    if (log2n != inverseFixedChoice.log2n) inverseFixedChoice = {log2n, inverseW[tableIndex(log2n)]};
    int32_t n = int32_t(1) << log2n;
    transformInPlace<FixedArithmetic>(x, log2n, inverseFixedChoice.table);
    // The scaling comes only at the end, and truncates toward zero.
    for (int32_t i = 0; i < n; i++) {
        x[i].re /= n;
        x[i].im /= n;
    }
}

void fftForwardFloat(COMPLEX* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n == FFT_FLOAT_LOG2 && W128 != nullptr);
    if (log2n != forwardFloatChoice.log2n) forwardFloatChoice = {log2n, W128};
    transformInPlace<FloatArithmetic>(x, log2n, forwardFloatChoice.table);
}

// ---------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int16_t WINDOW_MAX_LENGTH = 1024;

// The window of the last length asked for: the same numbers every frame, so they are computed once per length
// and each frame only multiplies.
double windowTable[WINDOW_MAX_LENGTH];
int16_t windowTableLength = 0;

void fillWindowTable(int16_t n) {
    const double twoPi = 8.0 * std::atan(1.0);
    for (int16_t i = 0; i < n; i++) {
        double c = i * twoPi / n;
        windowTable[i] = 0.35875 - 0.48829 * std::cos(c) + 0.14128 * std::cos(2.0 * c) - 0.01168 * std::cos(3.0 * c);
    }
    windowTableLength = n;
}

}  // namespace

void applyWindow(COMPLEX* x, int16_t n) {
    assert(n >= 0 && n <= WINDOW_MAX_LENGTH);
    if (n != windowTableLength) fillWindowTable(n);
    for (int16_t i = 0; i < n; i++) {
        x[i].re = static_cast<float>(x[i].re * windowTable[i]);
        x[i].im = static_cast<float>(x[i].im * windowTable[i]);
    }
}

int16_t ceilLog2(int16_t n) {
    if (n <= 0) return -1;
    int16_t bits = 0;
    for (int32_t rest = n - 1; rest != 0; rest >>= 1) bits++;
    return bits;
}
