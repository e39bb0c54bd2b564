// Trace plotting: the sample-to-row table, plotting and erasing by exclusive-or, joins, sweep-mode steps,
// shifting for the roll display and the replot of a held trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "display/trace.h"
#include "display_fixture.h"

namespace {

// The furthest sample named by a test here is 599, the end of a 500-sample window that starts at
// sample 100, so 1200 leaves ample room behind each plot.
constexpr int BUFFER = 1200;

// The 640x480 screen of model variant 0 with its graticule, a sample buffer and the unity-gain row table.
class TraceTest : public ::testing::Test {
protected:
    // Samples of 128 give a flat trace on row 119 until a test calls fillSine or sets its own
    // values.
    void SetUp() override {
        openDisplay("vga", MODEL_I);
        samples.assign(BUFFER, 128);
        // A raw pointer into the vector, taken after assign has sized it. Resizing samples later
        // in a test would leave it dangling.
        state.sampleBufferPtr = samples.data();
        buildSampleToY(0);
        redrawGraticule();
    }
    // The graticule as every redraw after start-up draws it, by exclusive-or and with its ticks in the grid
    // colour, so that pictures taken on different redraws compare.
    static void redrawGraticule() {
        setColor(screen.gridColor);
        drawGraticule();
    }
    void TearDown() override { closeGraphics(); }

    void fillSine() {
        // The values stay within 18 to 238, so the cast never wraps. Near the centre the sine
        // climbs about 12 values per position, enough to need joins, while around the crests
        // neighbouring points are too close for them.
        for (int i = 0; i < BUFFER; i++) samples[i] = static_cast<uint8_t>(128 + 110 * std::sin(i / 9.0));
    }
    // A sample value whose row is `row` on the current table.
    int sampleForRow(int row) const {
        // Searches the table backwards. 256 values share 241 rows, so two neighbouring values can
        // have the same row and the lower one is returned.
        for (int v = 0; v < 256; v++)
            if (tracePlot.sampleToY[0][v] == row) return v;
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded and the test runs on with sample 0.
        ADD_FAILURE() << "no sample on row " << row;
        return 0;
    }

    std::vector<uint8_t> samples;
};

TEST_F(TraceTest, SampleToRowMapsFullScaleOntoTheAreaAndPinsWhatLiesBeyond) {
    const struct {
        // The offset acts like an addition to the sample: 64 with offset 64 lands on row 119 just
        // as 128 does with none. 128 + 200 lies past 255 and is pinned to row 0, 128 - 200 lies
        // below 0 and is pinned to row 240.
        int16_t gain, offset;
        int sample, row;
    } cases[] = {
        {250, 0, 255, 0},   {250, 0, 0, 240},    {250, 0, 128, 119},
        {309, 0, 128, 119},                      // the gain trim turns about 128
        {309, 0, 255, 0},   {309, 0, 0, 240},    // beyond full scale: pinned
        {250, 200, 128, 0}, {250, -200, 128, 240}, {250, 64, 64, 119},
    };
    for (const auto& c : cases) {
        state.gainCal = c.gain;
        state.vertOffset = c.offset;
        // Gain and offset reach the rows only through the table, so it is rebuilt for each case.
        buildSampleToY(0);
        EXPECT_EQ(tracePlot.sampleToY[0][c.sample], c.row) << "gain " << c.gain << " offset " << c.offset << " sample " << c.sample;
    }
}

TEST_F(TraceTest, PlotOfNothingOrBeyondTheAreaDrawsNothing) {
    const std::vector<uint8_t> before = screenPixels();
    // The result is start plus count even when nothing is drawn: 7 + 0, 500 + 3 and, in spectrum
    // mode, 20 + 50.
    EXPECT_EQ(plotTrace(samples.data(), 0, 7, 0), 7);
    EXPECT_EQ(plotTrace(samples.data(), 3, 500, 0), 503);
    state.spectrumMode = 1;
    EXPECT_EQ(plotTrace(samples.data(), 50, 20, 0), 70);
    EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
}

TEST_F(TraceTest, PlotStopsAtTheLastPosition) {
    const std::vector<uint8_t> before = screenPixels();
    // A piece that begins inside the area and runs over its end is cut: 480 + 50 returns 500, not
    // 530, and draws positions 480 to 499.
    EXPECT_EQ(plotTrace(samples.data(), 50, 480, 0), 500);
    const std::vector<ScreenPoint> changed = changedPixels(before, screenPixels());
    ASSERT_EQ(changed.size(), 20u);
    for (size_t k = 0; k < changed.size(); k++) {
        // Changed pixels come in screen coordinates, so the viewport's corner is subtracted to get
        // trace positions.
        EXPECT_EQ(changed[k].x - regions.viewports[TraceArea].left, 480 + static_cast<int>(k));
        EXPECT_EQ(changed[k].y - regions.viewports[TraceArea].top, 119);
    }
    EXPECT_EQ(tracePlot.plottedY[0][499], 119);
    EXPECT_EQ(tracePlot.plottedY[0][479], NO_POINT);
}

TEST_F(TraceTest, AFlatTraceTogglesOnePixelPerPositionAndErasingTakesItAway) {
    const std::vector<uint8_t> graticule = screenPixels();
    EXPECT_EQ(plotTrace(samples.data(), 500, 0, 0), 500);
    const std::vector<ScreenPoint> changed = changedPixels(graticule, screenPixels());
    ASSERT_EQ(changed.size(), 500u);
    for (const ScreenPoint& p : changed) ASSERT_EQ(p.y - regions.viewports[TraceArea].top, 119);
    // The centre line lies under the trace: exclusive-or shows both.
    EXPECT_EQ(areaPixel(TraceArea, 10, 119), screen.gridColor ^ screen.traceColor);
    eraseTrace(500, 0);
    EXPECT_TRUE(changedPixels(graticule, screenPixels()).empty());
}

TEST_F(TraceTest, ErasingTwiceDrawsTheTraceAgain) {
    fillSine();
    const std::vector<uint8_t> graticule = screenPixels();
    plotTrace(samples.data(), 500, 0, 0);
    const std::vector<uint8_t> traced = screenPixels();
    // Without this check, a plot that drew nothing would pass the rest of the test.
    ASSERT_FALSE(changedPixels(graticule, traced).empty());
    for (const ScreenPoint& p : changedPixels(graticule, traced)) ASSERT_TRUE(insideViewport(TraceArea, p));
    eraseTrace(500, 0);
    EXPECT_TRUE(changedPixels(graticule, screenPixels()).empty());
    // Erasing keeps the stored rows and merely toggles their pixels, so a second call puts the
    // trace back.
    eraseTrace(500, 0);
    EXPECT_TRUE(changedPixels(traced, screenPixels()).empty());
}

TEST_F(TraceTest, PointsJoinOnlyBeyondThreeRowsAndTheJoinSparesBothPoints) {
    const struct {
        // A joined pair changes its two points and the |gap| - 1 pixels between them: 2 + 9 = 11
        // for a gap of 10, 2 + 5 = 7 for -6.
        int gap;
        int16_t connect;
        size_t changed;
    } cases[] = {
        {3, 1, 2},      // close points stay single
        {4, 1, 5},      // two points and the three pixels between them
        {10, 1, 11},
        {4, 0, 2},      // joining switched off
        {-6, 1, 7},     // falling as well as rising
    };
    const int top = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap) + " connect " + std::to_string(c.connect));
        redrawGraticule();
        state.connectDots = c.connect;
        // The upper point is on row 50 in both directions: gap 4 gives rows 50 and 54, gap -6
        // gives rows 56 and 50.
        const int y0 = c.gap > 0 ? top : top - c.gap, y1 = y0 + c.gap;
        samples[0] = static_cast<uint8_t>(sampleForRow(y0));
        samples[1] = static_cast<uint8_t>(sampleForRow(y1));
        const std::vector<uint8_t> before = screenPixels();
        plotTrace(samples.data(), 2, 0, 0);
        const std::vector<ScreenPoint> changed = changedPixels(before, screenPixels());
        EXPECT_EQ(changed.size(), c.changed);
        for (const ScreenPoint& p : changed) {
            const int x = p.x - regions.viewports[TraceArea].left, y = p.y - regions.viewports[TraceArea].top;
            // The join runs from column 0 to column 1, and the test leaves open where it changes
            // over.
            EXPECT_TRUE(x == 0 || x == 1) << x;
            EXPECT_GE(y, std::min(y0, y1));
            EXPECT_LE(y, std::max(y0, y1));
        }
        // Each point toggled exactly once.
        EXPECT_EQ(areaPixel(TraceArea, 0, y0), screen.traceColor);
        // The plain trace colour is expected because the graticule has no pixel here. A join that
        // also covered the point would toggle it back to the background.
        EXPECT_EQ(areaPixel(TraceArea, 1, y1), screen.traceColor);
        eraseTrace(2, 0);
        EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
    }
}

TEST_F(TraceTest, ExpandedSweepsSpreadTheirPoints) {
    const struct {
        // Step times count is 500 in each case, so the points span the area. DSP_X16 keeps a step
        // of 1.
        int16_t dspMode, step, count;
    } cases[] = {{SWEEP_X5, 5, 100}, {SWEEP_X2, 2, 250}, {DSP_X16, 1, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE("dspMode " + std::to_string(c.dspMode));
        redrawGraticule();
        state.dspMode = c.dspMode;
        eraseTrace(500, 0);     // a new mode takes effect at the next erase
        EXPECT_EQ(tracePlot.pointStep, c.step);
        // A trace can be toggled away only with the step it was drawn with, so both steps must
        // agree before the plot.
        EXPECT_EQ(tracePlot.eraseStep, c.step);
        const std::vector<uint8_t> before = screenPixels();
        plotTrace(samples.data(), c.count, 0, 0);
        const std::vector<ScreenPoint> changed = changedPixels(before, screenPixels());
        ASSERT_EQ(changed.size(), static_cast<size_t>(c.count));
        for (size_t k = 0; k < changed.size(); k++)
            EXPECT_EQ(changed[k].x - regions.viewports[TraceArea].left, static_cast<int>(k) * c.step);
        // Asks for 500 positions although the expanded sweeps plotted fewer; the positions without
        // a point must leave no mark.
        eraseTrace(500, 0);
        EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
    }
}

TEST_F(TraceTest, PlottingInPiecesDrawsTheSameTraceAsAtOnce) {
    fillSine();
    plotTrace(samples.data(), 500, 0, 0);
    const std::vector<uint8_t> whole = screenPixels();
    redrawGraticule();
    int16_t next = 0;
    // The pieces add up to 500. The sample pointer stays at the start of the buffer because
    // plotTrace indexes it by position, and each result is the start of the next piece.
    for (int16_t piece : {1, 37, 120, 2, 340}) next = plotTrace(samples.data(), piece, next, 0);
    EXPECT_EQ(next, 500);
    EXPECT_TRUE(changedPixels(whole, screenPixels()).empty());
}

TEST_F(TraceTest, ShiftMovesTheTraceLeftAndFreesTheEnd) {
    fillSine();
    plotTrace(samples.data(), 500, 0, 0);
    shiftTrace(500, 10, 0);
    // Position 490 takes samples[10 + 490], the sample after the last one shown, so the picture
    // becomes that of a window starting at sample 10.
    plotTrace(samples.data() + 10, 10, 490, 0);
    const std::vector<uint8_t> shifted = screenPixels();
    // Copied now because the plot below overwrites plottedY.
    const std::vector<uint8_t> rows(tracePlot.plottedY[0], tracePlot.plottedY[0] + 500);

    redrawGraticule();
    plotTrace(samples.data() + 10, 500, 0, 0);
    EXPECT_TRUE(changedPixels(shifted, screenPixels()).empty());
    EXPECT_EQ(rows, std::vector<uint8_t>(tracePlot.plottedY[0], tracePlot.plottedY[0] + 500));
}

TEST_F(TraceTest, ShiftOfAPartlyDrawnTraceLeavesNoStrayJoins) {
    // As when a roll capture first fills past the area: positions 490..499 hold no point yet.
    fillSine();
    plotTrace(samples.data(), 490, 0, 0);
    // The 490 points move to positions 0 to 469 and the ten empty positions move with them. The
    // next plot must therefore start at 470, with sample 490.
    shiftTrace(500, 20, 0);
    plotTrace(samples.data() + 20, 20, 470, 0);
    const std::vector<uint8_t> shifted = screenPixels();

    redrawGraticule();
    plotTrace(samples.data() + 20, 490, 0, 0);
    EXPECT_TRUE(changedPixels(shifted, screenPixels()).empty());
}

TEST_F(TraceTest, EraseAfterTheGraticuleChangesNothing) {
    redrawGraticule();
    const std::vector<uint8_t> before = screenPixels();
    eraseTrace(500, 0);
    shiftTrace(500, 5, 0);
    EXPECT_TRUE(changedPixels(before, screenPixels()).empty());
}

TEST_F(TraceTest, ANewVerticalPositionReplotsAHeldTraceAtOnce) {
    fillSine();
    // 100 samples are not a whole number of sine periods, so a replot from the start of the buffer
    // would give a different picture.
    state.windowStart = 100;
    const uint8_t* window = samples.data() + state.windowStart;
    const struct {
        // A replot takes a set holdFlags and an acqState other than 0; the last two cases each
        // lack one of these.
        int16_t holdFlags, acqState;
        bool replotted;
    } cases[] = {{1, -1, true}, {1, 2, true}, {0, -1, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("holdFlags " + std::to_string(c.holdFlags) + " acqState " + std::to_string(c.acqState));
        state.vertOffset = 0;
        buildSampleToY(0);
        redrawGraticule();
        plotTrace(window, 500, 0, 0);
        const std::vector<uint8_t> before = screenPixels();
        state.holdFlags = c.holdFlags;
        state.acqState = c.acqState;
        state.vertOffset = 30;
        // The hold state must be in place before this call, since rebuilding the table is what
        // sets off the replot.
        buildSampleToY(0);
        const std::vector<uint8_t> after = screenPixels();

        // Cleared so that neither the fresh plot nor the table rebuild of the next pass meets a
        // held trace.
        state.holdFlags = 0;
        redrawGraticule();
        plotTrace(window, 500, 0, 0);   // the trace at its new position, drawn afresh
        EXPECT_EQ(changedPixels(after, screenPixels()).empty(), c.replotted);
        // Without a replot the screen keeps the old picture although the table has already
        // changed.
        EXPECT_EQ(changedPixels(before, after).empty(), !c.replotted);
    }
}

}  // namespace
