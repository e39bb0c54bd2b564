// The spectrum view: the decibel curve of spectrumData.values over the trace area, its adaptive 10 dB scale, axes,
// ticks and labels, drawn and removed by exclusive-or.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int16_t SPECTRUM_POINTS = 127;        // points of the curve, entries 0..126
constexpr int16_t SPECTRUM_LEFT_X = 90;         // x of point 0 in the trace area
constexpr int16_t SPECTRUM_POINT_STEP = 3;      // pixels between points: the curve spans x = 90 .. 468
constexpr int16_t SCALE_HOLD_SPECTRA = 10;      // spectra a narrower spread must last before the scale shrinks
constexpr uint8_t NO_CURVE_ROW = 255;           // rows[0] when no curve is on the screen
constexpr int SPECTRUM_ROWS_LENGTH = 128;

// The spectrum plot's layout, the curve on the screen and its scale.
struct SpectrumPlot {
    // Layout, computed once by setupSpectrumLayout.
    int16_t viewport = TraceArea;
    int16_t plotHeight = 0;         // rows of the plot: trace area height - 26 (214 on the standard area)
    int16_t labelBaseline = 0;      // y of the frequency labels: height - height of "W" - 6

    // Pixel row of each point of the curve drawn last; rows[0] = NO_CURVE_ROW when none is shown.
    uint8_t rows[SPECTRUM_ROWS_LENGTH] = {};

    // Scale state, all 0 at start and after the trace area was cleared.
    float scaleSpanDb = 0.0f;       // dB spanned by the full plot height
    int16_t scaleLabelDb = 0;       // the same span as an integer, for the labels
    int16_t scaleUpperDb = 0;       // spreads from scaleLowerDb up to below scaleUpperDb keep the scale
    int16_t scaleLowerDb = 0;
    int16_t scaleHold = 0;          // spectra left before a narrower spread may shrink the scale
    int16_t minBin = 0;             // entry 0..127 with the smallest value, the first of equals
    int16_t maxBin = 0;             // entry 0..127 with the largest value, the first of equals

    uint8_t cursorsNeedRedraw = 0;  // 1: the cursor lines must be drawn again after the curve
};

extern SpectrumPlot spectrumPlot;

// Selects text style 1 with the trace colour, computes plotHeight and labelBaseline from TraceArea and marks that
// no curve is shown. Called once at the end of graphics start-up.
void setupSpectrumLayout();

// Erases the curve drawn last (unless spectrumFrameDirty says the area was cleared), adapts the scale to the
// spread of spectrumData.values[0..127] (clearing the area and drawing axes, ticks and labels when it changes, and
// setting redrawFlags to 1), draws the curve of entries 0..126 with the strongest on row 0, and draws the
// cursor lines again when they were wiped. Leaves exclusive-or as write mode.
void drawSpectrum();
