// The settings readouts: their field tables and texts, the selection marker and the trigger-level dash.
#include "display/readouts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/screen.h"
#include "platform/graphics.h"
#include "state/state.h"

// Fields: {col, row, prevWidth, text, color, bgColor, highlighted, style}; colours are filled in by the
// readout area set-up.
TextField readoutLabels[READOUT_LABEL_COUNT] = {
    {0, 0, 0, "", 0, 0, 0, 0},                  // the title; its column is centred at set-up
    {7, 1, 0, "", 0, 0, 0, 1},                  // volts unit
    {7, 2, 0, "", 0, 0, 0, 1},                  // time unit
    {7, 3, 0, "Trig. Lev. % FS", 0, 0, 0, 1},
    {7, 4, 0, "", 0, 0, 0, 1},                  // trigger mode
    {7, 5, 0, "Hold Time (ms)", 0, 0, 0, 1},
    {7, 6, 0, "Vert. Pos.", 0, 0, 0, 1},
    {7, 7, 0, "", 0, 0, 0, 1},                  // coupling
    {10, 7, 0, "", 0, 0, 0, 1},                 // sweep mode
    {0, 0, 0, "", 0, 0, 0, 1},                  // disk-log indicator
};

char readoutText[READOUT_VALUE_COUNT][READOUT_TEXT_SIZE];

TextField readoutValues[READOUT_VALUE_COUNT] = {
    {2, 0, 0, readoutText[0], 0, 0, 0, 1},      // stays empty
    {2, 1, 0, readoutText[1], 0, 0, 0, 1},      // volts per division
    {2, 2, 0, readoutText[2], 0, 0, 0, 1},      // time per division
    {2, 3, 0, readoutText[3], 0, 0, 0, 1},      // trigger level
    {2, 4, 0, readoutText[4], 0, 0, 0, 1},      // stays empty: the trigger mode is a label
    {2, 5, 0, readoutText[5], 0, 0, 0, 1},      // hold time
    {2, 6, 0, readoutText[6], 0, 0, 0, 1},      // vertical position
    {85, 0, 0, readoutText[7], 0, 0, 0, 2},     // clock hours
    {88, 0, 0, readoutText[8], 0, 0, 0, 2},     // clock minutes
    {91, 0, 0, readoutText[9], 0, 0, 0, 2},     // clock seconds
    {95, 0, 0, readoutText[10], 0, 0, 0, 2},    // date
    {0, 0, 0, readoutText[11], 0, 0, 0, 2},     // the footer; its row is set at set-up
};

TextField selectionBlank = {0, 1, 0, "  ", 0, 0, 0, 1};
TextField selectionMarker = {0, 1, 0, "*>", 0, 0, 0, 1};
int16_t markerItem = 0;

int16_t lastMarkerLevel = 128;
int16_t lastMarkerOffset = 0;

static const char* const triggerModeTexts[] = {
    "Trigger Off    ", "Trigger Slope +", "Trigger Slope -", "Ext. Trigger + ", "Ext. Trigger - ",
};
static_assert(std::size(triggerModeTexts) == TRIGGER_MODE_COUNT, "a text for every trigger mode");
static const char* const timeUnitTexts[] = {"uSec/Div:", "mSec/Div:", " Sec/Div:"};   // units 1, 2, 3

static char logSweepText[16];   // "log swp=%5.5d" of any 16-bit number

constexpr int SELECTABLE_READOUTS = ITEM_VERT_POSITION + 1;  // the readout items carry the selection marker

void setReadoutLabel(int16_t index, const char* text) {
    readoutLabels[index].text = text;
    drawTextField(ReadoutArea, readoutLabels[index]);
}

void setReadoutValue(int16_t index, const char* text) {
    const size_t n = strnlen(text, READOUT_TEXT_SIZE - 1);
    memcpy(readoutText[index], text, n);
    readoutText[index][n] = '\0';
    readoutValues[index].text = readoutText[index];
    drawTextField(ReadoutArea, readoutValues[index]);
}

// Formats into value field index's buffer and draws it.
static void showReadoutNumber(int16_t index, const char* format, long value) {
    char text[READOUT_TEXT_SIZE + 8];
    snprintf(text, sizeof text, format, value);
    setReadoutValue(index, text);
}

void showSelectionMarker(int16_t item) {
    if (markerItem >= 0) {
        // The blank must cover whatever the marker drew, whatever the width of two blanks in this font.
        selectionBlank.prevWidth = std::max(selectionBlank.prevWidth, selectionMarker.prevWidth);
        drawTextField(ReadoutArea, selectionBlank);
    }
    if (item >= SELECTABLE_READOUTS || item < 0) {
        markerItem = -1;
        return;
    }
    selectionBlank.row = selectionMarker.row = static_cast<int16_t>(item + 1);
    markerItem = item;
    drawTextField(ReadoutArea, selectionMarker);
}

void showVoltsPerDiv(int16_t voltScale) {
    const int32_t mv = voltsPerDivision[std::clamp<int16_t>(voltScale, 0, VOLT_SCALE_COUNT - 1)];
    const bool volts = mv > 999;
    setReadoutLabel(READOUT_VOLTS, volts ? "V/Div " : "mV/Div");
    showReadoutNumber(READOUT_VOLTS, "%4ld", volts ? mv / 1000 : mv);
}

void showTimePerDiv(int16_t timeScale) {
    const int16_t mode = state.dspMode;
    state.timeDivisor = mode <= SWEEP_X1 ? 1 : mode < SWEEP_X5 ? static_cast<int16_t>(1 << mode) : mode == SWEEP_X5 ? 5 : 2;

    // Without a device maxTimeScale lies beyond the table: the last row is the limit then.
    const int16_t top = std::min<int16_t>(state.maxTimeScale, TIME_SCALE_COUNT - 1);
    const int32_t t = timePerDivision[std::clamp<int16_t>(timeScale, 0, top)] / state.timeDivisor;

    // Divide by 1000 per unit step; "whole" counts the steps that lost nothing.
    int32_t v = t, exact = t;
    int unit = 1, whole = 1;
    while (v >= 1000) {
        v /= 1000;
        unit++;
        if (v * 1000 == exact) {
            exact = v;
            whole++;
        }
    }
    char text[READOUT_TEXT_SIZE + 8];
    if (whole == unit) {
        snprintf(text, sizeof text, "%4ld", static_cast<long>(v));
    } else {
        // Two decimals of the last exact value, truncated.
        snprintf(text, sizeof text, "%2ld.%2.2ld", static_cast<long>(v), static_cast<long>((exact % 1000) / 10));
    }
    setReadoutLabel(READOUT_TIME, timeUnitTexts[unit - 1]);
    setReadoutValue(READOUT_TIME, text);
}

// Clamped level of the dash and its row in a panel h pixels high: a sample of that level at unity gain.
static int dashRow(int level, int h) {
    const int c = std::clamp(level, 0, 255);
    return ((255 - c) * h) / 255;
}

// The dash at the right edge of the parameter panel, level with the trigger level on the trace. On model
// variant 0 there is no panel and no dash.
static void moveTriggerLevelDash() {
    if (state.modelVariant != MODEL_IP) return;
    const Viewport& p = viewports[ParameterPanel];
    selectViewport(ParameterPanel);
    const int h = p.bottom - p.top;
    const int dash = textWidth("-");
    const int x = (p.right - p.left) - dash / 3;

    setWriteMode(COPY_PUT);
    const int oldRow = dashRow(lastMarkerLevel + lastMarkerOffset, h);
    setColor(backgroundColor);
    drawLine(x, oldRow, x + dash, oldRow);
    const int newRow = dashRow(state.triggerLevelSample + state.vertOffset, h);
    setColor(traceColor);
    drawLine(x, newRow, x + dash, newRow);
    setWriteMode(XOR_PUT);
    lastMarkerLevel = state.triggerLevelSample;
    lastMarkerOffset = state.vertOffset;
}

void showTriggerLevel(int16_t level) {
    state.triggerLevelSample = static_cast<int16_t>((level * 127) / 100 + 128);
    showReadoutNumber(READOUT_TRIGGER_LEVEL, "%4ld", level);
    moveTriggerLevelDash();
}

void showTriggerMode(int16_t mode) {
    if (mode < TRIGGER_OFF || mode >= TRIGGER_MODE_COUNT) return;
    setReadoutLabel(READOUT_TRIGGER_MODE, triggerModeTexts[mode]);
}

void showHoldTime(uint16_t ms) {
    showReadoutNumber(READOUT_HOLD_TIME, "%4ld", ms);
}

void showVertPosition(int16_t offset) {
    showReadoutNumber(READOUT_VERT_POSITION, "%4ld", offset);
}

void showCoupling(int16_t mode) {
    setReadoutLabel(READOUT_COUPLING, mode == COUPLING_AC ? "AC" : "DC");
}

void showDspMode(int16_t mode) {
    if (mode < 0 || mode >= SWEEP_MODE_COUNT) return;
    setReadoutLabel(READOUT_SWEEP_MODE, sweepModes[mode].label);
}

void showLogSweep(int16_t n) {
    setReadoutLabel(READOUT_DISK_LOG, "              ");
    snprintf(logSweepText, sizeof logSweepText, "log swp=%5.5d", n);
    setReadoutLabel(READOUT_DISK_LOG, logSweepText);
}

void showDiskLog() {
    setReadoutLabel(READOUT_DISK_LOG, "Disk Log");
}

void clearLogIndicator() {
    setReadoutLabel(READOUT_DISK_LOG, "           ");
}
