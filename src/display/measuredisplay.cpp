// The measurement display: the seven value fields of the measurement area, redrawn only when a value changed
// at the resolution it is compared at and the screen does not show its text already.
#include "display/measuredisplay.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/screen.h"
#include "platform/graphics.h"
#include "state/state.h"

namespace {

// One row of the display: what it shows, how, and at what resolution a change counts.
struct MeasurementRow {
    int16_t field;
    float (*value)();       // the measurement, in volts, hertz or seconds
    float shownScale;       // shown = value x shownScale
    const char* format;
    float keyScale;         // change key = value x keyScale, truncated
};

float vRms() { return state.vRms; }
float vPeakToPeak() { return state.vPeak - state.vMin; }
float vPeak() { return state.vPeak; }
float vMin() { return state.vMin; }
float vDc() { return state.vMedian; }
float frequency() { return state.frequency; }
float period() { return state.period; }

// In the order the display updates them. The period is shown to 0.01 ms but compared at 0.1 ms, so smaller
// changes do not redraw it. Only Vpp has no leading blank.
const MeasurementRow rows[MEASUREMENT_FIELD_COUNT] = {
    {MEASURE_VRMS, vRms, 1.0f, " %6.3f", 1000.0f},
    {MEASURE_VPEAK, vPeak, 1.0f, " %6.3f", 1000.0f},
    {MEASURE_VMIN, vMin, 1.0f, " %6.3f", 1000.0f},
    {MEASURE_VDC, vDc, 1.0f, " %6.3f", 1000.0f},
    {MEASURE_FREQUENCY, frequency, 1.0f, " %8.2f", 100.0f},
    {MEASURE_PERIOD, period, 1000.0f, " %6.2f", 10000.0f},   // shown in milliseconds
    {MEASURE_VPP, vPeakToPeak, 1.0f, "%6.3f", 1000.0f},
};

// Truncates toward zero into 32 bits. Values read back from a log can be anything: those beyond the range
// are held at its ends, and a value that is not a number keys as 0.
int32_t changeKey(float scaled) {
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

}  // namespace

MeasurementFields measurementFields;

void setMeasurementValue(int16_t index, const char* text) {
    assert(index >= 0 && index < MEASUREMENT_FIELD_COUNT);
    std::snprintf(measurementFields.text[index], MEASUREMENT_TEXT_SIZE, "%.*s", MEASUREMENT_TEXT_SIZE - 1, text);
    showTextField(MeasurementArea, measurementFields.values[index], measurementFields.shown[index]);
}

void showMeasurements() {
    setColor(screen.traceColor);
    for (const MeasurementRow& row : rows) {
        float value = row.value();
        int32_t key = changeKey(value * row.keyScale);
        if (key != measurementFields.lastShownKey[row.field]) {
            // Wide enough for any float; the field keeps the first 11 characters.
            char text[64];
            std::snprintf(text, sizeof text, row.format, static_cast<double>(value * row.shownScale));
            setMeasurementValue(row.field, text);
        }
        measurementFields.lastShownKey[row.field] = key;
    }
}

void redrawMeasurementValues() {
    for (int16_t i = 0; i < MEASUREMENT_FIELD_COUNT; i++)
        showTextField(MeasurementArea, measurementFields.values[i], measurementFields.shown[i]);
}
