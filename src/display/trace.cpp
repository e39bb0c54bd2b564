// Trace plotting by exclusive-or: the sample-to-row tables, the recorded rows per position, and plotting,
// erasing and shifting the trace.
#include "display/trace.h"

#include <algorithm>
#include <cassert>

#include "display/screen.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "state/state.h"

constexpr int TRACE_END = 500;  // positions 0..499 are drawn

TracePlot tracePlot;

void buildSampleToY(int16_t channel) {
    assert(channel >= 0 && channel < TRACE_SLOTS);
    const int32_t gain = state.gainCal;
    for (int32_t v = 0; v < 256; v++) {
        // Scaled about 128, so that a zero-volt sample keeps its level whatever the gain trim.
        int32_t level = (v * gain) / 250 + 128 - (128 * gain) / 250 + state.vertOffset;
        level = std::clamp<int32_t>(level, 0, 255);
        tracePlot.sampleToY[channel][v] = static_cast<uint8_t>(((255 - level) * screen.traceHeight) / 255);
    }
    if (state.holdFlags != 0 && state.acqState != ACQ_ACQUIRING) {
        // A held sweep takes its new position at once. It is plotted from the displayed window, the same
        // samples that the held trace shows.
        eraseTrace(TRACE_END, 0);
        plotTrace(sampleWindow(), TRACE_END, 0, 0);
    }
}

// Toggles one point: the point operation ignores the write mode, so the pixel is read and written back
// exclusive-or'ed, which the graphics layer does in one step.
static void togglePoint(int x, int y) {
    xorPixel(x, y, screen.traceColor);
}

// Draws (or, drawn again, removes) the join of two adjacent points. Points 3 or fewer rows apart stay
// unjoined; the segment stops one pixel short of both points so that no point is toggled twice. A position
// without a point has no join. Most adjacent points need none, so the test is inline in the loops.
static inline void togglePointJoin(int x1, int y1, int x2, int y2) {
    if (state.connectDots == 0 || y1 == NO_POINT || y2 == NO_POINT) return;
    if (y1 - y2 <= 3 && y2 - y1 <= 3) return;
    if (y1 > y2) drawLine(x1, y1 - 1, x2, y2 + 1);
    else drawLine(x1, y1 + 1, x2, y2 - 1);
}

static void beginTraceDrawing() {
    selectViewport(TraceArea);
    setColor(screen.traceColor);
    setWriteMode(XOR_PUT);
}

// The steps follow dspMode: 5 pixels per sample in "Sweep X5", 2 in "Sweep X2", 1 otherwise.
static void updateSteps() {
    const int16_t mode = state.dspMode;
    const int16_t step = mode < SWEEP_X5 ? 1 : mode == SWEEP_X5 ? 5 : static_cast<int16_t>(mode - 4);
    tracePlot.pointStep = tracePlot.eraseStep = step;
}

// Exclusive-or leaves the same picture in whatever order its pixels are toggled, so the points of a piece
// are toggled together and then joined.
int16_t plotTrace(const uint8_t* samples, int16_t count, int16_t start, int16_t channel) {
    assert(channel >= 0 && channel < TRACE_SLOTS);
    if (count == 0) return start;
    if (start >= TRACE_END || state.spectrumMode == 1) return static_cast<int16_t>(start + count);
    const int last = std::min(start + count, TRACE_END) - 1;
    const uint8_t* rows = tracePlot.sampleToY[channel];
    uint8_t* plotted = tracePlot.plottedY[channel];
    const int step = tracePlot.pointStep;
    beginTraceDrawing();

    for (int i = start; i <= last; i++) plotted[i] = rows[samples[i]];
    xorPoints(start * step, step, plotted + start, last - start + 1, screen.traceColor);
    // A piece that continues a trace joins on to the previous sample itself, not to the recorded row.
    if (start > 0) togglePointJoin((start - 1) * step, rows[samples[start - 1]], start * step, plotted[start]);
    for (int i = start + 1; i <= last; i++) togglePointJoin((i - 1) * step, plotted[i - 1], i * step, plotted[i]);
    return static_cast<int16_t>(last + 1);
}

void eraseTrace(int16_t count, int16_t channel) {
    assert(channel >= 0 && channel < TRACE_SLOTS);
    selectViewport(TraceArea);
    // A sweep longer than the area (the caller may pass its whole length) was plotted up to position 499.
    count = std::min<int16_t>(count, TRACE_END);
    if (count > 0 && state.spectrumMode != 1) {
        const uint8_t* plotted = tracePlot.plottedY[channel];
        const int step = tracePlot.eraseStep;
        beginTraceDrawing();
        // The last point lies beyond the right edge of the area with a wide step, where clipping leaves it.
        xorPoints(0, step, plotted, count, screen.traceColor);
        for (int i = 1; i < count; i++) togglePointJoin((i - 1) * step, plotted[i - 1], i * step, plotted[i]);
    }
    updateSteps();
}

void shiftTrace(int16_t count, int16_t shift, int16_t channel) {
    assert(channel >= 0 && channel < TRACE_SLOTS && shift >= 0);
    selectViewport(TraceArea);
    count = std::min<int16_t>(count, TRACE_END);
    if (count > 0 && state.spectrumMode != 1) {
        uint8_t* plotted = tracePlot.plottedY[channel];
        const int step = tracePlot.eraseStep;
        const int s = shift * step;
        // Sources beyond the recorded positions hold no point.
        auto source = [plotted](int k) { return k < TRACE_POSITIONS ? plotted[k] : NO_POINT; };
        beginTraceDrawing();
        for (int i = 1; i < count; i++) {
            const int x = (i - 1) * step;
            togglePoint(x, plotted[i - 1]);
            togglePointJoin(x, plotted[i - 1], x + step, plotted[i]);
            // The source lies ahead of the position written, so it still holds its old row.
            const uint8_t moved = source(i - 1 + s);
            if (i <= count - shift) {
                togglePoint(x, moved);
                if (i < count - shift) togglePointJoin(x, moved, x + step, source(i + s));
            }
            plotted[i - 1] = moved;
        }
        // The last old point; its entry keeps the old row, and the freed positions await new samples.
        togglePoint((count - 1) * step, plotted[count - 1]);
    }
    updateSteps();
}
