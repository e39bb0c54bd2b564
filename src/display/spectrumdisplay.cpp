// The spectrum view: the decibel curve over the trace area with its adaptive 10 dB scale, axes, ticks and
// labels; the curve is drawn and removed by exclusive-or.
#include "display/spectrumdisplay.h"

#include <cmath>
#include <cstdio>

#include "analysis/spectrum.h"
#include "display/cursors.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "state/state.h"

SpectrumPlot spectrumPlot;

namespace {

constexpr uint8_t LABEL_STYLE = 1;
constexpr int16_t SCALE_STEP_DB = 10;
constexpr int16_t AXIS_LEFT_X = 89;
constexpr int16_t AXIS_RIGHT_X = 471;
constexpr int16_t FREQUENCY_TICKS[] = {89, 165, 241, 317, 393, 469};
constexpr int16_t LEVEL_TICK_LEFT_X = 86;
constexpr int16_t LABEL_X = 5;
constexpr int16_t DC_LABEL_X = 70;
constexpr int16_t SPAN_LABEL_X = 421;
constexpr int32_t HALF_RATE_NUMERATOR = 25000000;   // 50 samples per division: fs / 2 = 25000000 / (us/div)
// Spectrum records from a log may hold any values; the spread is kept within what the labels can carry.
constexpr float MAX_SPREAD_DB = 32000.0f;

// x of the point before point i, where the line to point i starts.
int16_t lineStartX(int16_t i) { return static_cast<int16_t>(SPECTRUM_LEFT_X - SPECTRUM_POINT_STEP + SPECTRUM_POINT_STEP * i); }
int16_t pointX(int16_t i) { return static_cast<int16_t>(SPECTRUM_LEFT_X + SPECTRUM_POINT_STEP * i); }

// The curve of the rows in spectrumPlot.rows, drawn with the write mode in force (exclusive-or).
void drawCurve() {
    const uint8_t* rows = spectrumPlot.rows;
    for (int16_t i = 1; i < SPECTRUM_POINTS; i++) drawLine(lineStartX(i), rows[i - 1], pointX(i), rows[i]);
}

// The row of a value below the strongest one, truncated and made positive. A value that is not a number or
// lies beyond the screen (a spectrum read back from a log can hold anything) is held at row 254, so that no
// drawn curve can look like the mark of an empty screen.
uint8_t rowOf(float value) {
    const SpectrumPlot& p = spectrumPlot;
    double row = std::fabs(std::trunc(p.plotHeight * (value - spectrumData.values[p.maxBin]) / (p.scaleSpanDb + 1e-12)));
    if (!(row <= NO_CURVE_ROW - 1)) return NO_CURVE_ROW - 1;
    return static_cast<uint8_t>(row);
}

void findExtremeBins() {
    spectrumPlot.minBin = 0;
    spectrumPlot.maxBin = 0;
    for (int16_t i = 1; i < SPECTRUM_BINS; i++) {
        if (spectrumData.values[spectrumPlot.minBin] > spectrumData.values[i]) spectrumPlot.minBin = i;
        if (spectrumData.values[spectrumPlot.maxBin] < spectrumData.values[i]) spectrumPlot.maxBin = i;
    }
}

int16_t spreadDb() {
    float spread = std::trunc(spectrumData.values[spectrumPlot.maxBin] - spectrumData.values[spectrumPlot.minBin]);
    if (!(spread >= 0.0f)) return 0;
    if (spread > MAX_SPREAD_DB) return static_cast<int16_t>(MAX_SPREAD_DB);
    return static_cast<int16_t>(spread);
}

// Axes, ticks and labels on a cleared area. The labels are drawn in copy mode and the lines after them with
// exclusive-or, so a tick that crosses an axis leaves the crossing pixel clear.
void drawScale() {
    char label[12];
    setWriteMode(COPY_PUT);
    selectTextStyle(screen.traceColor, LABEL_STYLE);
    int16_t h = static_cast<int16_t>(textHeight("W"));
    drawTextAt(LABEL_X, 0, "0dB");
    std::snprintf(label, sizeof label, "-%3d", spectrumPlot.scaleLabelDb);
    drawTextAt(LABEL_X, static_cast<int16_t>(spectrumPlot.labelBaseline - h / 2), label);
    std::snprintf(label, sizeof label, "-%3d", spectrumPlot.scaleLabelDb / 2);
    drawTextAt(LABEL_X, static_cast<int16_t>((spectrumPlot.labelBaseline - h) / 2), label);
    drawLine(AXIS_LEFT_X, spectrumPlot.plotHeight + 1, AXIS_RIGHT_X, spectrumPlot.plotHeight + 1);
    drawLine(AXIS_LEFT_X, 1, AXIS_LEFT_X, spectrumPlot.plotHeight + 1);
    drawTextAt(DC_LABEL_X, static_cast<int16_t>(spectrumPlot.labelBaseline + 1), "D.C.");
    // Half the sample rate from the time per division alone: the DSP divisor does not apply to a spectrum.
    std::snprintf(label, sizeof label, "%5ld", static_cast<long>(HALF_RATE_NUMERATOR / timePerDivision[state.timeScale]));
    drawTextAt(SPAN_LABEL_X, static_cast<int16_t>(spectrumPlot.labelBaseline + 1), label);
    for (int16_t x : FREQUENCY_TICKS) drawLine(x, spectrumPlot.plotHeight - 1, x, spectrumPlot.plotHeight + 3);
    int16_t tickStep = static_cast<int16_t>(spectrumPlot.plotHeight / 4);
    for (int16_t y = 1; y < spectrumPlot.plotHeight + 1; y = static_cast<int16_t>(y + (tickStep > 0 ? tickStep : 1))) {
        drawLine(LEVEL_TICK_LEFT_X, y, AXIS_LEFT_X, y);
    }
}

// The scale grows at once to the 10 dB step above the spread and shrinks only after SCALE_HOLD_SPECTRA
// spectra in a row have needed less; a spread within the current band pauses the countdown.
void adaptScale() {
    if (state.spectrumFrameDirty) {
        spectrumPlot.cursorsNeedRedraw = 1;
        state.spectrumFrameDirty = 0;
        spectrumPlot.rows[0] = NO_CURVE_ROW;
        spectrumPlot.scaleSpanDb = 0.0f;
        spectrumPlot.scaleLabelDb = 0;
        spectrumPlot.scaleUpperDb = 0;
        spectrumPlot.scaleLowerDb = 0;
        spectrumPlot.scaleHold = 0;
    }
    findExtremeBins();
    int16_t spread = spreadDb();
    int16_t low = static_cast<int16_t>((spread / SCALE_STEP_DB) * SCALE_STEP_DB);
    int16_t high = static_cast<int16_t>(low + SCALE_STEP_DB);
    if (spread < spectrumPlot.scaleLowerDb && spectrumPlot.scaleHold > 0) spectrumPlot.scaleHold--;
    if (spectrumPlot.scaleHold != 0 && spread < spectrumPlot.scaleUpperDb) return;

    spectrumPlot.scaleSpanDb = high;
    spectrumPlot.scaleLabelDb = high;
    spectrumPlot.scaleLowerDb = low;
    spectrumPlot.scaleUpperDb = high;
    clearViewport();
    spectrumPlot.scaleHold = SCALE_HOLD_SPECTRA;
    spectrumPlot.cursorsNeedRedraw = 1;
    // The cursor readouts depend on the scale: the redraw service recomputes them.
    state.redrawFlags = REDRAW_VERTICAL;
    drawScale();
}

}  // namespace

void setupSpectrumLayout() {
    selectTextStyle(screen.traceColor, LABEL_STYLE);
    const Viewport& area = regions.viewports[TraceArea];
    int16_t height = static_cast<int16_t>(area.bottom - area.top);
    spectrumPlot.plotHeight = static_cast<int16_t>(height - 26);
    spectrumPlot.labelBaseline = static_cast<int16_t>(height - textHeight("W") - 6);
    spectrumPlot.rows[0] = NO_CURVE_ROW;
}

void drawSpectrum() {
    if (state.spectrumFrameDirty) spectrumPlot.rows[0] = NO_CURVE_ROW;
    selectViewport(spectrumPlot.viewport);
    setWriteMode(XOR_PUT);
    setColor(screen.traceColor);
    if (spectrumPlot.rows[0] != NO_CURVE_ROW) drawCurve();

    adaptScale();

    for (int16_t i = 0; i < SPECTRUM_POINTS; i++) spectrumPlot.rows[i] = rowOf(spectrumData.values[i]);
    drawCurve();

    setWriteMode(XOR_PUT);
    if (spectrumPlot.cursorsNeedRedraw) {
        spectrumPlot.cursorsNeedRedraw = 0;
        drawAllCursors();
    }
}
