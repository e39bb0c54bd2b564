// The demonstration signal simulator: selection tables, one converted sample at a time, the samples of a read
// (kept by sample number for the sweeps that repeat them), the sweep start with its trigger emulation, and the
// math error hook that keeps the sine quiet.
#include "acquisition/simulator.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/keyboard.h"
#include "platform/process.h"
#include "state/state.h"

const double demoFrequencies[] = {
    0.179, 5.1, 91, 170, 240, 680, 1210, 9638, 19205, 38420,
};
const double demoMagnitudes[] = {
    0.024, 0.14, 0.55, 1.2, 2.2, 3.8, 5.1, 6.2, 12.3, 27.5,
};
const double demoOffsets[] = {
    0.0, 0.05, 0.15, 0.5, 1.0, 3.8, 5.2, 12.0, 18.0, 28.0,
};
static_assert(std::size(demoFrequencies) == DEMO_TABLE_SIZE && std::size(demoMagnitudes) == DEMO_TABLE_SIZE &&
                  std::size(demoOffsets) == DEMO_TABLE_SIZE,
              "a row of each selection table for every number key's step");

int16_t mathErrorHook(MathError* error) {
    if (error->type == MATH_DOMAIN_ERROR && std::strcmp(error->name, "sin") == 0) {
        error->retval = std::sin(std::fmod(error->arg1, ANGULAR_FACTOR));
        return 1;
    }
    return 0;
}

double simulatorSine(double x) {
    if (std::isfinite(x)) return std::sin(x);
    MathError error = {MATH_DOMAIN_ERROR, "sin", x, 0.0, std::numeric_limits<double>::quiet_NaN()};
    mathErrorHook(&error);
    return error.retval;
}

// fmod(phase, ANGULAR_FACTOR) exactly, without the library's long division in the common case. Any whole
// number of turns n serves as a guess: the fused multiply-add forms phase - n x ANGULAR_FACTOR exactly and
// rounds it once, and only the true quotient leaves a remainder within [0, ANGULAR_FACTOR) (rounding cannot
// carry a remainder of a wrong guess across either end: both ends are representable and no remainder is
// small enough to round to zero). For the true quotient that remainder is representable, so it comes out
// exact. A guess that misses, zero, and phases that are huge or not finite go to the library.
static inline double reducePhase(double phase) {
    constexpr double TURNS_PER_RADIAN = 1.0 / ANGULAR_FACTOR;
    constexpr double GUESS_LIMIT = 4503599627370496.0;   // 2^52: below it a guess of whole turns is exact
    if (phase > 0.0 && phase < GUESS_LIMIT) {
        double n = (double)(int64_t)(phase * TURNS_PER_RADIAN);
        double r = std::fma(-n, ANGULAR_FACTOR, phase);
        if (r >= 0.0 && r < ANGULAR_FACTOR) return r;
    }
    return std::fmod(phase, ANGULAR_FACTOR);
}

// The sample number n samples on. A trigger that never fires runs the number through its whole range; it
// wraps round as the instrument's 32-bit counter did.
static inline int32_t nextSampleIndex(int32_t index, uint32_t n) {
    return (int32_t)((uint32_t)index + n);
}

// The phase of one sample: the time as extended precision would form it (a 31-bit index times a 24-bit
// interval is exact in 64 bits, and rounding that exact product to double is what the double multiplication
// does in one step), turned into radians and reduced to one turn.
static inline double phaseAt(int32_t sampleIndex, int16_t timeScale, int16_t freqIndex) {
    double t = (double)sampleIndex * (double)sampleInterval[timeScale];
    return reducePhase(demoFrequencies[freqIndex] * (t * ANGULAR_FACTOR));
}

double samplePhase(int32_t sampleIndex, int16_t timeScale, int16_t freqIndex) {
    return phaseAt(sampleIndex, timeScale, freqIndex);
}

// The phases of count samples from sample number first on. On the PC it is built twice, for processors with
// and without the fused multiply-add instruction, chosen when the program loads: both give the same bits, the
// first without a library call per sample.
#if defined(__x86_64__)
#define FOR_EITHER_PROCESSOR __attribute__((target_clones("fma", "default")))
#else
#define FOR_EITHER_PROCESSOR
#endif
FOR_EITHER_PROCESSOR
static void fillPhases(double* phases, uint16_t count, int32_t first, int16_t timeScale, int16_t freqIndex) {
    for (uint16_t i = 0; i < count; i++) phases[i] = phaseAt(nextSampleIndex(first, i), timeScale, freqIndex);
}

// The selections that turn a sine value into a sample, read once for a whole read: the samples are written
// through a byte pointer, which could alias the state and would make every sample read them again.
struct Conversion {
    int16_t waveform;       // demoWaveform
    double magnitude;       // volts peak of the wave
    bool dcOffsetOn;        // the offset is added under DC coupling
    double offset;          // volts
    double scaleVolts;      // volts per division at the probe tip
};

static Conversion currentConversion() {
    return {state.demoWaveform, demoMagnitudes[state.demoMagIndex], state.dcOffsetOn == 1,
            demoOffsets[state.demoOffsetIndex], state.scaleVolts};
}

static bool waveSelected(const Conversion& c) {
    return c.waveform == DEMO_SINE || c.waveform == DEMO_SQUARE;
}

// The sample the converter reads, given the sine of the sample's phase (not looked at when no wave is
// selected).
static inline uint8_t convertSample(const Conversion& conversion, double s) {
    double v = 0.0;
    if (waveSelected(conversion)) {
        // The square wave runs between 0 and the peak, as the demonstration instrument shows it.
        if (conversion.waveform == DEMO_SINE) v = conversion.magnitude * s;
        else if (s > 0.0) v = conversion.magnitude;
        else if (s < 0.0) v = 0.0;
        else v = conversion.magnitude / 2.0;
    }
    if (conversion.dcOffsetOn) v += conversion.offset;
    return convertVolts(v, conversion.scaleVolts);
}

uint8_t simulateSample() {
    Conversion conversion = currentConversion();
    double s = waveSelected(conversion) ? simulatorSine(samplePhase(state.sampleIndex, state.timeScale, state.demoFreqIndex)) : 0.0;
    state.sampleIndex = nextSampleIndex(state.sampleIndex, 1);
    return convertSample(conversion, s);
}

// A sweep starts at one of a few thousand sample numbers (sweepPhaseStart) and a sample is a function of its
// number, the time base, the frequency and the conversion alone. So while the selections stay put, a sweep
// mostly repeats samples made before; they are kept by sample number for the selections they were made under.
constexpr int32_t KEPT_SAMPLES = 131072;   // every number a read of any length from any sweep start reaches

struct KeptSamples {
    Conversion conversion = {};
    int16_t timeScale = -1, freqIndex = -1;    // none kept yet
    uint8_t samples[KEPT_SAMPLES];
    uint64_t known[KEPT_SAMPLES / 64];         // bit n: samples[n] was made
};
static KeptSamples kept;

// Forgets the samples kept when they were made under other selections than those of this read.
static void keepSamplesFor(const Conversion& c) {
    const Conversion& k = kept.conversion;
    if (c.waveform == k.waveform && c.magnitude == k.magnitude && c.dcOffsetOn == k.dcOffsetOn &&
        c.offset == k.offset && c.scaleVolts == k.scaleVolts && state.timeScale == kept.timeScale &&
        state.demoFreqIndex == kept.freqIndex)
        return;
    kept.conversion = c;
    kept.timeScale = state.timeScale;
    kept.freqIndex = state.demoFreqIndex;
    std::memset(kept.known, 0, sizeof kept.known);
}

static bool samplesKnown(int32_t first, uint16_t count) {
    for (int32_t n = first; n < first + count; n++)
        if (!((kept.known[n >> 6] >> (n & 63)) & 1)) return false;
    return true;
}

static void keepSamples(int32_t first, const uint8_t* samples, uint16_t count) {
    std::memcpy(kept.samples + first, samples, count);
    for (int32_t n = first; n < first + count; n++) kept.known[n >> 6] |= uint64_t{1} << (n & 63);
}

// Stores count samples exactly as count calls of simulateSample would, a batch at a time: the phases, then
// their sines, then the conversions. No key is handled while a read stores its samples, so the selections
// hold for the whole read, and the sines of a batch, independent of one another, overlap in the processor.
static void storeSamples(uint8_t* buffer, uint16_t count) {
    constexpr uint16_t BATCH = 100;
    const Conversion conversion = currentConversion();
    const bool wave = waveSelected(conversion);
    keepSamplesFor(conversion);
    double sines[BATCH];
    for (uint16_t done = 0; done < count;) {
        uint16_t n = count - done < BATCH ? (uint16_t)(count - done) : BATCH;
        const int32_t first = state.sampleIndex;
        const bool keepable = first >= 0 && first <= KEPT_SAMPLES - n;
        if (keepable && samplesKnown(first, n)) {
            std::memcpy(buffer + done, kept.samples + first, n);
        } else {
            if (wave) {
                fillPhases(sines, n, first, state.timeScale, state.demoFreqIndex);
                for (uint16_t i = 0; i < n; i++) sines[i] = simulatorSine(sines[i]);
            }
            for (uint16_t i = 0; i < n; i++) buffer[done + i] = convertSample(conversion, wave ? sines[i] : 0.0);
            if (keepable) keepSamples(first, buffer + done, n);
        }
        state.sampleIndex = nextSampleIndex(state.sampleIndex, n);
        done = (uint16_t)(done + n);
    }
}

// Runs the signal forward until the trigger fires, a key is waiting or the run is asked to end; the key is left
// unread. Every sample produced here is discarded.
static void waitForTrigger(TriggerEdge edge) {
    TriggerWatch watch = {edge == EDGE_RISING, triggerThreshold(), false};
    bool done = false;
    while (!done) {
        if (keyArrived() || runEnding()) done = true;
        if (triggerFires(&watch, simulateSample())) done = true;
    }
}

static void startSweep() {
    state.sweepStartPending = 0;
    state.sampleIndex = state.sweepPhaseStart;
    fixInputRange();
    TriggerEdge edge = triggerEdge();
    if (edge != EDGE_NONE) waitForTrigger(edge);

    for (uint16_t i = 0; i < state.postTriggerSkip; i++) simulateSample();
}

uint16_t simulateSweep(uint8_t* buffer, uint16_t count) {
    if (state.sweepStartPending == 1) startSweep();
    storeSamples(buffer, count);
    return count;
}
