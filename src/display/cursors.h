// The two cursor pairs over the trace area, the cursor panel with their readouts, and the redraw service.
#pragma once

#include <cstdint>

#include "display/text.h"
#include "platform/graphics.h"
#include "state/state.h"

// One cursor line. A horizontal line sits on a row, a vertical one on a column of the trace area.
struct CursorLine {
    int16_t pos;        // row or column in trace-area pixels; below minPos the line is hidden
    int16_t from;       // where the line starts along its length
    int16_t to;         // where it ends
    int16_t minPos;     // lowest position at which the line shows
    int16_t maxPos;     // highest position
    int16_t lineStyle;  // SOLID_LINE for pair 1, DASHED_LINE for pair 2
    int16_t vertical;   // 1 for a time or frequency line
};

constexpr int CURSOR_LINE_COUNT = 8;    // lines 0..3 serve the signal view, 4..7 the spectrum view
constexpr int LINES_PER_VIEW = 4;
constexpr int FIRST_SPECTRUM_LINE = 4;
constexpr int CURSOR_TEXT_COUNT = 7;
constexpr int CURSOR_TEXT_SIZE = 12;

// Sample interval per timeScale in nanoseconds: 20 x timePerDivision.
extern const uint32_t sampleIntervalNs[];   // TIME_SCALE_COUNT rows

// The cursor lines and their readouts.
struct CursorState {
    // Lines 0..3: volts 1, time 1, volts 2, time 2; lines 4..7: dB 1, Hz 1, dB 2, Hz 2. All start hidden (pos
    // -1); positions persist for the whole run, separately per view. Geometry is filled in by
    // initCursorGeometry; only the position is data.
    CursorLine lines[CURSOR_LINE_COUNT] = {
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = SOLID_LINE, .vertical = 0},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = SOLID_LINE, .vertical = 1},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = DASHED_LINE, .vertical = 0},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = DASHED_LINE, .vertical = 1},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = SOLID_LINE, .vertical = 0},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = SOLID_LINE, .vertical = 1},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = DASHED_LINE, .vertical = 0},
        {.pos = -1, .from = 0, .to = 0, .minPos = 0, .maxPos = 0, .lineStyle = DASHED_LINE, .vertical = 1},
    };

    // Readouts as last computed by computeCursorReadouts.
    int16_t volts1 = 0, volts2 = 0;  // millivolts; 31999 for a hidden line
    int32_t time1 = 0, time2 = 0;    // units of 10 us from the left edge of the trace area
    int16_t db1 = 0, db2 = 0;        // hundredths of a dB below the top of the spectrum plot
    int32_t hz1 = 0, hz2 = 0;        // hundredths of a hertz

    // The value texts of the panel: volts 1, time 1, volts 2, time 2, delta V, delta T, dV/dT in the signal
    // view; the first four hold dB 1, Hz 1, dB 2, Hz 2 in the spectrum view.
    char text[CURSOR_TEXT_COUNT][CURSOR_TEXT_SIZE] = {};

    int16_t highlighted = 0;         // the cursor item whose label is shown inverted, 0 for none
};

extern CursorState cursors;

// The line of cursor item 6..9 in the current view, and that item's label and value field in the cursor
// panel; nullptr for another item or on model 0.
CursorLine* cursorItemLine(int16_t item);
const TextField* cursorItemLabel(int16_t item);
const TextField* cursorItemValue(int16_t item);

// Every operation below returns at once on model 0.

// Prepares the panel's grid and fields, the line geometry, and draws the panel (redrawCursorPanel). Restores
// the text style it found, selected with screen.traceColor. At start-up and after the setup menu rebuilt the screen.
void setupCursorPanel();

// Sets from, to, minPos and maxPos of all eight lines from the size of the trace area; positions are kept.
void initCursorGeometry();

// Clears the panel and draws the labels, legends and readouts of the current view, and that view's four lines.
// Meant for a trace area just cleared, on which no cursor line is shown.
void redrawCursorPanel();

// Takes the inversion off the label inverted before and inverts the label of item if it is 6..9.
void highlightCursorItem(int16_t item);

// Moves the line of item 6..9 by one key step (1 Left, -1 Right, 10 PgUp, -10 PgDn) and shows the new readouts.
// A hidden line stepped up appears one step past its minimum; one step below the minimum hides it.
void adjustCursor(int16_t item, int16_t keyStep);

// Draws (or, drawn a second time, removes) one line by exclusive-or in screen.traceColor, if it is not hidden.
void drawCursorLine(const CursorLine* line);

// Draws the four lines of the current view; the drawing colour in force is restored afterwards.
void drawAllCursors();

// Recomputes the readouts of the current view, formats them into cursors.text and draws the value fields.
void computeCursorReadouts();

// Consumes redrawFlags: bit 4 redraws the whole panel; otherwise bit 8 puts the lines back on a cleared trace
// area, and the readouts are recomputed in every case. Leaves redrawFlags 0 (untouched on model 0).
void serviceRedrawFlags();
