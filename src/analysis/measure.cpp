// Waveform measurements: gain-corrected counts, crossings of the sweep's own mean level, and RMS and mean over
// the whole cycles between the first and the last crossing of the same direction.
#include "analysis/measure.h"

#include <cmath>

#include "state/state.h"

namespace {

constexpr int16_t SAMPLE_MID = 128;

// The crossings of one sweep, as the scan leaves them.
struct Crossings {
    int16_t count = 1;      // accepted crossings; 1 also when there was none
    int16_t first = 0;      // index of the first one, 0 when none
    int16_t last = 0;       // index of the latest
    int16_t previous = 0;   // index of the one before the latest
};

// A sample equal to the level counts as lying on the side the sweep started on, so the test for "above" is
// fixed by the first sample rather than by the side the scan is on.
Crossings scanCrossings(const int16_t* v, int16_t n, int32_t level) {
    bool startAbove = v[0] > level;
    int32_t aboveFrom = startAbove ? level : level + 1;   // v >= aboveFrom lies above
    bool above = startAbove;
    Crossings c;
    for (int16_t i = 1; i < n; i++) {
        if ((v[i] >= aboveFrom) == above) continue;
        if (c.first == 0) {
            c.first = c.last = i;
            above = !above;
        } else if (i > c.last + 1) {
            // A crossing right after the previous one is a glitch, not a new half cycle.
            c.previous = c.last;
            c.last = i;
            above = !above;
            c.count++;
        }
    }
    return c;
}

// The corrected counts relative to mid-scale, one per sample value: the same 256 numbers for as long as the
// gain stays, so they are worked out once per gain instead of once per sample.
int16_t countOf[256];
bool countsMade = false;
int32_t countGain = 0;      // the gain countOf was made for

const int16_t* countsForGain(int32_t gain) {
    if (!countsMade || gain != countGain) {
        int32_t midShift = SAMPLE_MID - (SAMPLE_MID * gain) / GAIN_CAL_UNITY;
        for (int32_t b = 0; b < 256; b++) countOf[b] = static_cast<int16_t>((b * gain) / GAIN_CAL_UNITY + midShift - SAMPLE_MID);
        countGain = gain;
        countsMade = true;
    }
    return countOf;
}

}  // namespace

void measureSweep() {
    int16_t n = state.sweepLength > MEASURE_MAX_SAMPLES ? MEASURE_MAX_SAMPLES : static_cast<int16_t>(state.sweepLength);
    const uint8_t* samples = state.sampleBufferPtr;

    // Gain correction about mid-scale, in integers; v is the count relative to mid-scale.
    int16_t v[MEASURE_MAX_SAMPLES];
    const int16_t* counts = countsForGain(state.gainCal);
    v[0] = counts[samples[0]];
    int32_t sum = v[0];
    int16_t highest = v[0];
    int16_t lowest = v[0];
    for (int16_t i = 1; i < n; i++) {
        v[i] = counts[samples[i]];
        if (v[i] > highest) highest = v[i];
        if (v[i] < lowest) lowest = v[i];
        sum += v[i];
    }

    float k = static_cast<float>(voltsPerDivision[state.voltScale] * state.probeFactor) / VOLTS_SCALE;
    float offset = state.offsetVoltage;
    float t = sampleInterval[state.timeScale];

    Crossings c = scanCrossings(v, n, sum / n);
    int16_t windowFirst = 0;
    int16_t windowEnd = n;
    if (c.count >= 3) {
        // An even count would end on the opposite direction: drop the latest so the window holds whole cycles.
        if (c.count % 2 == 0) {
            c.last = c.previous;
            c.count--;
        }
        float samplesPerCycle = static_cast<float>(c.last - c.first) / static_cast<float>((c.count - 1) / 2);
        state.period = t * samplesPerCycle;
        state.frequency = 1.0f / state.period;
        windowFirst = c.first;
        windowEnd = c.last;
    } else if (c.count == 2) {
        state.period = 0.0f;
        state.frequency = 0.0f;
        windowFirst = c.first;
        windowEnd = c.last;
    } else {
        state.frequency = 0.0f;
        state.period = t * c.first;
    }

    int32_t windowSum = 0;
    float squares = 0.0f;
    for (int16_t i = windowFirst; i < windowEnd; i++) {
        windowSum += v[i];
        float x = v[i] * k + offset;
        squares += x * x;
    }
    int16_t m = static_cast<int16_t>(windowEnd - windowFirst);
    state.vRms = std::sqrt(squares / m);
    state.vMedian = windowSum * k / m + offset;
    state.vPeak = highest * k + offset;
    state.vMin = lowest * k + offset;
}
