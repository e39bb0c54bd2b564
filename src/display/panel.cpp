// The parameter panel of model variant 1: its fields and values, the status indicator, the highlight of the
// selected parameter and the Left/Right adjustment of the five sweep parameters.
#include "display/panel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/state.h"
#include "display/screen.h"
#include "platform/graphics.h"

// Fields: {col, row, prevWidth, text, color, bgColor, highlighted, style}; colours and style are filled in
// by the panel set-up.
TextField panelLabels[PANEL_LABEL_COUNT] = {
    {0, 0, 0, "Sweep Size", 0, 0, 0, 2},
    {0, 3, 0, "#divisions", 0, 0, 0, 2},
    {0, 6, 0, "Location  ", 0, 0, 0, 2},
    {0, 9, 0, "Delay Time", 0, 0, 0, 2},
    {0, 12, 0, "Probe X", 0, 0, 0, 2},
    {0, 15, 0, "V offset", 0, 0, 0, 2},
    {0, 18, 0, "Status", 0, 0, 0, 2},
};

char panelText[PANEL_VALUE_COUNT - 1][PANEL_TEXT_SIZE];

const char statusTexts[STATUS_COUNT][STATUS_TEXT_SIZE] = {
    "Wait Trig.", "Sweep", "Calc.", "Hold", "Pause/Rev.", "Log View", "Roll Mode", "Setup Mode",
};

uint8_t statusIndex = STATUS_SWEEP;

TextField panelValues[PANEL_VALUE_COUNT] = {
    {0, 4, 0, panelText[0], 0, 0, 0, 2},        // sweepDivisions
    {0, 7, 0, panelText[1], 0, 0, 0, 2},        // viewLocation
    {0, 10, 0, panelText[2], 0, 0, 0, 2},       // delay plus the skipped divisions, seconds
    {0, 13, 0, panelText[3], 0, 0, 0, 2},       // probeFactor
    {0, 16, 0, panelText[4], 0, 0, 0, 2},       // offsetVoltage
    {0, 19, 0, statusTexts[STATUS_SWEEP], 0, 0, 0, 2},
};

char delayText[PANEL_TEXT_SIZE];
int16_t panelHighlighted = 0;

constexpr int16_t FIRST_PANEL_ITEM = 10;   // items 10..14 are labels 1..5
constexpr int16_t LAST_PANEL_ITEM = 14;

static bool panelExists() {
    return state.modelVariant == 1;
}

static void selectPanel() {
    selectTextStyle(panelTextColor, panelTextStyle);
    selectViewport(ParameterPanel);
}

static void restoreTextStyle(int16_t style) {
    selectTextStyle(traceColor, style);
}

void setupParameterPanel() {
    state.maxDivisions = static_cast<int16_t>(state.bufferSize / 50);
    if (!panelExists()) return;
    const int16_t saved = currentTextStyle;
    selectPanel();
    setupTextGrid(ParameterPanel);
    auto prepare = [](TextField& f) {
        f.color = panelTextColor;
        f.bgColor = backgroundColor;
        f.highlighted = 0;
        f.style = static_cast<uint8_t>(panelTextStyle);
    };
    for (TextField& f : panelLabels) prepare(f);
    for (TextField& f : panelValues) prepare(f);
    for (int i = 0; i < PANEL_VALUE_COUNT - 1; i++) panelValues[i].text = panelText[i];
    panelValues[5].text = statusTexts[statusIndex];
    redrawParameterPanel();
    restoreTextStyle(saved);
}

void redrawParameterPanel() {
    if (!panelExists()) return;
    const int16_t saved = currentTextStyle;
    selectPanel();
    clearViewport();
    panelHighlighted = 0;
    for (TextField& f : panelLabels) {
        // An inverted label gets its normal colours back: a redraw shows no item inverted.
        if (f.highlighted != 0) toggleHighlight(ParameterPanel, f);
        else drawTextField(ParameterPanel, f);
    }
    updatePanelValues();
    restoreTextStyle(saved);
}

// Formats a value text of the panel, cut to its buffer.
__attribute__((format(printf, 2, 3))) static void formatValue(char* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(text, PANEL_TEXT_SIZE, format, args);
    va_end(args);
}

// Seconds with four decimals from a count of 100 us units.
static void formatSeconds(char* text, int64_t units) {
    formatValue(text, "%3ld.%4.4ld", static_cast<long>(units / 10000), static_cast<long>(units % 10000));
}

void updatePanelValues() {
    if (!panelExists()) return;
    selectPanel();
    formatValue(panelText[0], "%4d", state.sweepDivisions);
    formatValue(panelText[1], "%4d", state.viewLocation);

    const int16_t ts = std::clamp<int16_t>(state.timeScale, 0, TIME_SCALE_COUNT - 1);
    // The delay is counted in samples, up to 65535 of them.
    const int32_t d = static_cast<int32_t>(static_cast<float>(state.triggerDelay) * sampleInterval[ts] * 10000.0f);
    formatSeconds(delayText, d);
    // 64-bit: many divisions skipped at 100 s per division pass the range of 32 bits before the division.
    const int64_t skipped = static_cast<int64_t>(state.viewLocation) * (timePerDivision[ts] / state.timeDivisor) / 100;
    formatSeconds(panelText[2], d + skipped);

    formatValue(panelText[3], "%3d", state.probeFactor);
    formatValue(panelText[4], "%7.3f", static_cast<double>(state.offsetVoltage));
    panelValues[5].text = statusTexts[statusIndex];
    for (TextField& f : panelValues) drawTextField(ParameterPanel, f);
}

int16_t showStatus(int16_t index) {
    if (index < 0 || index >= STATUS_COUNT) return -1;
    if (index == statusIndex || !panelExists()) return 0;
    statusIndex = static_cast<uint8_t>(index);
    panelValues[5].text = statusTexts[index];
    selectPanel();
    drawTextField(ParameterPanel, panelValues[5]);
    return 0;
}

void highlightPanelItem(int16_t item) {
    if (!panelExists()) return;
    const int16_t saved = currentTextStyle;
    selectPanel();
    if (panelHighlighted != 0) clearHighlight(ParameterPanel, panelLabels[panelHighlighted - 9]);
    if (item >= FIRST_PANEL_ITEM && item <= LAST_PANEL_ITEM) {
        toggleHighlight(ParameterPanel, panelLabels[item - 9]);
        panelHighlighted = item;
    } else {
        panelHighlighted = 0;
    }
    restoreTextStyle(saved);
}

// Divisions from 10 to maxDivisions; the view location follows so that ten divisions stay in the sweep.
static void adjustDivisions(int16_t step) {
    const int16_t divisions = static_cast<int16_t>(state.sweepDivisions + step);
    if (static_cast<uint16_t>(divisions) >= 10 && static_cast<uint16_t>(divisions) <= static_cast<uint16_t>(state.maxDivisions))
        state.sweepDivisions = divisions;
    state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 50);
    if (state.sweepDivisions - 10 < state.viewLocation) state.viewLocation = static_cast<int16_t>(state.sweepDivisions - 10);
}

static void adjustLocation(int16_t step) {
    // Compared unsigned, so a location below 0 is refused as well.
    const int16_t location = static_cast<int16_t>(state.viewLocation + step);
    if (static_cast<uint16_t>(location) <= static_cast<uint16_t>(state.sweepDivisions - 10)) state.viewLocation = location;
}

// The delay is an unsigned count of samples: it stops at 0 and at 65535 rather than wrapping round.
static void adjustDelay(int16_t step) {
    const int32_t delay = state.triggerDelay;
    int32_t next = delay;
    if (step > 0 && delay < 65535) next = std::min<int32_t>(delay + step, 65535);
    if (step < 0 && delay > 0) next = std::max<int32_t>(delay + step, 0);
    state.triggerDelay = static_cast<uint16_t>(next);
}

// The probe factor scales the input range, which must stay positive: it never goes below 1.
static void adjustProbe(int16_t step) {
    const int16_t probe = state.probeFactor;
    if (step > 0 && probe < 10000) state.probeFactor = static_cast<int16_t>(probe + step);
    if (step < 0 && probe > 1) state.probeFactor = static_cast<int16_t>(std::max(probe + step, 1));
}

static void adjustOffset(int16_t step) {
    const float offset = state.offsetVoltage;
    if ((step > 0 && offset < 1000.0f) || (step < 0 && offset > -1000.0f))
        state.offsetVoltage = offset + static_cast<float>(step) / 100.0f;
}

int16_t adjustPanelParameter(int16_t item, int16_t keyStep) {
    if (item < FIRST_PANEL_ITEM || item > LAST_PANEL_ITEM) return -1;
    const int16_t step = static_cast<int16_t>(-keyStep);
    // A record shown in log view mode fixes its own sweep: only the view location may move.
    const bool viewing = state.viewMode == 1;
    switch (item) {
    case 10: if (!viewing) adjustDivisions(step); break;
    case 11: adjustLocation(step); break;
    case 12: if (!viewing) adjustDelay(step); break;
    case 13: if (!viewing) adjustProbe(step); break;
    default: if (!viewing) adjustOffset(step); break;
    }
    updatePanelValues();
    return 0;
}
