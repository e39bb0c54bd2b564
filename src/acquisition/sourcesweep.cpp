// Sampling a real source: where a sweep starts in the stream, the trigger wait, the value at each instant by
// linear interpolation between frames, and the sweep taken up again where the stream could not keep it.
#include "acquisition/sourcesweep.h"

#include <cstring>
#include <vector>

#include "acquisition/converter.h"
#include "acquisition/sourcestream.h"
#include "state/state.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

constexpr uint32_t TRIGGER_KEY_POLL_SAMPLES = 256;   // samples the trigger wait looks at between its key polls

// Sample number k of the sweep lies at frame position origin + k x step.
struct SampleCursor {
    double origin = 0.0;
    double step = 1.0;          // frames per sample interval
    int64_t next = 0;           // the number of the next sample to take
    double voltsPerUnit = 1.0;  // volts at the probe tip for a frame of +1.0: full scale times the probe
    double scaleVolts = 1.0;    // the converter's volts per division for this sweep
    bool begun = false;         // a sweep has started, so the position after its last sample is known
};

SampleCursor cursor;
std::vector<uint8_t> produced;  // a read's samples until the read is complete

double positionOf(int64_t k) {
    return cursor.origin + static_cast<double>(k) * cursor.step;
}

// The position of "now" in the stream: the newest frame that has one after it to interpolate towards. A slow
// sweep, whose samples fall due one by one with the clock, starts a device's hand-over further back, so that
// the frames of a sample are there when the clock says it is due.
double nowPosition(bool slow) {
    const uint64_t behind = 2 + (slow ? source.marginFrames : 0);
    return source.end > behind ? static_cast<double>(source.end - behind) : 0.0;
}

// The sweep goes on from the present: its next sample lands on now.
void takeUpNow() {
    cursor.origin = nowPosition(!isFastTimeScale()) - static_cast<double>(cursor.next) * cursor.step;
}

// Brings the next sample within reach: waits for its frames; frames overwritten before they could be read are
// counted as dropped, and the sweep goes on from the present. The stream falls behind a device that runs a
// little faster than its rate says over a long sweep; half the history behind, the sweep catches up.
// False when the source is lost.
bool reachSample() {
    const uint64_t lagLimit = source.capacity / 2;
    for (;;) {
        const uint64_t frame = static_cast<uint64_t>(positionOf(cursor.next));
        if (frame + 2 <= source.end) {
            const uint64_t oldest = oldestHeldFrame();
            if (frame < oldest) {
                source.dropped += oldest - frame;
                takeUpNow();
            } else if (source.end - frame > lagLimit) {
                takeUpNow();
            } else {
                return true;
            }
            continue;
        }
        if (!waitForFrames(frame + 2)) return false;
    }
}

// The converter's sample for sample number k, whose frames are held.
uint8_t takeSample(const float* frames, int64_t k) {
    const uint64_t mask = source.capacity - 1;
    const double p = positionOf(k);
    const uint64_t i = static_cast<uint64_t>(p);
    const double f = p - static_cast<double>(i);
    const double a = frames[i & mask];
    const double b = frames[(i + 1) & mask];
    return convertVolts((a + f * (b - a)) * cursor.voltsPerUnit, cursor.scaleVolts);
}

// DC coupling passes the source's mean; AC takes the frames through the high-pass.
const float* coupledFrames() {
    return state.dcOffsetOn == 1 ? source.raw.data() : source.highPassed.data();
}

// Runs along the signal until the trigger fires, a key is waiting or the run is asked to end; the key is left
// unread, and the sample that fires the trigger, like every sample looked at here, is not stored. False when
// the source is lost.
bool waitForTrigger(TriggerEdge edge) {
    TriggerWatch watch = {edge == EDGE_RISING, triggerThreshold(), false};
    const float* frames = coupledFrames();
    uint32_t sincePoll = 0;
    bool done = false;
    while (!done) {
        const bool waiting = static_cast<uint64_t>(positionOf(cursor.next)) + 2 > source.end;
        if (waiting || ++sincePoll >= TRIGGER_KEY_POLL_SAMPLES) {
            sincePoll = 0;
            if (keyArrived() || runEnding()) done = true;
        }
        if (!reachSample()) return false;
        if (triggerFires(&watch, takeSample(frames, cursor.next++))) done = true;
    }
    return true;
}

// A fast sweep goes on from where the last one ended when that is no more than its own length ago, so that
// sweeps at hold 0 follow one another without a gap or an overlap; after a longer hold it shows the latest
// stretch of signal, ending now. A slow sweep starts now, as its samples come one by one with the clock.
double sweepStart(uint16_t count, double step) {
    const bool slow = !isFastTimeScale();
    const double now = nowPosition(slow);
    double start = now;
    if (!slow) {
        const double latest = now - static_cast<double>(count > 0 ? count - 1 : 0) * step;
        const double fresh = cursor.begun ? positionOf(cursor.next) : latest;
        start = fresh > latest ? fresh : latest;
    }
    const double earliest = now - static_cast<double>(source.capacity / 2);
    const double oldest = static_cast<double>(oldestHeldFrame());
    if (start < earliest) start = earliest;
    if (start < oldest) start = oldest;
    return start;
}

// The sweep start: input range fixed, the first sample placed, the trigger waited for, the delay skipped.
bool beginSweep(uint16_t count) {
    state.sweepStartPending = 0;
    const int32_t probe = fixInputRange();
    cursor.scaleVolts = state.scaleVolts;
    cursor.voltsPerUnit = source.fullScale * probe;
    const double step = static_cast<double>(sampleInterval[state.timeScale]) * source.frameRate;
    pumpSource();
    // The position after the sweep before is reckoned at that sweep's own time base.
    const double start = sweepStart(count, step);
    cursor.step = step;
    cursor.origin = start;
    cursor.next = 0;
    cursor.begun = true;
    const TriggerEdge edge = triggerEdge();
    if (edge != EDGE_NONE && !waitForTrigger(edge)) return false;
    cursor.next += state.postTriggerSkip;
    return true;
}

}  // namespace

uint16_t sampleSourceSweep(uint8_t* buffer, uint16_t count) {
    if (source.resumed) {
        source.resumed = false;
        takeUpNow();
    }
    if (state.sweepStartPending == 1 && !beginSweep(count)) {
        state.sweepStartPending = 1;
        return 0;
    }
    produced.resize(count);
    const float* frames = coupledFrames();
    for (uint16_t i = 0; i < count; i++) {
        if (!reachSample()) {
            state.sweepStartPending = 1;
            return 0;
        }
        produced[i] = takeSample(frames, cursor.next++);
    }
    std::memcpy(buffer, produced.data(), count);
    return count;
}

void skipSourceSamples(uint32_t count) {
    cursor.next += count;
}

void resetSourceSweep() {
    cursor = SampleCursor{};
}
