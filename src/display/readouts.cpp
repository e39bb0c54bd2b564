// The settings readouts: their field tables and texts, the selection marker and the trigger-level dash.
#include "display/readouts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "display/screen.h"
#include "platform/graphics.h"
#include "state/state.h"

ReadoutBand readoutBand;

static const char* const triggerModeTexts[] = {
    "Trigger Off    ", "Trigger Slope +", "Trigger Slope -", "Ext. Trigger + ", "Ext. Trigger - ",
};
static_assert(std::size(triggerModeTexts) == TRIGGER_MODE_COUNT, "a text for every trigger mode");
static const char* const timeUnitTexts[] = {"uSec/Div:", "mSec/Div:", " Sec/Div:"};   // units 1, 2, 3

static char logSweepText[16];   // "log swp=%5.5d" of any 16-bit number

constexpr int SELECTABLE_READOUTS = ITEM_VERT_POSITION + 1;  // the readout items carry the selection marker

void setReadoutLabel(int16_t index, const char* text) {
    readoutBand.labels[index].text = text;
    drawTextField(ReadoutArea, readoutBand.labels[index]);
}

void setReadoutValue(int16_t index, const char* text) {
    const size_t n = strnlen(text, READOUT_TEXT_SIZE - 1);
    memcpy(readoutBand.text[index], text, n);
    readoutBand.text[index][n] = '\0';
    readoutBand.values[index].text = readoutBand.text[index];
    drawTextField(ReadoutArea, readoutBand.values[index]);
}

// Formats into value field index's buffer and draws it.
static void showReadoutNumber(int16_t index, const char* format, long value) {
    char text[READOUT_TEXT_SIZE + 8];
    snprintf(text, sizeof text, format, value);
    setReadoutValue(index, text);
}

void showSelectionMarker(int16_t item) {
    if (readoutBand.markerItem >= 0) {
        // The blank must cover whatever the marker drew, whatever the width of two blanks in this font.
        TextField& blank = readoutBand.selectionBlank;
        blank.prevWidth = std::max(blank.prevWidth, readoutBand.selectionMarker.prevWidth);
        drawTextField(ReadoutArea, readoutBand.selectionBlank);
    }
    if (item >= SELECTABLE_READOUTS || item < 0) {
        readoutBand.markerItem = -1;
        return;
    }
    readoutBand.selectionBlank.row = readoutBand.selectionMarker.row = static_cast<int16_t>(item + 1);
    readoutBand.markerItem = item;
    drawTextField(ReadoutArea, readoutBand.selectionMarker);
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
    const Viewport& p = regions.viewports[ParameterPanel];
    selectViewport(ParameterPanel);
    const int h = p.bottom - p.top;
    const int dash = textWidth("-");
    const int x = (p.right - p.left) - dash / 3;

    setWriteMode(COPY_PUT);
    const int oldRow = dashRow(readoutBand.lastMarkerLevel + readoutBand.lastMarkerOffset, h);
    setColor(screen.backgroundColor);
    drawLine(x, oldRow, x + dash, oldRow);
    const int newRow = dashRow(state.triggerLevelSample + state.vertOffset, h);
    setColor(screen.traceColor);
    drawLine(x, newRow, x + dash, newRow);
    setWriteMode(XOR_PUT);
    readoutBand.lastMarkerLevel = state.triggerLevelSample;
    readoutBand.lastMarkerOffset = state.vertOffset;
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
