// Waveform measurements: gain-corrected counts, crossings of the sweep's own mean level, and RMS and mean over
// the whole cycles between the first and the last crossing of the same direction.
#include "analysis/measure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Sixteen samples at a time in the processor's vector registers, through the compiler's vector types, which it
// splits into single operations where the processor has no such registers.
typedef uint8_t Samples16 __attribute__((vector_size(16)));
typedef uint64_t Halves2 __attribute__((vector_size(16)));
constexpr int16_t SAMPLE_LANES = 16;

// Which samples have counts at or above a level, told from the samples themselves. The count rises with the
// sample for a positive gain and falls for a negative one, so with the sample's bits flipped for a negative gain
// (255 - sample) the samples at or above are those whose key is at least the threshold.
struct SideTest {
    uint8_t flip;           // 0, or 0xFF for a negative gain
    int16_t threshold;      // the least key at or above the level, 256 when no sample is
    bool above(uint8_t sample) const { return (sample ^ flip) >= threshold; }
};

SideTest sideTestFor(const int16_t* counts, bool falling, int32_t level) {
    SideTest test = {static_cast<uint8_t>(falling ? 0xFF : 0), 0};
    // The counts in the order of the keys never fall: search them by halves.
    int16_t high = 256;
    while (test.threshold < high) {
        int16_t middle = static_cast<int16_t>((test.threshold + high) / 2);
        if (counts[middle ^ test.flip] >= level) high = middle;
        else test.threshold = static_cast<int16_t>(middle + 1);
    }
    return test;
}

// Whether every one of the sixteen samples from s lies on the side given.
bool allOnSide(const uint8_t* s, SideTest test, bool above) {
    Samples16 keys;
    std::memcpy(&keys, s, sizeof keys);
    keys ^= test.flip;
    Samples16 onOtherSide = (keys >= static_cast<uint8_t>(test.threshold)) ^ (above ? Samples16{} - 1 : Samples16{});
    Halves2 halves = reinterpret_cast<Halves2>(onOtherSide);
    return (halves[0] | halves[1]) == 0;
}

// A sample equal to the level counts as lying on the side the sweep started on, so the test for "above" is
// fixed by the first sample rather than by the side the scan is on. Runs of samples that stay on the side the
// scan is on, where it has nothing to do, are passed over sixteen at a time.
Crossings scanCrossings(const uint8_t* samples, int16_t n, const int16_t* counts, bool falling, int32_t level) {
    bool startAbove = counts[samples[0]] > level;
    SideTest test = sideTestFor(counts, falling, startAbove ? level : level + 1);
    bool above = startAbove;
    Crossings c;
    // With no sample value at or above the level there is nothing to cross.
    if (test.threshold == 256) return c;
    int16_t i = 1;
    while (i < n) {
        if (i + SAMPLE_LANES <= n && allOnSide(samples + i, test, above)) {
            i = static_cast<int16_t>(i + SAMPLE_LANES);
            continue;
        }
        if (test.above(samples[i]) != above) {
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
        i++;
    }
    return c;
}

// The smallest and the largest of the first n samples, sixteen at a time.
void sampleRange(const uint8_t* samples, int16_t n, uint8_t* lowest, uint8_t* highest) {
    Samples16 low = Samples16{} - 1;
    Samples16 high = Samples16{};
    int16_t i = 0;
    for (; i + SAMPLE_LANES <= n; i = static_cast<int16_t>(i + SAMPLE_LANES)) {
        Samples16 some;
        std::memcpy(&some, samples + i, sizeof some);
        low = some < low ? some : low;
        high = some > high ? some : high;
    }
    uint8_t l = 255;
    uint8_t h = 0;
    for (int16_t lane = 0; lane < SAMPLE_LANES; lane++) {
        l = std::min(l, low[lane]);
        h = std::max(h, high[lane]);
    }
    for (; i < n; i++) {
        l = std::min(l, samples[i]);
        h = std::max(h, samples[i]);
    }
    *lowest = l;
    *highest = h;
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

    // Gain correction about mid-scale, in integers: counts[sample] is the count relative to mid-scale.
    int32_t gain = state.gainCal;
    const int16_t* counts = countsForGain(gain);
    // Four counts a sum: an integer sum is the same in any order, and the lookups overlap.
    int32_t sum = 0;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        sum += counts[samples[i]] + counts[samples[i + 1]] + counts[samples[i + 2]] + counts[samples[i + 3]];
    for (; i < n; i++) sum += counts[samples[i]];
    // The count of a sample value rises with it (falls, for a negative gain), so the extreme counts are those of
    // the extreme samples.
    uint8_t lowSample, highSample;
    sampleRange(samples, n, &lowSample, &highSample);
    int16_t highest = std::max(counts[lowSample], counts[highSample]);
    int16_t lowest = std::min(counts[lowSample], counts[highSample]);

    float k = static_cast<float>(voltsPerDivision[state.voltScale] * state.probeFactor) / VOLTS_SCALE;
    float offset = state.offsetVoltage;
    float t = sampleInterval[state.timeScale];

    Crossings c = scanCrossings(samples, n, counts, gain < 0, sum / n);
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
        int16_t v = counts[samples[i]];
        windowSum += v;
        float x = v * k + offset;
        squares += x * x;
    }
    int16_t m = static_cast<int16_t>(windowEnd - windowFirst);
    state.vRms = std::sqrt(squares / m);
    state.vMedian = windowSum * k / m + offset;
    state.vPeak = highest * k + offset;
    state.vMin = lowest * k + offset;
}
