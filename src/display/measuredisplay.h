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

constexpr uint8_t MEASUREMENT_STYLE = 1;

// The fields of the measurement area. Colours are filled in when the readout band is set up.
struct MeasurementFields {
    // Labels "Vrms", "Vpp", "Vpeak", "Vmin", "Vdc", "F(Hz)", "P(ms)" in MeasurementArea. They are drawn by the
    // readout area set-up; nothing here draws them.
    TextField labels[MEASUREMENT_FIELD_COUNT] = {
        {0, 0, 0, "Vrms", 0, 0, 0, MEASUREMENT_STYLE},  {12, 0, 0, "Vpp", 0, 0, 0, MEASUREMENT_STYLE},
        {0, 1, 0, "Vpeak", 0, 0, 0, MEASUREMENT_STYLE}, {0, 2, 0, "Vmin", 0, 0, 0, MEASUREMENT_STYLE},
        {0, 3, 0, "Vdc", 0, 0, 0, MEASUREMENT_STYLE},   {0, 4, 0, "F(Hz)", 0, 0, 0, MEASUREMENT_STYLE},
        {0, 5, 0, "P(ms)", 0, 0, 0, MEASUREMENT_STYLE},
    };
    char text[MEASUREMENT_FIELD_COUNT][MEASUREMENT_TEXT_SIZE] = {};
    // Value fields in MeasurementArea, each pointing at its own text buffer.
    TextField values[MEASUREMENT_FIELD_COUNT] = {
        {5, 0, 0, text[0], 0, 0, 0, MEASUREMENT_STYLE}, {15, 0, 0, text[1], 0, 0, 0, MEASUREMENT_STYLE},
        {5, 1, 0, text[2], 0, 0, 0, MEASUREMENT_STYLE}, {5, 2, 0, text[3], 0, 0, 0, MEASUREMENT_STYLE},
        {5, 3, 0, text[4], 0, 0, 0, MEASUREMENT_STYLE}, {5, 4, 0, text[5], 0, 0, 0, MEASUREMENT_STYLE},
        {5, 5, 0, text[6], 0, 0, 0, MEASUREMENT_STYLE},
    };
    // The change key each value was last compared with (value times its resolution, truncated); 0 at start
    // and never reset, so a value whose first key is 0 is not drawn.
    int32_t lastShownKey[MEASUREMENT_FIELD_COUNT] = {};
    // Each value as it was drawn last, so that a new key whose text the screen shows already draws nothing.
    ShownField shown[MEASUREMENT_FIELD_COUNT] = {};
};

extern MeasurementFields measurementFields;

// Copies at most 11 characters of text into the buffer of value field index (0..6) and draws the field, unless
// the screen shows it already (showTextField).
void setMeasurementValue(int16_t index, const char* text);

// Sets the drawing colour to screen.traceColor, then formats and draws every value of state whose change key differs
// from its measurementFields.lastShownKey (1 mV, 0.01 Hz, 0.1 ms), in the order Vrms, Vpeak, Vmin, Vdc, F, P, Vpp,
// through setMeasurementValue.
void showMeasurements();

// Draws the seven value fields again with their current texts, after the screen was rebuilt.
void redrawMeasurementValues();
