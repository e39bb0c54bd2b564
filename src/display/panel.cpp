// The parameter panel of model variant 1: its fields and values, the status indicator, the highlight of the
// selected parameter and the Left/Right adjustment of the five sweep parameters.
#include "display/panel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "display/screen.h"
#include "platform/graphics.h"
#include "state/state.h"

const char statusTexts[][STATUS_TEXT_SIZE] = {
    "Wait Trig.", "Sweep", "Calc.", "Hold", "Pause/Rev.", "Log View", "Roll Mode", "Setup Mode",
};
static_assert(std::size(statusTexts) == STATUS_COUNT, "a text for every status");

PanelState parameterPanel;

constexpr int16_t FIRST_PANEL_ITEM = ITEM_DIVISIONS;   // the panel items are labels 1..5
constexpr int16_t LAST_PANEL_ITEM = ITEM_OFFSET;

static bool panelExists() {
    return state.modelVariant == MODEL_IP;
}

static void selectPanel() {
    selectTextStyle(screen.panelTextColor, screen.panelTextStyle);
    selectViewport(ParameterPanel);
}

static void restoreTextStyle(int16_t style) {
    selectTextStyle(screen.traceColor, style);
}

void setupParameterPanel() {
    state.maxDivisions = static_cast<int16_t>(state.bufferSize / 50);
    if (!panelExists()) return;
    const int16_t saved = regions.currentTextStyle;
    selectPanel();
    setupTextGrid(ParameterPanel);
    auto prepare = [](TextField& f) {
        f.color = screen.panelTextColor;
        f.bgColor = screen.backgroundColor;
        f.highlighted = 0;
        f.style = static_cast<uint8_t>(screen.panelTextStyle);
    };
    for (TextField& f : parameterPanel.labels) prepare(f);
    for (TextField& f : parameterPanel.values) prepare(f);
    for (int i = 0; i < PANEL_VALUE_COUNT - 1; i++) parameterPanel.values[i].text = parameterPanel.text[i];
    parameterPanel.values[PANEL_STATUS_FIELD].text = statusTexts[parameterPanel.statusIndex];
    // One entry more: the widest.
    int16_t widest = 0;
    for (int i = 0; i < STATUS_COUNT; i++) {
        parameterPanel.statusWidths[i] = static_cast<int16_t>(textWidth(statusTexts[i]));
        widest = std::max(widest, parameterPanel.statusWidths[i]);
    }
    parameterPanel.statusWidths[STATUS_COUNT] = widest;
    redrawParameterPanel();
    restoreTextStyle(saved);
}

void redrawParameterPanel() {
    if (!panelExists()) return;
    const int16_t saved = regions.currentTextStyle;
    selectPanel();
    clearViewport();
    parameterPanel.highlighted = 0;
    for (TextField& f : parameterPanel.labels) {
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
    formatValue(parameterPanel.text[0], "%4d", state.sweepDivisions);
    formatValue(parameterPanel.text[1], "%4d", state.viewLocation);

    const int16_t ts = std::clamp<int16_t>(state.timeScale, 0, TIME_SCALE_COUNT - 1);
    // The delay is counted in samples, up to 65535 of them.
    const int32_t d = static_cast<int32_t>(static_cast<float>(state.triggerDelay) * sampleInterval[ts] * 10000.0f);
    formatSeconds(parameterPanel.delayText, d);
    // 64-bit: many divisions skipped at 100 s per division pass the range of 32 bits before the division.
    const int64_t skipped = static_cast<int64_t>(state.viewLocation) * (timePerDivision[ts] / state.timeDivisor) / 100;
    formatSeconds(parameterPanel.text[2], d + skipped);

    formatValue(parameterPanel.text[3], "%3d", state.probeFactor);
    formatValue(parameterPanel.text[4], "%7.3f", static_cast<double>(state.offsetVoltage));
    parameterPanel.values[PANEL_STATUS_FIELD].text = statusTexts[parameterPanel.statusIndex];
    for (TextField& f : parameterPanel.values) drawTextField(ParameterPanel, f);
}

// The status field as the statuses shown since it was last drawn would have left it: each text erased the bar
// of the one before, so the bar drawn now reaches as far as any of them would have.
static void drawStatusPutOff() {
    TextField& field = parameterPanel.values[PANEL_STATUS_FIELD];
    const int16_t saved = regions.currentTextStyle;
    selectPanel();
    field.prevWidth = parameterPanel.statusBarWidth;
    drawTextField(ParameterPanel, field);
    regions.currentTextStyle = saved;
    parameterPanel.statusPutOff = false;
}

// Where drawing the status field may set pixels: from its cell across the erase bar of the text drawn last or
// the widest status text, and down the cell and the text below the bar's drop.
static ScreenBox statusBox() {
    const TextField& field = parameterPanel.values[PANEL_STATUS_FIELD];
    ScreenBox box = fieldBox(ParameterPanel, field);
    const TextStyle& s = regions.textStyles[field.style];
    box.right = box.left + std::max<int>(field.prevWidth, parameterPanel.statusWidths[STATUS_COUNT]);
    box.top -= s.fillDrop;
    box.bottom = box.top + 2 * s.cellHeight + s.fillDrop;
    return box;
}

int16_t showStatus(int16_t index) {
    if (index < 0 || index >= STATUS_COUNT) return -1;
    if (index == parameterPanel.statusIndex || !panelExists()) return 0;
    TextField& field = parameterPanel.values[PANEL_STATUS_FIELD];
    // A status replaced before it was drawn would have erased the bar of the one before it, and left its own
    // text's width for the next to erase.
    parameterPanel.statusBarWidth = parameterPanel.statusPutOff
        ? std::max(parameterPanel.statusBarWidth, parameterPanel.statusWidths[parameterPanel.statusIndex])
        : field.prevWidth;
    parameterPanel.statusIndex = static_cast<uint8_t>(index);
    field.text = statusTexts[index];
    const ScreenBox box = statusBox();
    parameterPanel.statusPutOff = true;
    putOffDrawing(box.left, box.top, box.right, box.bottom, drawStatusPutOff);
    return 0;
}

void highlightPanelItem(int16_t item) {
    if (!panelExists()) return;
    const int16_t saved = regions.currentTextStyle;
    selectPanel();
    if (parameterPanel.highlighted != 0)
        clearHighlight(ParameterPanel, parameterPanel.labels[parameterPanel.highlighted - FIRST_PANEL_ITEM + 1]);
    if (item >= FIRST_PANEL_ITEM && item <= LAST_PANEL_ITEM) {
        toggleHighlight(ParameterPanel, parameterPanel.labels[item - FIRST_PANEL_ITEM + 1]);
        parameterPanel.highlighted = item;
    } else {
        parameterPanel.highlighted = 0;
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
    case ITEM_DIVISIONS: if (!viewing) adjustDivisions(step); break;
    case ITEM_LOCATION: adjustLocation(step); break;
    case ITEM_DELAY: if (!viewing) adjustDelay(step); break;
    case ITEM_PROBE: if (!viewing) adjustProbe(step); break;
    default: if (!viewing) adjustOffset(step); break;
    }
    updatePanelValues();
    return 0;
}
