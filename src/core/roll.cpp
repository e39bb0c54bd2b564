// Roll capture: samples read in real time into a small area, stored into the sweep buffer and drawn at the
// right-hand end of a trace that scrolls left, until a key ends the capture.
#include "core/roll.h"

#include <cstring>

#include "acquisition/device.h"
#include "display/panel.h"
#include "display/trace.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "state/state.h"

constexpr uint16_t SCREEN_SAMPLES = 500;   // trace positions across the screen

static uint8_t rollArea[ROLL_AREA_SIZE];   // each read lands here before it is stored

// The largest read, five divisions of the normal sweep and five more, must fit the area and the read limit.
static_assert(50 * 5 + 5 <= ROLL_READ_MAX && ROLL_READ_MAX <= ROLL_AREA_SIZE);

// Stores what still fits of a read while the buffer fills, the trace growing from the left and scrolling once
// more than a screen is stored. Returns the samples left over for rolling.
static uint16_t fillFromRead(uint16_t n, uint16_t* filled) {
    uint8_t* buffer = state.sampleBufferPtr;
    uint16_t total = (uint16_t)state.sweepSamples;
    uint16_t take = n;
    uint16_t rest = 0;
    if (*filled + n > total) {
        take = (uint16_t)(total - *filled);
        rest = (uint16_t)(n - take);
        *filled = total;
    } else {
        *filled = (uint16_t)(*filled + n);
    }
    std::memcpy(buffer + state.samplesSoFar, rollArea, take);
    if (*filled > SCREEN_SAMPLES) {
        shiftTrace(SCREEN_SAMPLES, (int16_t)take, 0);
        state.windowStart = (int16_t)(state.windowStart + take);
    }
    plotTrace(sampleWindow(), (int16_t)take, (int16_t)(state.samplesSoFar - state.windowStart), 0);
    state.samplesSoFar = (uint16_t)(state.samplesSoFar + take);
    return rest;
}

// With the buffer full, the oldest rest samples drop out at the front and the newest rest of this read
// (the last rest samples of n) join at the end, drawn at the right edge of the window. A sweep shorter than
// the screen (the expanded sweep modes with few divisions) rolls within its own length, its window at the
// start of the buffer: a window of the last 500 samples would begin before the buffer does.
static void rollInRead(uint16_t n, uint16_t rest) {
    uint8_t* buffer = state.sampleBufferPtr;
    uint16_t total = (uint16_t)state.sweepSamples;
    uint16_t width = total < SCREEN_SAMPLES ? total : SCREEN_SAMPLES;
    state.windowStart = (int16_t)(total - width);
    state.samplesSoFar = (uint16_t)(total - rest);
    std::memmove(buffer, buffer + rest, state.samplesSoFar);
    std::memcpy(buffer + state.samplesSoFar, rollArea + (n - rest), rest);
    shiftTrace((int16_t)width, (int16_t)rest, 0);
    plotTrace(sampleWindow(), (int16_t)rest, (int16_t)(width - rest), 0);
}

void rollCapture() {
    state.viewLocation = (int16_t)(state.sweepDivisions - 10);
    updatePanelValues();
    eraseTrace(SCREEN_SAMPLES, 0);
    deviceRestartSweep(0);
    state.windowStart = 0;
    state.samplesSoFar = 0;
    uint16_t filled = 0;
    int16_t run = 1;

    while (run == 1) {
        // Five divisions' worth is the most a read may bring; more means the capture has fallen behind.
        uint16_t limit = (uint16_t)((50 / state.timeDivisor) * 5);
        uint16_t n = deviceRead(rollArea, (uint16_t)(limit + 5));
        state.samplesThisCall = n;
        deviceResyncClock();
        if (n > limit) run = 0;

        uint16_t rest = n;
        if (filled < (uint16_t)state.sweepSamples && n > 0) rest = fillFromRead(n, &filled);
        if (filled == (uint16_t)state.sweepSamples && rest > 0) rollInRead(n, rest);

        if (keyWaiting()) {
            if (readKey() == 0) readKey();   // an extended key brings its scan code too; both are dropped
            run = 0;
        }
        if (runEnding()) run = 0;
    }
}
