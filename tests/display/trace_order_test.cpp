// The trace toggles a piece's points together and joins them afterwards; exclusive-or makes the order
// immaterial, and these tests hold the picture to the point-by-point order of the trace's definition: each
// point read and written back, then its join, position after position.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/display_fixture.h"
#include "display/screen.h"
#include "display/trace.h"

namespace {

void definedToggle(int x, int y) { putPixel(x, y, getPixel(x, y) ^ screen.traceColor); }

void definedJoin(int x1, int y1, int x2, int y2) {
    if (state.connectDots == 0 || y1 == NO_POINT || y2 == NO_POINT || std::abs(y1 - y2) <= 3) return;
    if (y1 > y2) drawLine(x1, y1 - 1, x2, y2 + 1);
    else drawLine(x1, y1 + 1, x2, y2 - 1);
}

// Plots like plotTrace, in the defined order, and records the rows in rows[].
void definedPlot(const uint8_t* samples, int count, int start, int step, uint8_t* rows) {
    selectViewport(TraceArea);
    setColor(screen.traceColor);
    setWriteMode(XOR_PUT);
    int last = std::min(start + count, 500) - 1;
    int y = tracePlot.sampleToY[0][samples[start]];
    definedToggle(start * step, y);
    rows[start] = static_cast<uint8_t>(y);
    if (start > 0) definedJoin((start - 1) * step, tracePlot.sampleToY[0][samples[start - 1]], start * step, y);
    for (int i = start + 1; i <= last; i++) {
        y = tracePlot.sampleToY[0][samples[i]];
        definedToggle(i * step, y);
        rows[i] = static_cast<uint8_t>(y);
        definedJoin((i - 1) * step, rows[i - 1], i * step, y);
    }
}

void definedErase(int count, int step, const uint8_t* rows) {
    selectViewport(TraceArea);
    setColor(screen.traceColor);
    setWriteMode(XOR_PUT);
    for (int i = 1; i < count; i++) {
        definedToggle((i - 1) * step, rows[i - 1]);
        definedJoin((i - 1) * step, rows[i - 1], (i - 1) * step + step, rows[i]);
    }
    definedToggle((count - 1) * step, rows[count - 1]);
}

struct PieceCase {
    int16_t dspMode;    // sets the step: 1, 5 or 2 pixels
    int16_t connectDots;
    int start, count;
};

class TraceOrderTest : public DisplayTest {};

TEST_F(TraceOrderTest, PiecesAndErasesLeaveThePictureOfTheDefinedOrder) {
    const PieceCase cases[] = {
        {SWEEP_X1, 1, 0, 500}, {SWEEP_X1, 1, 0, 1}, {SWEEP_X1, 0, 0, 500}, {SWEEP_X1, 1, 137, 90}, {SWEEP_X1, 1, 480, 50},
        {SWEEP_X5, 1, 0, 500}, {SWEEP_X5, 1, 40, 30}, {SWEEP_X2, 1, 0, 500}, {SWEEP_X2, 0, 250, 250}, {SWEEP_X2, 1, 499, 1},
    };
    std::mt19937 random(500);
    std::uniform_int_distribution<int> anyValue(0, 255);
    std::vector<uint8_t> samples(600);
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.dspMode << " join " << c.connectDots << " piece " << c.start
                                        << "+" << c.count);
        // A noisy sweep with steep and flat stretches, on a graticule drawn afresh.
        for (size_t i = 0; i < samples.size(); i++)
            samples[i] = static_cast<uint8_t>((i / 60) % 2 ? anyValue(random) : 120 + (i % 7));
        state.connectDots = c.connectDots;
        state.dspMode = c.dspMode;
        drawGraticule();
        eraseTrace(0, 0);   // takes the step of the mode
        int step = tracePlot.pointStep;
        std::vector<uint8_t> rows(TRACE_POSITIONS, NO_POINT);

        // Toggled twice, the defined plot leaves the screen as it found it.
        std::vector<uint8_t> before = screenPixels();
        definedPlot(samples.data(), c.count, c.start, step, rows.data());
        std::vector<uint8_t> expected = screenPixels();
        definedPlot(samples.data(), c.count, c.start, step, rows.data());
        ASSERT_EQ(screenPixels(), before);
        EXPECT_EQ(plotTrace(samples.data(), static_cast<int16_t>(c.count), static_cast<int16_t>(c.start), 0),
                  std::min(c.start + c.count, 500));
        ASSERT_EQ(screenPixels(), expected);
        for (int i = 0; i < TRACE_POSITIONS; i++) ASSERT_EQ(tracePlot.plottedY[0][i], rows[i]) << "position " << i;

        // Erased over the whole area, unplotted positions included.
        definedErase(500, step, rows.data());
        expected = screenPixels();
        definedErase(500, step, rows.data());
        eraseTrace(500, 0);
        ASSERT_EQ(screenPixels(), expected);
    }
}

}  // namespace
