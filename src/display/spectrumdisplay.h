// The spectrum view: the decibel curve of spectrumValues over the trace area, its adaptive 10 dB scale, axes,
// ticks and labels, drawn and removed by exclusive-or.
#pragma once

#include <cstdint>

constexpr int16_t SPECTRUM_POINTS = 127;        // points of the curve, entries 0..126
constexpr int16_t SPECTRUM_LEFT_X = 90;         // x of point 0 in the trace area
constexpr int16_t SPECTRUM_POINT_STEP = 3;      // pixels between points: the curve spans x = 90 .. 468
constexpr int16_t SCALE_HOLD_SPECTRA = 10;      // spectra a narrower spread must last before the scale shrinks
constexpr uint8_t NO_CURVE_ROW = 255;           // spectrumRows[0] when no curve is on the screen
constexpr int SPECTRUM_ROWS_LENGTH = 128;

// Layout, computed once by setupSpectrumLayout.
extern int16_t spectrumViewport;    // TraceArea
extern int16_t plotHeight;          // rows of the plot: trace area height - 26 (214 on the standard area)
extern int16_t labelBaseline;       // y of the frequency labels: height - height of "W" - 6

// Pixel row of each point of the curve drawn last; spectrumRows[0] = 255 when none is shown.
extern uint8_t spectrumRows[SPECTRUM_ROWS_LENGTH];

// Scale state, all 0 at start and after the trace area was cleared.
extern float scaleSpanDb;           // dB spanned by the full plot height
extern int16_t scaleLabelDb;        // the same span as an integer, for the labels
extern int16_t scaleUpperDb;        // spreads from scaleLowerDb up to below scaleUpperDb keep the scale
extern int16_t scaleLowerDb;
extern int16_t scaleHold;           // spectra left before a narrower spread may shrink the scale
extern int16_t minBin;              // entry 0..127 with the smallest value, the first of equals
extern int16_t maxBin;              // entry 0..127 with the largest value, the first of equals

// 1: the cursor lines must be drawn again after the curve.
extern uint8_t cursorsNeedRedraw;

// Selects text style 1 with traceColor, computes plotHeight and labelBaseline from TraceArea and marks that
// no curve is shown. Called once at the end of graphics start-up.
void setupSpectrumLayout();

// Erases the curve drawn last (unless spectrumFrameDirty says the area was cleared), adapts the scale to the
// spread of spectrumValues[0..127] (clearing the area and drawing axes, ticks and labels when it changes, and
// setting redrawFlags to 1), draws the curve of entries 0..126 with the strongest on row 0, and draws the
// cursor lines again when they were wiped. Leaves exclusive-or as write mode.
void drawSpectrum();
