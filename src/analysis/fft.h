// The FFT kernels of the spectrum view and the DSP interpolation, their twiddle tables and working buffers.
#pragma once

#include <cstdint>

// Fixed-point complex value; as a twiddle factor 16384 stands for 1.0.
struct COMPLEXI {
    int32_t re;
    int32_t im;
};

// Floating-point complex value.
struct COMPLEX {
    float re;
    float im;
};

static_assert(sizeof(COMPLEXI) == 8 && sizeof(COMPLEX) == 8, "the working array holds either kind of entry");

constexpr int16_t TWIDDLE_ONE = 16384;              // 1.0 in the fixed-point twiddles (Q14)
constexpr int16_t TWIDDLE_SHIFT = 14;
constexpr int16_t FFT_FIXED_MIN_LOG2 = 5;           // the fixed-point transforms serve 32 ..
constexpr int16_t FFT_FIXED_MAX_LOG2 = 10;          // .. 1024 points
constexpr int16_t FFT_FLOAT_LOG2 = 8;               // the floating-point transform serves 256 points
constexpr int16_t COMPLEX_WORK_LENGTH = 2048;       // entries of analysisWork.complexWork
constexpr int16_t DSP_BUFFER_A_LENGTH = 1024;       // entries of analysisWork.dspBufferA
constexpr int16_t DSP_BUFFER_B_LENGTH = 2048;       // entries of analysisWork.dspBufferB
constexpr int ANALYSIS_ALLOC_FAILURE = -51;         // exit status (205) when the work areas cannot be had

// Working buffers, zero-filled when allocated, valid from initAnalysis to releaseAnalysis, which own them: the
// power-on reset leaves them alone.
struct AnalysisWork {
    // 2048 entries of 8 bytes: the spectrum uses them as COMPLEX, the DSP interpolation as COMPLEXI; each user
    // writes every entry it reads before reading it.
    void* complexWork = nullptr;
    int32_t* dspBufferA = nullptr;  // 1024 entries, first ping-pong buffer of the DSP interpolation
    int32_t* dspBufferB = nullptr;  // 2048 entries, second ping-pong buffer; holds the interpolation's result
};

extern AnalysisWork analysisWork;

// Allocates the working buffers, then builds every twiddle table. Called once at start-up. A buffer that
// cannot be had ends the program with status -51 and no message; a table that cannot be had prints
// "\nUnable to allocate COMPLEXI W array\n" (or "... COMPLEX W128 array\n") and ends it with status -51.
void initAnalysis();

// Frees the working buffers and sets them to nullptr; the tables stay to the end.
void releaseAnalysis();

// In-place forward DFT without scaling, X[k] = sum x[n] e^(-2 pi i kn/N), N = 2^log2n, log2n 5..10.
// Sums are 32-bit; twiddle products are formed 64 bits wide and shifted right by 14 (toward minus infinity)
// before being stored in 32 bits. log2n 0 leaves the array untouched.
void fftForwardFixed(COMPLEXI* x, int16_t log2n);

// In-place inverse DFT, x[n] = (1/N) sum X[k] e^(+2 pi i kn/N): as the forward one with the conjugate
// twiddles, then every part divided by N, truncating toward zero. log2n 5..10; 0 leaves the array untouched.
void fftInverseFixed(COMPLEXI* x, int16_t log2n);

// In-place forward DFT without scaling in single precision; log2n 8 (256 points); 0 leaves the array untouched.
void fftForwardFloat(COMPLEX* x, int16_t log2n);

// Multiplies re and im of element i (0..n-1, n up to 1024) by the periodic minimum 4-term Blackman-Harris
// window w(i) = 0.35875 - 0.48829 cos c + 0.14128 cos 2c - 0.01168 cos 3c, c = 2 pi i / n, in double precision.
void applyWindow(COMPLEX* x, int16_t n);

// The number of bits of n - 1: log2 n for a power of two, 0 for 1, -1 for 0.
int16_t ceilLog2(int16_t n);
