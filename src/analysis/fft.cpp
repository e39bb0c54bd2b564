// The FFT kernels: twiddle tables built by rotation and laid out stage by stage, the fixed-point and
// floating-point radix-2 transforms (their butterflies in fftbutterflies.cpp), the Blackman-Harris window and the
// working buffers shared by the spectrum and the DSP modes.
//
// Sections: working buffers and tables / building the tables / the transforms / the window.
#include "analysis/fft.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "analysis/fftbutterflies.h"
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

// The rotation-built factors copied stage by stage (see fftbutterflies.h), so that every stage reads its own
// along memory. The fixed-point ones of n points start at entry n - 32 of their direction's table.
constexpr int32_t FIXED_STAGES_LENGTH = 2 * (int32_t(1) << FFT_FIXED_MAX_LOG2) - (int32_t(1) << FFT_FIXED_MIN_LOG2);
constexpr int32_t FLOAT_STAGES_LENGTH = (int32_t(1) << FFT_FLOAT_LOG2) - 1;

COMPLEXI forwardStages[FIXED_STAGES_LENGTH];
COMPLEXI inverseStages[FIXED_STAGES_LENGTH];
COMPLEX floatStages[FLOAT_STAGES_LENGTH];

int32_t fixedStagesStart(int16_t log2n) { return (int32_t(1) << log2n) - (int32_t(1) << FFT_FIXED_MIN_LOG2); }

template <typename T>
void copyStages(T* stages, const T* table, int16_t log2n, T one) {
    int32_t n = int32_t(1) << log2n;
    for (int32_t h = n / 2, stride = 1; h >= 1; h /= 2, stride *= 2) {
        T* w = stages + stageTableStart(n, h);
        w[0] = one;
        for (int32_t j = 1; j < h; j++) w[j] = table[j * stride - 1];
    }
}

void buildStageTables() {
    for (int16_t log2n = FFT_FIXED_MIN_LOG2; log2n <= FFT_FIXED_MAX_LOG2; log2n++) {
        copyStages(forwardStages + fixedStagesStart(log2n), forwardW[tableIndex(log2n)], log2n, COMPLEXI{TWIDDLE_ONE, 0});
        copyStages(inverseStages + fixedStagesStart(log2n), inverseW[tableIndex(log2n)], log2n, COMPLEXI{TWIDDLE_ONE, 0});
    }
    copyStages(floatStages, W128, FFT_FLOAT_LOG2, COMPLEX{1.0f, 0.0f});
}

// ---------------------------------------------------------------------------------------------
// The transforms
// ---------------------------------------------------------------------------------------------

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

// v / 2^log2n, truncated toward zero as the integer division does, by a shift: a negative v is first raised
// by 2^log2n - 1.
int32_t truncatedQuotient(int32_t v, int16_t log2n) { return (v + ((v >> 31) & ((int32_t(1) << log2n) - 1))) >> log2n; }

// The bit-reversal reordering of 2^log2n points into natural order, after the butterflies.
template <typename T>
void reorder(T* x, int16_t log2n) {
    for (int16_t p = swapPairStart[log2n]; p < swapPairStart[log2n + 1]; p++) {
        T t = x[swapPairs[p].i];
        x[swapPairs[p].i] = x[swapPairs[p].j];
        x[swapPairs[p].j] = t;
    }
}

// What each transform remembers of its previous call: the size and the stage table chosen for it.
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
        buildStageTables();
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

// Radix-2 decimation in frequency over n = 2^log2n points, then the bit-reversal reordering into natural order.
void fftForwardFixed(COMPLEXI* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n >= FFT_FIXED_MIN_LOG2 && log2n <= FFT_FIXED_MAX_LOG2 && W128 != nullptr);
    if (log2n != forwardFixedChoice.log2n) forwardFixedChoice = {log2n, forwardStages + fixedStagesStart(log2n)};
    fixedButterflyStages(x, log2n, forwardFixedChoice.table);
    reorder(x, log2n);
}

void fftInverseFixed(COMPLEXI* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n >= FFT_FIXED_MIN_LOG2 && log2n <= FFT_FIXED_MAX_LOG2 && W128 != nullptr);
    if (log2n != inverseFixedChoice.log2n) inverseFixedChoice = {log2n, inverseStages + fixedStagesStart(log2n)};
    int32_t n = int32_t(1) << log2n;
    fixedButterflyStages(x, log2n, inverseFixedChoice.table);
    reorder(x, log2n);
    // The scaling comes only at the end, and truncates toward zero. It goes in blocks of four points, a count
    // the compiler can see, so that it takes each block in vector registers.
    for (int32_t block = 0; block < n; block += 4) {
        for (int32_t i = block; i < block + 4; i++) {
            x[i].re = truncatedQuotient(x[i].re, log2n);
            x[i].im = truncatedQuotient(x[i].im, log2n);
        }
    }
}

void fftForwardFloat(COMPLEX* x, int16_t log2n) {
    if (log2n == 0) return;
    assert(log2n == FFT_FLOAT_LOG2 && W128 != nullptr);
    if (log2n != forwardFloatChoice.log2n) forwardFloatChoice = {log2n, floatStages};
    floatButterflyStages(x, log2n, forwardFloatChoice.table);
    reorder(x, log2n);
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
