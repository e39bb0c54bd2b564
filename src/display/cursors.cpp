// The two cursor pairs over the trace area, the cursor panel with their readouts, and the redraw service.
//
// Sections: the tables and fields; drawing the lines; the panel; moving a line; the readouts; redraws.
#include "display/cursors.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "display/screen.h"
#include "display/spectrumdisplay.h"
#include "display/text.h"
#include "platform/graphics.h"

// ---------------------------------------------------------------------------------------------
// Tables and fields
// ---------------------------------------------------------------------------------------------

constexpr uint32_t sampleIntervalNs[] = {
    2000000000, 1000000000, 400000000, 200000000, 100000000, 40000000, 20000000,  // 100 s .. 1 s per div
    10000000, 4000000, 2000000, 1000000, 400000, 200000, 100000,                  // 500 ms .. 5 ms
    40000, 20000, 10000, 5000, 4000,                                              // 2 ms .. 200 us
};

static_assert(std::size(sampleIntervalNs) == TIME_SCALE_COUNT, "a sample interval for every time scale");

static constexpr bool sampleIntervalsMatchTimeScales() {
    for (int i = 0; i < TIME_SCALE_COUNT; i++)
        if (sampleIntervalNs[i] != static_cast<uint32_t>(timePerDivision[i]) * 20u) return false;
    return true;
}
static_assert(sampleIntervalsMatchTimeScales(), "a sample is one fiftieth of a division");

CursorState cursors;

constexpr int SIGNAL_LABEL_COUNT = 8;
constexpr int SPECTRUM_LABEL_COUNT = 5;
constexpr int SIGNAL_VALUE_COUNT = 7;
constexpr int SPECTRUM_VALUE_COUNT = 4;
constexpr int16_t VOLTS_HIDDEN = 31999;     // shown as 31.999 for a hidden voltage line
constexpr int16_t FIRST_CURSOR_ITEM = ITEM_CURSOR_VOLTS1;
constexpr int16_t LAST_CURSOR_ITEM = ITEM_CURSOR_TIME2;

// A field at its cell; colours and style are filled in when the panel is set up.
static constexpr TextField field(int16_t col, int16_t row, const char* text) {
    return TextField{col, row, 0, text, 0, 0, 0, 0};
}

// Label 0 is the heading; labels 1..4 belong to items 6..9.
static TextField signalLabels[SIGNAL_LABEL_COUNT] = {
    field(1, 0, "Cursors"),  field(1, 3, "Volts 1"),
    field(1, 6, "Time 1"),   field(1, 9, "Volts 2"),
    field(1, 12, "Time 2"),  field(1, 15, "Delta V"),
    field(1, 18, "Delta T"), field(1, 21, "DV/DT"),
};

static TextField spectrumLabels[SPECTRUM_LABEL_COUNT] = {
    field(1, 0, "Cursors"), field(2, 3, "(dB) 1 "),
    field(3, 6, "Hz 1"),    field(2, 9, "(dB) 2 "),
    field(3, 12, "Hz 2"),
};

// The solid and the dashed pair, shown in both views.
static TextField legends[2] = {
    field(1, 1, "_______"),
    field(1, 8, "- - - -"),
};

// The spectrum view shows the first four of these, with the same buffers.
static TextField values[SIGNAL_VALUE_COUNT] = {
    field(1, 4, nullptr),  field(1, 7, nullptr),  field(1, 10, nullptr), field(1, 13, nullptr),
    field(1, 16, nullptr), field(1, 19, nullptr), field(0, 22, nullptr),
};

static bool cursorsPresent() {
    return state.modelVariant == MODEL_IP;
}

// First of the four lines the current view shows.
static int firstViewLine() {
    return state.spectrumMode == 1 ? FIRST_SPECTRUM_LINE : 0;
}

static TextField* viewLabels() {
    return state.spectrumMode == 1 ? spectrumLabels : signalLabels;
}

static int viewLabelCount() {
    return state.spectrumMode == 1 ? SPECTRUM_LABEL_COUNT : SIGNAL_LABEL_COUNT;
}

static bool isCursorItem(int16_t item) {
    return item >= FIRST_CURSOR_ITEM && item <= LAST_CURSOR_ITEM;
}

static void prepareField(TextField& field) {
    field.color = screen.panelTextColor;
    field.bgColor = screen.backgroundColor;
    field.highlighted = 0;
    field.style = static_cast<uint8_t>(screen.panelTextStyle);
}

static void selectPanel() {
    selectTextStyle(screen.panelTextColor, screen.panelTextStyle);
    selectViewport(CursorPanel);
}

// ---------------------------------------------------------------------------------------------
// Drawing the lines
// ---------------------------------------------------------------------------------------------

void drawCursorLine(const CursorLine* line) {
    if (!cursorsPresent() || line->pos < line->minPos) return;
    LineSettings saved = getLineSettings();
    int savedColor = getColor();
    selectViewport(TraceArea);
    setWriteMode(XOR_PUT);
    setColor(screen.traceColor);
    setLineStyle(line->lineStyle, 1, NORM_WIDTH);
    if (line->vertical == 1)
        drawLine(line->pos, line->from, line->pos, line->to);
    else
        drawLine(line->from, line->pos, line->to, line->pos);
    setLineStyle(saved.style, saved.pattern, saved.thickness);
    setColor(savedColor);
}

void drawAllCursors() {
    if (!cursorsPresent()) return;
    for (int i = 0; i < LINES_PER_VIEW; i++) drawCursorLine(&cursors.lines[firstViewLine() + i]);
}

void initCursorGeometry() {
    if (!cursorsPresent()) return;
    const Viewport& area = regions.viewports[TraceArea];
    int16_t h = static_cast<int16_t>(area.bottom - area.top);
    int16_t w = static_cast<int16_t>(area.right - area.left);
    for (int pair = 0; pair < 2; pair++) {
        CursorLine& volts = cursors.lines[2 * pair];
        CursorLine& time = cursors.lines[2 * pair + 1];
        CursorLine& db = cursors.lines[FIRST_SPECTRUM_LINE + 2 * pair];
        CursorLine& hz = cursors.lines[FIRST_SPECTRUM_LINE + 2 * pair + 1];
        volts.from = 0, volts.to = w, volts.minPos = 0, volts.maxPos = h;
        time.from = 0, time.to = h, time.minPos = 0, time.maxPos = w;
        // The spectrum plot starts right of its decibel labels and ends above its frequency labels.
        db.from = 90, db.to = w, db.minPos = 0, db.maxPos = h;
        hz.from = 0, hz.to = static_cast<int16_t>(h - 25), hz.minPos = 90, hz.maxPos = 470;
    }
}

// ---------------------------------------------------------------------------------------------
// The panel
// ---------------------------------------------------------------------------------------------

void setupCursorPanel() {
    if (!cursorsPresent()) return;
    int16_t savedStyle = regions.currentTextStyle;
    selectPanel();
    setupTextGrid(CursorPanel);
    for (TextField& field : signalLabels) prepareField(field);
    for (TextField& field : spectrumLabels) prepareField(field);
    for (TextField& field : legends) prepareField(field);
    for (int i = 0; i < SIGNAL_VALUE_COUNT; i++) {
        prepareField(values[i]);
        values[i].text = cursors.text[i];
    }
    initCursorGeometry();
    redrawCursorPanel();
    selectTextStyle(screen.traceColor, savedStyle);
}

void redrawCursorPanel() {
    if (!cursorsPresent()) return;
    int16_t savedStyle = regions.currentTextStyle;
    selectPanel();
    clearViewport();
    cursors.highlighted = 0;
    TextField* labels = viewLabels();
    for (int i = 0; i < viewLabelCount(); i++) {
        // A label left inverted when the view changed gets its normal colours back on the way.
        if (labels[i].highlighted)
            toggleHighlight(CursorPanel, labels[i]);
        else
            drawTextField(CursorPanel, labels[i]);
    }
    // The lines now stand on the cleared area: a pending "trace area erased" is served, and drawing them once
    // more would wipe them.
    drawAllCursors();
    state.redrawFlags = static_cast<int16_t>(state.redrawFlags & ~REDRAW_TRACE_ERASED);
    for (TextField& legend : legends) drawTextField(CursorPanel, legend);
    highlightCursorItem(state.selectedItem);
    computeCursorReadouts();
    selectTextStyle(screen.traceColor, savedStyle);
}

void highlightCursorItem(int16_t item) {
    if (!cursorsPresent()) return;
    int16_t savedStyle = regions.currentTextStyle;
    selectPanel();
    TextField* labels = viewLabels();
    if (cursors.highlighted != 0) clearHighlight(CursorPanel, labels[cursors.highlighted - 5]);
    if (isCursorItem(item)) {
        toggleHighlight(CursorPanel, labels[item - FIRST_CURSOR_ITEM + 1]);
        cursors.highlighted = item;
    } else {
        cursors.highlighted = 0;
    }
    selectTextStyle(screen.traceColor, savedStyle);
}

// ---------------------------------------------------------------------------------------------
// Moving a line
// ---------------------------------------------------------------------------------------------

CursorLine* cursorItemLine(int16_t item) {
    if (!cursorsPresent() || !isCursorItem(item)) return nullptr;
    return &cursors.lines[item - FIRST_CURSOR_ITEM + firstViewLine()];
}

const TextField* cursorItemLabel(int16_t item) {
    if (!cursorsPresent() || !isCursorItem(item)) return nullptr;
    return &viewLabels()[item - FIRST_CURSOR_ITEM + 1];
}

const TextField* cursorItemValue(int16_t item) {
    if (!cursorsPresent() || !isCursorItem(item)) return nullptr;
    return &values[item - FIRST_CURSOR_ITEM];
}

void adjustCursor(int16_t item, int16_t keyStep) {
    CursorLine* found = cursorItemLine(item);
    if (found == nullptr) return;
    CursorLine& line = *found;
    // Right and PgDn move a vertical line right and a horizontal line up.
    int step = line.vertical == 1 ? -keyStep : keyStep;
    bool shown = line.pos >= line.minPos;
    // A hidden line coming into view starts from its minimum, so it shows one step past it.
    if (!shown && step > 0) line.pos = line.minPos;
    int target = line.pos + step;
    if (target < line.minPos - 1 || target > line.maxPos) return;
    // One below the minimum hides the line: it is erased and not drawn again.
    if (shown) drawCursorLine(&line);
    line.pos = static_cast<int16_t>(target);
    drawCursorLine(&line);
    computeCursorReadouts();
}

// ---------------------------------------------------------------------------------------------
// The readouts
// ---------------------------------------------------------------------------------------------

// Millivolts at row p for unity gain; the probe factor and gain trim are not applied.
static int16_t lineVolts(const CursorLine& line, int32_t traceRows) {
    if (line.pos < line.minPos) return VOLTS_HIDDEN;
    int32_t level = 126 - (static_cast<int32_t>(line.pos) * 255) / traceRows - state.vertOffset;
    return static_cast<int16_t>((voltsPerDivision[state.voltScale] * level) / 43);
}

// Time of column p in units of 10 us from the left edge of the trace area.
static int32_t lineTime(const CursorLine& line) {
    uint32_t ns = sampleIntervalNs[state.timeScale] / static_cast<uint32_t>(state.timeDivisor);
    // Slow scales are brought to 10 us units before the product, which would not fit otherwise.
    bool scaled = ns > 1000000;
    if (scaled) ns /= 10000;
    if (line.pos < 0) return 0;
    uint32_t time = ns * static_cast<uint32_t>(line.pos);
    return static_cast<int32_t>(scaled ? time : time / 10000);
}

// Hundredths of a dB below the top of the spectrum plot.
static int16_t lineDb(const CursorLine& line) {
    if (line.pos < 0) return 0;
    int16_t product = static_cast<int16_t>(spectrumPlot.scaleUpperDb * line.pos);
    uint32_t db =
        static_cast<uint32_t>(static_cast<int32_t>(product)) * 100u / static_cast<uint32_t>(spectrumPlot.plotHeight);
    return static_cast<int16_t>(db);
}

// Hundredths of a hertz; half the sampling rate lies at the line's maximum.
static int32_t lineHz(const CursorLine& line) {
    if (line.pos <= line.minPos) return 0;
    // Wide enough for 125 kHz times 380 columns times 100 on the fastest scale.
    int64_t halfRate = 25000000 / timePerDivision[state.timeScale];
    int64_t hz = halfRate * (line.pos - line.minPos) * 100 / (line.maxPos - line.minPos);
    return static_cast<int32_t>(hz);
}

// Value texts are cut to the 11 characters a value field holds.
static void setCursorText(int index, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void setCursorText(int index, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(cursors.text[index], CURSOR_TEXT_SIZE, format, args);
    va_end(args);
}

// Volts with a sign place and thousandths of the magnitude.
static void setVoltsText(int index, int32_t millivolts) {
    int32_t magnitude = std::abs(millivolts);
    setCursorText(index, "%c%2ld.%3.3ld", millivolts < 0 ? '-' : ' ', static_cast<long>(magnitude / 1000),
                  static_cast<long>(magnitude % 1000));
}

// Seconds with five decimals, from units of 10 us.
static void setTimeText(int index, int32_t time) {
    setCursorText(index, "%3ld.%5.5ld", static_cast<long>(time / 100000), static_cast<long>(time % 100000));
}

static void computeSignalReadouts() {
    const CursorLine* lines = cursors.lines;
    int32_t traceRows = lines[0].maxPos - lines[0].minPos;
    cursors.volts1 = lineVolts(lines[0], traceRows);
    cursors.volts2 = lineVolts(lines[2], traceRows);
    cursors.time1 = lineTime(lines[1]);
    cursors.time2 = lineTime(lines[3]);
    // A line on row or column 0 counts as absent for the differences.
    int32_t deltaV = 0;
    if (lines[0].pos > 0 && lines[2].pos > 0) deltaV = static_cast<int32_t>(cursors.volts1) - cursors.volts2;
    int32_t deltaT = 0;
    if (lines[1].pos > 0 && lines[3].pos > 0) deltaT = std::abs(cursors.time1 - cursors.time2);
    // Volts per second in thousandths. The product needs more than 32 bits for a large difference, and the
    // text holds at most 999999.999.
    int64_t slope = 0;
    if (deltaV != 0 && deltaT != 0) slope = static_cast<int64_t>(std::abs(deltaV)) * 100000 / deltaT;
    if (slope > 999999999) slope = 999999999;
    setVoltsText(0, cursors.volts1);
    setTimeText(1, cursors.time1);
    setVoltsText(2, cursors.volts2);
    setTimeText(3, cursors.time2);
    setVoltsText(4, deltaV);
    setTimeText(5, deltaT);
    // The slope is a magnitude: its sign place stays blank.
    setCursorText(6, " %5ld.%3.3ld", static_cast<long>(slope / 1000), static_cast<long>(slope % 1000));
}

static void computeSpectrumReadouts() {
    const CursorLine* lines = cursors.lines + FIRST_SPECTRUM_LINE;
    cursors.db1 = lineDb(lines[0]);
    cursors.db2 = lineDb(lines[2]);
    cursors.hz1 = lineHz(lines[1]);
    cursors.hz2 = lineHz(lines[3]);
    setCursorText(0, "%3d.%2.2d", cursors.db1 / 100, cursors.db1 % 100);
    setCursorText(1, "%5ld.%2.2ld", static_cast<long>(cursors.hz1 / 100), static_cast<long>(cursors.hz1 % 100));
    setCursorText(2, "%3d.%2.2d", cursors.db2 / 100, cursors.db2 % 100);
    setCursorText(3, "%5ld.%2.2ld", static_cast<long>(cursors.hz2 / 100), static_cast<long>(cursors.hz2 % 100));
}

void computeCursorReadouts() {
    if (!cursorsPresent()) return;
    int count = SIGNAL_VALUE_COUNT;
    if (state.spectrumMode == 1) {
        computeSpectrumReadouts();
        count = SPECTRUM_VALUE_COUNT;
    } else {
        computeSignalReadouts();
    }
    int16_t savedStyle = regions.currentTextStyle;
    selectPanel();
    for (int i = 0; i < count; i++) drawTextField(CursorPanel, values[i]);
    selectTextStyle(screen.traceColor, savedStyle);
}

// ---------------------------------------------------------------------------------------------
// Redraws
// ---------------------------------------------------------------------------------------------

void serviceRedrawFlags() {
    if (!cursorsPresent()) return;
    if (state.redrawFlags & REDRAW_VIEW) {
        redrawCursorPanel();
        state.redrawFlags = 0;
        return;
    }
    // A cleared trace area has lost its lines; every other flag asks only for new readouts.
    if (state.redrawFlags & REDRAW_TRACE_ERASED) drawAllCursors();
    computeCursorReadouts();
    state.redrawFlags = 0;
}
