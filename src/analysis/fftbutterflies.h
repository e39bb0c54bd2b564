// The butterfly stages of the radix-2 transforms, portable and in vector registers; every form gives the same bits.
#pragma once

#include <cstdint>

#include "analysis/fft.h"

// A transform's twiddles laid out stage by stage along memory: the stage of half-length h (n/2, n/4, .., 1)
// starts at entry n - 2h and holds h entries, entry j the factor of butterfly j, which is entry j * n/(2h) - 1
// of the rotation-built table, and for j = 0 exactly one. So a transform of n points has n - 1 entries.
constexpr int32_t stageTableStart(int32_t n, int32_t h) { return n - 2 * h; }

// The butterflies of every stage of the decimation in frequency over n = 2^log2n points, in place, leaving the
// results in bit-reversed order. Each butterfly turns the difference of its pair by its twiddle: for the fixed
// point, 64-bit products shifted right by 14 with the sign kept and held at the 32-bit range, sums wrapping at
// 32 bits; for the floating point, re = re x w.re - im x w.im and im = re x w.im + im x w.re in single precision.
void fixedButterflyStages(COMPLEXI* x, int16_t log2n, const COMPLEXI* stageTable);
void floatButterflyStages(COMPLEX* x, int16_t log2n, const COMPLEX* stageTable);

// The forms of the butterflies, narrowest first. A form is used where the build and the processor have it; the
// fixed point has no SSE2 form and takes the portable one in its place.
enum ButterflyForm : int8_t { BUTTERFLIES_PORTABLE, BUTTERFLIES_SSE2, BUTTERFLIES_AVX2 };

// The widest form the transforms may use, BUTTERFLIES_AVX2 unless set. The results are the same in every form;
// the tests compare them.
void limitButterflies(ButterflyForm widest);
