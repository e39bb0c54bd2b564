// The measurement display: the seven waveform measurements in the measurement area, each redrawn only when
// it changed at the resolution it is compared at.
#pragma once

#include <cstdint>

#include "display/text.h"

constexpr int MEASUREMENT_FIELD_COUNT = 7;
constexpr int MEASUREMENT_TEXT_SIZE = 12;   // at most 11 characters and the NUL

// Field numbers, the same for labels and values.
constexpr int16_t MEASURE_VRMS = 0;
constexpr int16_t MEASURE_VPP = 1;
constexpr int16_t MEASURE_VPEAK = 2;
constexpr int16_t MEASURE_VMIN = 3;
constexpr int16_t MEASURE_VDC = 4;
constexpr int16_t MEASURE_FREQUENCY = 5;
constexpr int16_t MEASURE_PERIOD = 6;

// Labels "Vrms", "Vpp", "Vpeak", "Vmin", "Vdc", "F(Hz)", "P(ms)" in MeasurementArea, text style 1. Their
// colours are filled in and they are drawn by the readout area set-up; nothing here draws them.
extern TextField measurementLabels[MEASUREMENT_FIELD_COUNT];

// Value fields in MeasurementArea, text style 1, each pointing at its own measurementText buffer.
extern TextField measurementValues[MEASUREMENT_FIELD_COUNT];
extern char measurementText[MEASUREMENT_FIELD_COUNT][MEASUREMENT_TEXT_SIZE];

// The change key each value was last compared with (value times its resolution, truncated); 0 at start and
// never reset, so a value whose first key is 0 is not drawn.
extern int32_t lastShownKey[MEASUREMENT_FIELD_COUNT];

// Copies at most 11 characters of text into the buffer of value field index (0..6) and draws the field.
void setMeasurementValue(int16_t index, const char* text);

// Sets the drawing colour to traceColor, then formats and draws every value of state whose change key differs
// from its lastShownKey (1 mV, 0.01 Hz, 0.1 ms), in the order Vrms, Vpeak, Vmin, Vdc, F, P, Vpp.
void showMeasurements();

// Draws the seven value fields again with their current texts, after the screen was rebuilt.
void redrawMeasurementValues();
