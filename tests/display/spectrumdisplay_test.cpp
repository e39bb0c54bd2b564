// The spectrum view: the adaptive scale, the curve and its erasure by exclusive-or, the labels and the cursor
// lines put back after a rescale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/spectrum.h"
#include "display/cursors.h"
#include "display/spectrumdisplay.h"
#include "display_fixture.h"
#include "support/picture.h"
#include "support/run_program.h"

namespace {

class SpectrumDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        state.spectrumMode = 1;
        initCursorGeometry();
        for (CursorLine& line : cursors.lines) line.pos = -1;
        selectViewport(TraceArea);
        clearViewport();
        state.spectrumFrameDirty = 1;
    }

    // A spectrum falling evenly from peakDb at bin 0 to peakDb - spread at bin 126; bin 127 at the bottom too.
    void setFalling(float peakDb, float spread) {
        for (int j = 0; j < SPECTRUM_BINS; j++) spectrumData.values[j] = peakDb - spread * std::min(j, 126) / 126.0f;
    }

    void setFlat(float level) {
        for (int j = 0; j < SPECTRUM_BINS; j++) spectrumData.values[j] = level;
    }

    // Draws, and tells whether the scale was rebuilt (it sets redrawFlags to 1).
    bool draw() {
        state.redrawFlags = 0;
        drawSpectrum();
        return state.redrawFlags == REDRAW_VERTICAL;
    }

    // The pixels of a rectangle of the trace area, row by row.
    static std::vector<uint8_t> areaPixels(int left, int top, int right, int bottom) {
        std::vector<uint8_t> out;
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right; x++) out.push_back(static_cast<uint8_t>(areaPixel(TraceArea, x, y)));
        return out;
    }

    // What the given texts look like at their places on an otherwise empty trace area.
    struct Label {
        int16_t x, y;
        const char* text;
    };
    static std::vector<uint8_t> referenceLabels(const std::vector<Label>& labels, int left, int top, int right, int bottom) {
        selectViewport(TraceArea);
        clearViewport();
        selectTextStyle(screen.traceColor, 1);
        for (const Label& l : labels) drawTextAt(l.x, l.y, l.text);
        return areaPixels(left, top, right, bottom);
    }

    static int16_t letterHeight() {
        selectTextStyle(screen.traceColor, 1);
        return static_cast<int16_t>(textHeight("W"));
    }
};

TEST_F(SpectrumDisplayTest, LayoutOfTheStandardTraceArea) {
    EXPECT_EQ(spectrumPlot.viewport, TraceArea);
    EXPECT_EQ(spectrumPlot.plotHeight, 214);
    EXPECT_EQ(spectrumPlot.labelBaseline, 240 - letterHeight() - 6);
    EXPECT_EQ(spectrumPlot.rows[0], NO_CURVE_ROW);
}

// The scale grows at once and shrinks only after ten spectra that need less; a spread inside the band of the
// current scale pauses the countdown.
TEST_F(SpectrumDisplayTest, ScaleFollowsTheSpreadInStepsOf10Db) {
    const struct {
        float spread;
        int repeat;
        bool rescales;      // on the last of the repeats
        float span;
        int16_t hold;
    } steps[] = {
        {47.5f, 1, true, 50, 10},   // 47 dB: a 50 dB scale
        {45.0f, 1, false, 50, 10},  {40.0f, 1, false, 50, 10}, {49.9f, 1, false, 50, 10},
        {30.0f, 9, false, 50, 1},   // below 40: counts down
        {44.0f, 1, false, 50, 1},   // back in the band: the countdown pauses
        {30.0f, 1, true, 40, 10},   // the tenth spectrum below 40 rescales
        {50.0f, 1, true, 60, 10},   // a spread at or above the scale rescales at once
        {65.2f, 1, true, 70, 10},
        {0.0f, 9, false, 70, 1},    {0.0f, 1, true, 10, 10},
    };
    for (size_t s = 0; s < std::size(steps); s++) {
        for (int r = 0; r < steps[s].repeat; r++) {
            setFalling(-3.0f, steps[s].spread);
            bool rescaled = draw();
            if (r + 1 < steps[s].repeat) continue;
            EXPECT_EQ(rescaled, steps[s].rescales) << "step " << s;
            EXPECT_EQ(spectrumPlot.scaleSpanDb, steps[s].span) << "step " << s;
            EXPECT_EQ(spectrumPlot.scaleLabelDb, int16_t(steps[s].span)) << "step " << s;
            EXPECT_EQ(spectrumPlot.scaleHold, steps[s].hold) << "step " << s;
        }
    }
}

TEST_F(SpectrumDisplayTest, ClearedAreaRestartsTheScale) {
    setFalling(0.0f, 35.0f);
    EXPECT_TRUE(draw());
    EXPECT_FALSE(draw());
    state.spectrumFrameDirty = 1;
    EXPECT_TRUE(draw());
    EXPECT_EQ(state.spectrumFrameDirty, 0);
    EXPECT_EQ(spectrumPlot.scaleSpanDb, 40.0f);
}

TEST_F(SpectrumDisplayTest, StrongestOnTopAndTheSpanBelowOnTheBottomRow) {
    setFalling(12.0f, 40.0f);   // a 50 dB scale: the weakest point lies 4/5 of the way down
    draw();
    EXPECT_EQ(spectrumPlot.maxBin, 0);
    EXPECT_EQ(spectrumPlot.minBin, 126);
    const struct {
        int bin;
        int row;
    } cases[] = {{0, 0}, {63, 85}, {126, 171}};
    for (const auto& c : cases) {
        EXPECT_EQ(spectrumPlot.rows[c.bin], c.row) << "bin " << c.bin;
    }
    // The first and the last point end a single line each; the points between are shared by two lines.
    EXPECT_EQ(areaPixel(TraceArea, 90, 0), screen.traceColor);
    EXPECT_EQ(areaPixel(TraceArea, 468, 171), screen.traceColor);
}

TEST_F(SpectrumDisplayTest, FlatSpectrumLiesOnRowZeroWithATenDbScale) {
    setFlat(-20.0f);
    spectrumData.values[127] = -67.0f;   // takes part in the scale but is not drawn
    draw();
    EXPECT_EQ(spectrumPlot.minBin, 127);
    EXPECT_EQ(spectrumPlot.scaleSpanDb, 50.0f);
    setFlat(-20.0f);
    state.spectrumFrameDirty = 1;
    draw();
    EXPECT_EQ(spectrumPlot.minBin, 0);   // ties keep the first entry
    EXPECT_EQ(spectrumPlot.maxBin, 0);
    EXPECT_EQ(spectrumPlot.scaleSpanDb, 10.0f);
    for (int x = 90; x <= 468; x++) {
        for (int y = 1; y < spectrumPlot.plotHeight - 2; y++) ASSERT_EQ(areaPixel(TraceArea, x, y), 0) << x << ", " << y;
    }
    EXPECT_EQ(areaPixel(TraceArea, 100, 0), screen.traceColor);
}

// A curve drawn over the previous one takes it away: the picture is that of the new curve alone.
TEST_F(SpectrumDisplayTest, NewCurveReplacesTheOldOne) {
    setFalling(0.0f, 44.0f);
    draw();
    for (int j = 0; j < SPECTRUM_BINS; j++) spectrumData.values[j] = -22.0f + 21.0f * std::sin(j / 7.0f);
    ASSERT_FALSE(draw());
    std::vector<uint8_t> replaced = screenPixels();
    state.spectrumFrameDirty = 1;
    ASSERT_TRUE(draw());
    EXPECT_EQ(screenPixels(), replaced);
}

TEST_F(SpectrumDisplayTest, LevelLabelsShowTheScale) {
    setFalling(0.0f, 47.0f);
    draw();
    int16_t h = letterHeight();
    std::vector<uint8_t> shown = areaPixels(0, 0, 60, spectrumPlot.plotHeight);
    std::vector<uint8_t> expected =
        referenceLabels({{5, 0, "0dB"}, {5, int16_t(spectrumPlot.labelBaseline - h / 2), "- 50"}, {5, int16_t((spectrumPlot.labelBaseline - h) / 2), "- 25"}},
                        0, 0, 60, spectrumPlot.plotHeight);
    EXPECT_EQ(shown, expected);
}

TEST_F(SpectrumDisplayTest, SpanLabelIsHalfTheSampleRate) {
    const struct {
        int16_t timeScale;
        const char* label;
    } cases[] = {{17, "100000"}, {15, "25000"}, {9, "  250"}};
    for (const auto& c : cases) {
        state.timeScale = c.timeScale;
        state.dspMode = DSP_X2;   // the divisor of the DSP modes does not change the span
        state.timeDivisor = 2;
        setFlat(0.0f);
        state.spectrumFrameDirty = 1;
        draw();
        int16_t labelTop = static_cast<int16_t>(spectrumPlot.labelBaseline + 1);
        // Compared below the frequency axis and its ticks, which the labels may reach into.
        int top = std::max(labelTop, static_cast<int16_t>(spectrumPlot.plotHeight + 4));
        int bottom = regions.viewports[TraceArea].bottom - regions.viewports[TraceArea].top;
        std::vector<uint8_t> shown = areaPixels(60, top, 500, bottom);
        std::vector<uint8_t> expected = referenceLabels({{70, labelTop, "D.C."}, {421, labelTop, c.label}}, 60, top, 500, bottom);
        EXPECT_EQ(shown, expected) << c.label;
    }
}

TEST_F(SpectrumDisplayTest, AxesAndTicksCrossByExclusiveOr) {
    setFalling(0.0f, 20.0f);
    draw();
    int axisY = spectrumPlot.plotHeight + 1;
    EXPECT_EQ(areaPixel(TraceArea, 200, axisY), screen.traceColor);      // frequency axis
    EXPECT_EQ(areaPixel(TraceArea, 89, 100), screen.traceColor);         // level axis
    EXPECT_EQ(areaPixel(TraceArea, 165, axisY), 0);               // a tick crossing the axis clears it
    EXPECT_EQ(areaPixel(TraceArea, 165, axisY + 2), screen.traceColor);  // and shows below it
    EXPECT_EQ(areaPixel(TraceArea, 87, 1 + spectrumPlot.plotHeight / 4), screen.traceColor);   // level tick
    EXPECT_EQ(areaPixel(TraceArea, 472, axisY), 0);
}

TEST_F(SpectrumDisplayTest, CursorLinesComeBackAfterARescaleOnly) {
    cursors.lines[4].pos = 120;   // the first decibel line
    setFlat(-10.0f);
    ASSERT_TRUE(draw());
    EXPECT_EQ(areaPixel(TraceArea, 300, 120), screen.traceColor);
    EXPECT_EQ(spectrumPlot.cursorsNeedRedraw, 0);
    ASSERT_FALSE(draw());
    EXPECT_EQ(areaPixel(TraceArea, 300, 120), screen.traceColor);
}

// Spectra read back from a log may hold anything; the display must stay able to take its curve away.
TEST_F(SpectrumDisplayTest, HostileValuesStayOnTheScreen) {
    setFlat(-50.0f);
    spectrumData.values[10] = 1e30f;
    spectrumData.values[20] = NAN;
    spectrumData.values[30] = -1e30f;
    draw();
    for (int i = 0; i < SPECTRUM_POINTS; i++) EXPECT_LT(spectrumPlot.rows[i], NO_CURVE_ROW) << i;
    setFlat(-50.0f);
    state.spectrumFrameDirty = 1;
    draw();
    EXPECT_EQ(spectrumPlot.scaleSpanDb, 10.0f);
}

// --- The whole program ------------------------------------------------------------------------------------

// The demonstration's 5.1 Hz sine at 100 ms per division (500 samples per second) falls on bin 2.6: F shows its
// spectrum with the peak on the top line there, over the axes of the view.
TEST(SpectrumRun, KeyFShowsTheSpectrumOfTheLiveSignal) {
    std::string dir = makeTempDir();
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=1<wait 1500>F<wait 6000><shot spectrum.png><Esc>"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    Picture shot = readPicture(dir + "/spectrum.png");
    ASSERT_EQ(shot.width, 640);
    const int left = 69, top = 233;   // the trace area of the 640 x 480 screen
    auto at = [&](int x, int y) { return shot.at(left + x, top + y) == 0xFFFFFF; };

    int axis = 0;
    for (int x = 89; x <= 471; x++) axis += at(x, 215);
    EXPECT_GE(axis, 471 - 89 + 1 - 6) << "frequency axis, less the crossings of its six ticks";
    // The level axis, but where the level ticks (every 53 rows from row 1) and the first frequency tick cross it.
    for (int y = 2; y < 213; y++) ASSERT_TRUE(at(89, y) || y % 53 == 1) << "level axis at row " << y;

    int peakRow0 = 0, elsewhereRow0 = 0;
    for (int x = 90; x <= 468; x++) (x <= 90 + 3 * 5 ? peakRow0 : elsewhereRow0) += at(x, 0);
    EXPECT_GT(peakRow0, 0) << "the strongest bin, 2 or 3, on the top line";
    EXPECT_EQ(elsewhereRow0, 0);
    for (int x = 120; x <= 460; x += 10) {
        bool curve = false;
        for (int y = 1; y < 214; y++) curve = curve || at(x, y);
        EXPECT_TRUE(curve) << "the curve passes column " << x;
    }
}

}  // namespace
