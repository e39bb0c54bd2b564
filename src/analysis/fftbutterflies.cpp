// The butterfly stages of the transforms: the portable form, which defines the results, and the vector forms
// for x86 processors, which do each butterfly's own operations on several butterflies at once.
//
// Sections: the portable butterflies / the fixed point in AVX2 / the floating point in AVX2 / the floating
// point in SSE2 / choosing the form.
#include "analysis/fftbutterflies.h"

// AVX2 is chosen when the program starts, where the processor has it; SSE2 is there wherever the build is for it
// (every x86-64 processor). Other processors, and builds for the web, take the portable form.
#if defined(__x86_64__) || defined(__i386__)
#define FFT_AVX2 1
#include <immintrin.h>
#else
#define FFT_AVX2 0
#endif
#if defined(__SSE2__)
#define FFT_SSE2 1
#include <emmintrin.h>
#else
#define FFT_SSE2 0
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// The portable butterflies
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

struct FixedArithmetic {
    using Element = COMPLEXI;
    static COMPLEXI add(COMPLEXI a, COMPLEXI b) { return {add32(a.re, b.re), add32(a.im, b.im)}; }
    static COMPLEXI sub(COMPLEXI a, COMPLEXI b) { return {sub32(a.re, b.re), sub32(a.im, b.im)}; }
    static COMPLEXI mul(COMPLEXI d, COMPLEXI w) {
        int64_t re = int64_t(d.re) * w.re - int64_t(d.im) * w.im;
        int64_t im = int64_t(d.re) * w.im + int64_t(d.im) * w.re;
        return {narrowQ14(re), narrowQ14(im)};
    }
};

struct FloatArithmetic {
    using Element = COMPLEX;
    static COMPLEX add(COMPLEX a, COMPLEX b) { return {a.re + b.re, a.im + b.im}; }
    static COMPLEX sub(COMPLEX a, COMPLEX b) { return {a.re - b.re, a.im - b.im}; }
    static COMPLEX mul(COMPLEX d, COMPLEX w) { return {d.re * w.re - d.im * w.im, d.re * w.im + d.im * w.re}; }
};

// The butterflies j = first .. last - 1 of one block: low[j] and high[j] become their sum and their difference
// turned by the twiddle w[j].
template <typename Arith>
void butterfliesOneByOne(typename Arith::Element* low, typename Arith::Element* high, const typename Arith::Element* w,
                         int32_t first, int32_t last) {
    for (int32_t j = first; j < last; j++) {
        typename Arith::Element a = low[j];
        typename Arith::Element b = high[j];
        low[j] = Arith::add(a, b);
        high[j] = Arith::mul(Arith::sub(a, b), w[j]);
    }
}

// The first butterfly of a block has the factor one: its difference is stored as it is.
template <typename Arith>
void untwiddledButterfly(typename Arith::Element* low, typename Arith::Element* high) {
    typename Arith::Element a = low[0];
    typename Arith::Element b = high[0];
    low[0] = Arith::add(a, b);
    high[0] = Arith::sub(a, b);
}

// Every stage, block by block along memory: the butterflies of one stage touch disjoint pairs, so each still
// does exactly its own operations, whatever the order.
template <typename Arith>
void portableStages(typename Arith::Element* x, int16_t log2n, const typename Arith::Element* stageTable) {
    int32_t n = int32_t(1) << log2n;
    for (int32_t h = n / 2; h >= 1; h /= 2) {
        const typename Arith::Element* w = stageTable + stageTableStart(n, h);
        for (int32_t block = 0; block < n; block += 2 * h) {
            untwiddledButterfly<Arith>(x + block, x + block + h);
            butterfliesOneByOne<Arith>(x + block, x + block + h, w, 1, h);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The fixed point in AVX2
// ---------------------------------------------------------------------------------------------

#if FFT_AVX2

// Four butterflies' differences d turned by their twiddles w, each complex value one 64-bit lane. The products
// are formed 64 bits wide as in the portable form; the shifted sum's low 32 bits are the same whether the
// shift keeps the sign or not, so a logical shift serves. Returns false when a sum lies beyond what the shift
// brings into 32 bits (the portable form would hold it at the range): such butterflies are done one by one.
__attribute__((target("avx2"))) inline bool turnFour(__m256i d, __m256i w, __m256i* turned) {
    const __m256i bias = _mm256_set1_epi64x(int64_t(1) << (31 + TWIDDLE_SHIFT));
    const __m256i beyond = _mm256_set1_epi64x(-(int64_t(1) << (32 + TWIDDLE_SHIFT)));
    __m256i dIm = _mm256_srli_epi64(d, 32);
    __m256i wIm = _mm256_srli_epi64(w, 32);
    __m256i re = _mm256_sub_epi64(_mm256_mul_epi32(d, w), _mm256_mul_epi32(dIm, wIm));
    __m256i im = _mm256_add_epi64(_mm256_mul_epi32(d, wIm), _mm256_mul_epi32(dIm, w));
    // In range exactly when sum + 2^45 lies in 0 .. 2^46 - 1.
    __m256i biased = _mm256_or_si256(_mm256_add_epi64(re, bias), _mm256_add_epi64(im, bias));
    *turned = _mm256_blend_epi32(_mm256_srli_epi64(re, TWIDDLE_SHIFT), _mm256_slli_epi64(im, 32 - TWIDDLE_SHIFT), 0xAA);
    return _mm256_testz_si256(biased, beyond);
}

// Four butterflies whose pairs are the lanes of a and b, with the twiddles of w (one, exactly, where a
// butterfly has none: that turns a difference into itself).
__attribute__((target("avx2"))) inline void fixedFour(__m256i* a, __m256i* b, __m256i w, const COMPLEXI* wEach) {
    __m256i d = _mm256_sub_epi32(*a, *b);
    __m256i turned;
    if (turnFour(d, w, &turned)) {
        *a = _mm256_add_epi32(*a, *b);
        *b = turned;
        return;
    }
    alignas(32) COMPLEXI low[4];
    alignas(32) COMPLEXI high[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(low), *a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(high), *b);
    butterfliesOneByOne<FixedArithmetic>(low, high, wEach, 0, 4);
    *a = _mm256_load_si256(reinterpret_cast<const __m256i*>(low));
    *b = _mm256_load_si256(reinterpret_cast<const __m256i*>(high));
}

__attribute__((target("avx2"))) inline __m256i load4(const COMPLEXI* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((target("avx2"))) inline void store4(COMPLEXI* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// A stage whose blocks are at least eight points: four butterflies of one block at a time.
__attribute__((target("avx2"))) void fixedWideStage(COMPLEXI* x, int32_t n, int32_t h, const COMPLEXI* w) {
    for (int32_t block = 0; block < n; block += 2 * h) {
        COMPLEXI* low = x + block;
        COMPLEXI* high = low + h;
        for (int32_t j = 0; j < h; j += 4) {
            __m256i a = load4(low + j);
            __m256i b = load4(high + j);
            fixedFour(&a, &b, load4(w + j), w + j);
            store4(low + j, a);
            store4(high + j, b);
        }
    }
}

// The last stage, of two-point blocks without twiddles: sum and difference of the neighbours in each half of
// a register.
__attribute__((target("avx2"))) inline __m256i fixedPairs(__m256i v) {
    __m256i swapped = _mm256_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    return _mm256_blend_epi32(_mm256_add_epi32(v, swapped), _mm256_sub_epi32(swapped, v), 0xCC);
}

// The last two stages, of four-point and two-point blocks, two four-point blocks at a time: the low halves of
// both in one register and the high halves in another, whose neighbours are then the pairs of the last stage.
__attribute__((target("avx2"))) void fixedLastStages(COMPLEXI* x, int32_t n, const COMPLEXI* w) {
    const __m256i twiddles = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)));
    const COMPLEXI each[4] = {w[0], w[1], w[0], w[1]};
    for (int32_t block = 0; block < n; block += 8) {
        __m256i first = load4(x + block);
        __m256i second = load4(x + block + 4);
        __m256i a = _mm256_permute2x128_si256(first, second, 0x20);
        __m256i b = _mm256_permute2x128_si256(first, second, 0x31);
        fixedFour(&a, &b, twiddles, each);
        a = fixedPairs(a);
        b = fixedPairs(b);
        store4(x + block, _mm256_permute2x128_si256(a, b, 0x20));
        store4(x + block + 4, _mm256_permute2x128_si256(a, b, 0x31));
    }
}

__attribute__((target("avx2"))) void fixedStagesAvx2(COMPLEXI* x, int16_t log2n, const COMPLEXI* stageTable) {
    int32_t n = int32_t(1) << log2n;
    for (int32_t h = n / 2; h >= 4; h /= 2) fixedWideStage(x, n, h, stageTable + stageTableStart(n, h));
    fixedLastStages(x, n, stageTable + stageTableStart(n, 2));
}

// ---------------------------------------------------------------------------------------------
// The floating point in AVX2
// ---------------------------------------------------------------------------------------------

// Four butterflies' differences d turned by their twiddles w, each part by the same single operations as one at
// a time: re = re x w.re + -(im x w.im), which is the difference to the bit, and im = re x w.im + im x w.re.
__attribute__((target("avx2"))) inline __m256 turnFourFloats(__m256 d, __m256 w) {
    const __m256 negateRealParts = _mm256_castsi256_ps(_mm256_set1_epi64x(int64_t(1) << 31));
    __m256 products = _mm256_mul_ps(_mm256_moveldup_ps(d), w);
    __m256 swapped = _mm256_permute_ps(w, _MM_SHUFFLE(2, 3, 0, 1));
    __m256 crossProducts = _mm256_xor_ps(_mm256_mul_ps(_mm256_movehdup_ps(d), swapped), negateRealParts);
    return _mm256_add_ps(products, crossProducts);
}

__attribute__((target("avx2"))) inline __m256 loadFloats4(const COMPLEX* p) { return _mm256_loadu_ps(&p->re); }
__attribute__((target("avx2"))) inline void storeFloats4(COMPLEX* p, __m256 v) { _mm256_storeu_ps(&p->re, v); }

// The blend masks of complex lane 0, and of lanes 0 and 2, of a register: the butterflies there are the first of
// their blocks, whose differences are stored as they are.
constexpr int FIRST_LANE = 0x03;
constexpr int FIRST_AND_THIRD_LANES = 0x33;

// A stage whose blocks are at least eight points: four butterflies of one block at a time.
__attribute__((target("avx2"))) void floatWideStage(COMPLEX* x, int32_t n, int32_t h, const COMPLEX* w) {
    for (int32_t block = 0; block < n; block += 2 * h) {
        COMPLEX* low = x + block;
        COMPLEX* high = low + h;
        for (int32_t j = 0; j < h; j += 4) {
            __m256 a = loadFloats4(low + j);
            __m256 b = loadFloats4(high + j);
            __m256 d = _mm256_sub_ps(a, b);
            __m256 turned = turnFourFloats(d, loadFloats4(w + j));
            if (j == 0) turned = _mm256_blend_ps(turned, d, FIRST_LANE);
            storeFloats4(low + j, _mm256_add_ps(a, b));
            storeFloats4(high + j, turned);
        }
    }
}

// The last two stages, two four-point blocks at a time, as in the fixed point.
__attribute__((target("avx2"))) inline __m256 floatPairs(__m256 v) {
    __m256 swapped = _mm256_permute_ps(v, _MM_SHUFFLE(1, 0, 3, 2));
    return _mm256_blend_ps(_mm256_add_ps(v, swapped), _mm256_sub_ps(swapped, v), 0xCC);
}

__attribute__((target("avx2"))) void floatLastStages(COMPLEX* x, int32_t n, const COMPLEX* w) {
    const __m256 twiddles = _mm256_castpd_ps(_mm256_broadcast_pd(reinterpret_cast<const __m128d*>(w)));
    for (int32_t block = 0; block < n; block += 8) {
        __m256 first = loadFloats4(x + block);
        __m256 second = loadFloats4(x + block + 4);
        __m256 a = _mm256_permute2f128_ps(first, second, 0x20);
        __m256 b = _mm256_permute2f128_ps(first, second, 0x31);
        __m256 d = _mm256_sub_ps(a, b);
        __m256 sums = floatPairs(_mm256_add_ps(a, b));
        __m256 turned = floatPairs(_mm256_blend_ps(turnFourFloats(d, twiddles), d, FIRST_AND_THIRD_LANES));
        storeFloats4(x + block, _mm256_permute2f128_ps(sums, turned, 0x20));
        storeFloats4(x + block + 4, _mm256_permute2f128_ps(sums, turned, 0x31));
    }
}

__attribute__((target("avx2"))) void floatStagesAvx2(COMPLEX* x, int16_t log2n, const COMPLEX* stageTable) {
    int32_t n = int32_t(1) << log2n;
    for (int32_t h = n / 2; h >= 4; h /= 2) floatWideStage(x, n, h, stageTable + stageTableStart(n, h));
    floatLastStages(x, n, stageTable + stageTableStart(n, 2));
}

#endif

// ---------------------------------------------------------------------------------------------
// The floating point in SSE2
// ---------------------------------------------------------------------------------------------

#if FFT_SSE2

// Two butterflies at a time in the processor's four-float registers, each part by the same single operations
// as one at a time: re = re x w.re + -(im x w.im), which is the difference to the bit, and
// im = re x w.im + im x w.re.
void floatStagesSse2(COMPLEX* x, int16_t log2n, const COMPLEX* stageTable) {
    const __m128 negateRealParts = _mm_castsi128_ps(_mm_set_epi32(0, INT32_MIN, 0, INT32_MIN));
    int32_t n = int32_t(1) << log2n;
    for (int32_t h = n / 2; h >= 1; h /= 2) {
        const COMPLEX* w = stageTable + stageTableStart(n, h);
        for (int32_t block = 0; block < n; block += 2 * h) {
            COMPLEX* low = x + block;
            COMPLEX* high = low + h;
            untwiddledButterfly<FloatArithmetic>(low, high);
            int32_t j = 1;
            for (; j + 1 < h; j += 2) {
                __m128 a = _mm_loadu_ps(&low[j].re);
                __m128 b = _mm_loadu_ps(&high[j].re);
                __m128 t = _mm_loadu_ps(&w[j].re);
                _mm_storeu_ps(&low[j].re, _mm_add_ps(a, b));
                __m128 d = _mm_sub_ps(a, b);
                __m128 realParts = _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 0, 0));
                __m128 imaginaryParts = _mm_shuffle_ps(d, d, _MM_SHUFFLE(3, 3, 1, 1));
                __m128 swapped = _mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 3, 0, 1));
                __m128 products = _mm_mul_ps(realParts, t);
                __m128 crossProducts = _mm_xor_ps(_mm_mul_ps(imaginaryParts, swapped), negateRealParts);
                _mm_storeu_ps(&high[j].re, _mm_add_ps(products, crossProducts));
            }
            butterfliesOneByOne<FloatArithmetic>(low, high, w, j, h);
        }
    }
}

#endif

// ---------------------------------------------------------------------------------------------
// Choosing the form
// ---------------------------------------------------------------------------------------------

ButterflyForm widestForm = BUTTERFLIES_AVX2;

#if FFT_AVX2
bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool HAS_AVX2 = processorHasAvx2();
#endif

}  // namespace

void fixedButterflyStages(COMPLEXI* x, int16_t log2n, const COMPLEXI* stageTable) {
#if FFT_AVX2
    if (widestForm >= BUTTERFLIES_AVX2 && HAS_AVX2 && log2n >= 3) {
        fixedStagesAvx2(x, log2n, stageTable);
        return;
    }
#endif
    portableStages<FixedArithmetic>(x, log2n, stageTable);
}

void floatButterflyStages(COMPLEX* x, int16_t log2n, const COMPLEX* stageTable) {
#if FFT_AVX2
    if (widestForm >= BUTTERFLIES_AVX2 && HAS_AVX2 && log2n >= 3) {
        floatStagesAvx2(x, log2n, stageTable);
        return;
    }
#endif
#if FFT_SSE2
    if (widestForm >= BUTTERFLIES_SSE2) {
        floatStagesSse2(x, log2n, stageTable);
        return;
    }
#endif
    portableStages<FloatArithmetic>(x, log2n, stageTable);
}

void limitButterflies(ButterflyForm widest) { widestForm = widest; }
