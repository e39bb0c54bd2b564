// The demonstration signal simulator: selection tables, one converted sample at a time, the sweep start with
// its trigger emulation, and the math error hook that keeps the sine quiet.
#include "acquisition/simulator.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/state.h"
#include "platform/keyboard.h"

const double demoFrequencies[DEMO_TABLE_SIZE] = {
    0.179, 5.1, 91, 170, 240, 680, 1210, 9638, 19205, 38420,
};
const double demoMagnitudes[DEMO_TABLE_SIZE] = {
    0.024, 0.14, 0.55, 1.2, 2.2, 3.8, 5.1, 6.2, 12.3, 27.5,
};
const double demoOffsets[DEMO_TABLE_SIZE] = {
    0.0, 0.05, 0.15, 0.5, 1.0, 3.8, 5.2, 12.0, 18.0, 28.0,
};

constexpr int16_t COUNT_LIMIT = 127;    // the converter's swing either side of 128
constexpr uint8_t ZERO_VOLTS = 128;
constexpr int16_t ARMING_MARGIN = 4;    // counts beyond the threshold a signal must reach to arm the trigger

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

// fmod(phase, ANGULAR_FACTOR) exactly, without the library's long division in the common case. With the true
// quotient n the remainder phase - n x ANGULAR_FACTOR is representable, so the fused multiply-add, rounding
// only once, gives it exactly. The rounded quotient can only come out one too high, which shows as a negative
// remainder; that case, zero, and phases that are huge or not finite go to the library.
static double reducePhase(double phase) {
    constexpr double EXACT_QUOTIENTS = 4503599627370496.0;   // 2^52: every quotient below it is an exact integer
    double n = std::floor(phase / ANGULAR_FACTOR);
    if (phase > 0.0 && n < EXACT_QUOTIENTS) {
        double r = std::fma(-n, ANGULAR_FACTOR, phase);
        if (r >= 0.0 && r < ANGULAR_FACTOR) return r;
    }
    return std::fmod(phase, ANGULAR_FACTOR);
}

double samplePhase(int32_t sampleIndex, int16_t timeScale, int16_t freqIndex) {
    // The time as extended precision would form it: a 31-bit index times a 24-bit interval is exact in 64 bits,
    // and rounding that exact product to double is what the double multiplication does in one step.
    double t = (double)sampleIndex * (double)sampleInterval[timeScale];
    return reducePhase(demoFrequencies[freqIndex] * (t * ANGULAR_FACTOR));
}

static bool waveSelected() {
    return state.demoWaveform == 1 || state.demoWaveform == 2;
}

// The sample the converter reads for the current selections, given the sine of the sample's phase (not looked
// at when no wave is selected).
static uint8_t convertSample(double s) {
    double v = 0.0;
    if (waveSelected()) {
        double magnitude = demoMagnitudes[state.demoMagIndex];
        // The square wave runs between 0 and the peak, as the demonstration instrument shows it.
        if (state.demoWaveform == 1) v = magnitude * s;
        else if (s > 0.0) v = magnitude;
        else if (s < 0.0) v = 0.0;
        else v = magnitude / 2.0;
    }
    if (state.dcOffsetOn == 1) v += demoOffsets[state.demoOffsetIndex];

    // Truncated toward zero as the converter's integer conversion did; the limit applies to the full value,
    // so a large voltage pins to the top or bottom and never wraps.
    double c = COUNTS_PER_DIVISION * v / state.scaleVolts;
    int16_t counts;
    if (std::isnan(c)) counts = 0;
    else if (c >= COUNT_LIMIT) counts = COUNT_LIMIT;
    else if (c <= -COUNT_LIMIT) counts = -COUNT_LIMIT;
    else counts = (int16_t)c;
    return (uint8_t)(counts + ZERO_VOLTS);
}

uint8_t simulateSample() {
    double s = waveSelected() ? simulatorSine(samplePhase(state.sampleIndex, state.timeScale, state.demoFreqIndex)) : 0.0;
    state.sampleIndex += 1;
    return convertSample(s);
}

// Stores count samples exactly as count calls of simulateSample would, a batch at a time: the phases, then
// their sines, then the conversions. No key is handled while a read stores its samples, so the selections
// hold for the whole read, and the sines of a batch, independent of one another, overlap in the processor.
static void storeSamples(uint8_t* buffer, uint16_t count) {
    constexpr uint16_t BATCH = 100;
    double sines[BATCH];
    for (uint16_t done = 0; done < count;) {
        uint16_t n = count - done < BATCH ? (uint16_t)(count - done) : BATCH;
        if (waveSelected()) {
            for (uint16_t i = 0; i < n; i++) sines[i] = samplePhase(state.sampleIndex + i, state.timeScale, state.demoFreqIndex);
            for (uint16_t i = 0; i < n; i++) sines[i] = simulatorSine(sines[i]);
        }
        for (uint16_t i = 0; i < n; i++) buffer[done + i] = convertSample(waveSelected() ? sines[i] : 0.0);
        state.sampleIndex += n;
        done = (uint16_t)(done + n);
    }
}

// Runs the signal forward until the trigger fires or a key is waiting; the key is left unread. Every sample
// produced here is discarded. rising selects slope +, otherwise slope -.
static void waitForTrigger(bool rising, int16_t threshold) {
    bool armed = false;
    bool done = false;
    while (!done) {
        if (keyWaiting()) done = true;
        int16_t s = simulateSample();
        if (armed) {
            if (rising ? s > threshold : s < threshold) done = true;
        } else if (rising ? s < threshold - ARMING_MARGIN : s > threshold + ARMING_MARGIN) {
            armed = true;
        }
    }
}

static void startSweep() {
    state.sweepStartPending = 0;
    state.sampleIndex = state.sweepPhaseStart;

    // A probe factor below 1 (from a damaged configuration or log file) would make the range zero or negative
    // and every conversion a division by it; such a probe is taken as a plain 1:1 probe.
    int32_t probe = state.probeFactor < 1 ? 1 : state.probeFactor;
    state.scaleVolts = (float)((probe * voltsPerDivision[state.voltScale]) / 1000.0);

    int16_t threshold = (int16_t)(state.deviceTriggerLevel * 127 / 100 + 128);
    switch (state.deviceTriggerMode) {
    case 1:
    case 3:
        waitForTrigger(true, threshold);
        break;
    case 2:
    case 4:
        waitForTrigger(false, threshold);
        break;
    default:
        break;
    }

    for (uint16_t i = 0; i < state.postTriggerSkip; i++) simulateSample();
}

uint16_t simulateSweep(uint8_t* buffer, uint16_t count) {
    if (state.sweepStartPending == 1) startSweep();
    storeSamples(buffer, count);
    return count;
}
