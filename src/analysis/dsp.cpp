// The DSP modes: the window interpolated to 1024 values by doubling steps through the frequency domain, then
// written back from the trigger point found in the interpolated values.
#include "analysis/dsp.h"

#include <cassert>

#include "analysis/fft.h"
#include "state/state.h"

namespace {

constexpr int16_t SAMPLE_MID = 128;

// The first index of the interpolated values at which the trace starts: the trigger point on slope + or -,
// TRIGGER_SEARCH_FIRST when the trigger is off or external or nothing triggers.
int16_t findTriggerStart(const int32_t* values) {
    int32_t level = state.triggerLevelSample;
    int16_t slope = state.triggerMode;
    if (slope != TRIGGER_RISING && slope != TRIGGER_FALLING) return TRIGGER_SEARCH_FIRST;
    bool armed = false;
    for (int16_t i = TRIGGER_SEARCH_FIRST; i < TRIGGER_SEARCH_END; i++) {
        int32_t y = values[i] + SAMPLE_MID;
        // The value that arms the search lies beyond the level, so it can never be the trigger itself.
        if (!armed) {
            armed = slope == TRIGGER_RISING ? y < level - TRIGGER_HYSTERESIS : y > level + TRIGGER_HYSTERESIS;
        } else if (slope == TRIGGER_RISING ? y >= level : y <= level) {
            return i;
        }
    }
    return TRIGGER_SEARCH_FIRST;
}

// Overshoot near steep edges can leave the 8-bit range; such values stay at the edge of the screen instead
// of wrapping to the opposite one.
uint8_t toSample(int32_t value) {
    int32_t sample = value + SAMPLE_MID;
    if (sample < 0) return 0;
    if (sample > 255) return 255;
    return static_cast<uint8_t>(sample);
}

int32_t doubled(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) << 1); }

}  // namespace

int16_t dspInputLength(int16_t dspMode) {
    assert(dspMode >= DSP_X2 && dspMode <= DSP_X16);
    return static_cast<int16_t>(INTERPOLATED_LENGTH >> dspMode);
}

void holdSweepTail(uint8_t* window, int32_t available, int16_t dspMode) {
    const int16_t n = dspInputLength(dspMode);
    if (available >= n) return;
    const uint8_t last = available > 0 ? window[available - 1] : SAMPLE_MID;
    for (int32_t i = available < 0 ? 0 : available; i < n; i++) window[i] = last;
}

void applyDspMode(uint8_t* window, int16_t dspMode) {
    int16_t n = dspInputLength(dspMode);
    // The first buffer is chosen so that the last doubling step always ends in analysisWork.dspBufferB.
    int32_t* source = (dspMode % 2 == 1) ? analysisWork.dspBufferA : analysisWork.dspBufferB;
    int32_t* destination = (source == analysisWork.dspBufferA) ? analysisWork.dspBufferB : analysisWork.dspBufferA;
    for (int16_t i = 0; i < n; i++) source[i] = window[i] - SAMPLE_MID;
    for (; n < INTERPOLATED_LENGTH; n = static_cast<int16_t>(n * 2)) {
        interpolateByTwo(n, source, destination);
        int32_t* done = destination;
        destination = source;
        source = done;
    }
    int16_t start = findTriggerStart(analysisWork.dspBufferB);
    for (int16_t i = 0; i < DSP_OUTPUT_LENGTH; i++) window[i] = toSample(analysisWork.dspBufferB[start + i]);
}

void interpolateByTwo(int16_t n, const int32_t* source, int32_t* destination) {
    assert(n >= 64 && n <= 512 && (n & (n - 1)) == 0);
    COMPLEXI* work = static_cast<COMPLEXI*>(analysisWork.complexWork);
    int16_t log2n = ceilLog2(n);
    int16_t h = static_cast<int16_t>(n / 2);
    for (int16_t j = 0; j < n; j++) work[j] = {source[j], 0};
    // Only the 2n entries that the inverse transform reads need to be empty.
    for (int16_t j = n; j < 2 * n; j++) work[j] = {0, 0};
    fftForwardFixed(work, log2n);
    // The bin at half the sample rate is shared between the positive and negative frequencies of the longer
    // sequence.
    work[h].re /= 2;
    work[h].im /= 2;
    work[3 * h] = work[h];
    for (int16_t k = static_cast<int16_t>(h + 1); k < n; k++) {
        work[k + n] = work[k];
        work[k] = {0, 0};
    }
    fftInverseFixed(work, static_cast<int16_t>(log2n + 1));
    // The forward transform gains n and the inverse divides by 2n: doubling gives the amplitude back.
    for (int16_t j = 0; j < 2 * n; j++) destination[j] = doubled(work[j].re);
}
