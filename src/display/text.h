// The screen regions, the text styles and the text primitives: fields on a region's character grid, erased
// by a bar and inverted to mark a selection. Every primitive selects its own viewport and draws in copy mode,
// then leaves exclusive-or as the standing write mode.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// --- Viewports -----------------------------------------------------------------------------------------------

constexpr int VIEWPORT_COUNT = 7;

// Viewport numbers.
constexpr int16_t TraceArea = 0;        // the graticule and the trace (or the spectrum)
constexpr int16_t ReadoutArea = 1;      // the band above the trace area: title, readouts, footer
constexpr int16_t ParameterPanel = 2;   // left of the trace area; model variant 1 only
constexpr int16_t ReadoutRight = 3;     // right part of the readout band; nothing draws in it
constexpr int16_t CursorPanel = 4;      // right of the trace area; model variant 1 only
constexpr int16_t MeasurementArea = 5;  // right half of the readout band, below the title line
constexpr int16_t FullScreen = 6;       // the whole screen (setup menu)

// One screen region in screen pixels; the rectangle includes its right and bottom edges.
struct Viewport {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
    int16_t clip;   // 1: drawing is clipped to the rectangle (every entry)
};


// --- Text styles ---------------------------------------------------------------------------------------------

constexpr int TEXT_STYLE_COUNT = 3;

// One text style: 0 the title, 1 ordinary readouts and labels, 2 footer, clock and the side panels.
struct TextStyle {
    int16_t font;           // 0 bit-mapped, 1 triplex, 2 small, 8 complex
    int16_t direction;      // 0 horizontal
    int16_t charSize;       // magnification handed to the graphics layer
    int16_t horizJustify;   // 0: text starts at x
    int16_t vertJustify;    // 2: text hangs below y
    int16_t cellWidth;      // pixel width of "W" in this style
    int16_t cellHeight;     // pixel height of "Tp" in this style
    int16_t fillDrop;       // pixels by which the erase bar lies below the text origin
};


// --- Text grids ----------------------------------------------------------------------------------------------

// The character grid laid over one viewport, per text style.
struct TextGrid {
    int16_t width;                          // right - left
    int16_t height;                         // bottom - top
    int16_t lastRow[TEXT_STYLE_COUNT];      // largest usable row index
    int16_t lastCol[TEXT_STYLE_COUNT];      // largest usable column index
    uint8_t xMargin[TEXT_STYLE_COUNT];      // pixels from the viewport's left edge to column 0
    uint8_t yMargin[TEXT_STYLE_COUNT];      // always 0
};

// The screen's regions with their text styles and grids.
struct ScreenRegions {
    Viewport viewports[VIEWPORT_COUNT] = {};     // filled by startGraphics
    TextStyle textStyles[TEXT_STYLE_COUNT] = {}; // filled and measured by measureTextStyles
    int16_t currentTextStyle = 0;                // the style selected last
    TextGrid textGrids[VIEWPORT_COUNT] = {};
};

extern ScreenRegions regions;

// One text item on the grid of its viewport. The owner of the field owns its text.
struct TextField {
    int16_t col;            // column on the grid
    int16_t row;            // row on the grid
    int16_t prevWidth;      // pixel width of the text drawn last: the next draw erases this much
    const char* text;       // NUL-terminated
    int16_t color;          // text colour
    int16_t bgColor;        // colour of the erase bar
    uint8_t highlighted;    // 1 while shown inverted
    uint8_t style;          // text style 0..2
};

// --- Operations ----------------------------------------------------------------------------------------------

// Makes viewport vp the graphics viewport (rectangle and clip flag). Returns 0, or -1 for vp outside 0..6
// with nothing changed.
int16_t selectViewport(int16_t vp);

// Sets the drawing colour, font, direction, size and justification of the style and records it in
// regions.currentTextStyle. The graphics error state is read and discarded.
void selectTextStyle(int16_t color, int16_t style);

// Computes regions.textGrids[vp] from the viewport's rectangle and the measured cell sizes of the three styles; the
// grid is centred horizontally. Call after measureTextStyles.
void setupTextGrid(int16_t vp);

// Erases the field's previous text (a bar prevWidth wide) and draws its text at its cell. Returns 0, or -1
// when the cell lies outside the grid (nothing drawn, prevWidth kept).
int16_t drawTextField(int16_t vp, TextField& field);

// A field as it was drawn last through showTextField: enough to tell whether drawing it again would leave every
// pixel as it is.
constexpr int SHOWN_TEXT_SIZE = 32;
struct ShownField {
    ScreenWatch watch;                  // where that drawing went, and whether anything was drawn there since
    int16_t vp = -1;
    Viewport viewport = {};             // the viewport's rectangle and clip then
    TextStyle textStyle = {};           // the style then
    int x = 0, y = 0;                   // the cell's corner in the viewport
    int16_t color = 0, bgColor = 0;
    int16_t barWidth = 0;               // width of the bar that erased under the text
    bool textKept = false;              // text holds the whole text (a longer one is never taken as shown)
    char text[SHOWN_TEXT_SIZE] = {};
};

// Draws the field as drawTextField does, unless the screen shows it already: the same text in the same place,
// style and colours as its last drawing through here, on a bar at least as wide as the one it would erase now,
// with nothing drawn over it since. Either way the drawing state is left as drawTextField leaves it.
int16_t showTextField(int16_t vp, TextField& field, ShownField& shown);

// Inverts the field: swaps its colours, fills its box (sized by the current text style) in the former text
// colour and redraws it. A second call turns it back.
void toggleHighlight(int16_t vp, TextField& field);

// Turns a highlighted field back to its normal colours on a box one pixel larger on every side, and redraws
// it. Does nothing to a field that is not highlighted. Returns 0.
int16_t clearHighlight(int16_t vp, TextField& field);

// A rectangle in screen pixels, edges included.
struct ScreenBox {
    int left, top, right, bottom;
};

// Where the field's text stands on the screen as it was drawn last: its erase bar, prevWidth wide (a field
// never drawn, or drawn empty, is a box of no width at its cell).
ScreenBox fieldBox(int16_t vp, const TextField& field);

// Draws a rectangle one pixel outside viewport vp, in screen coordinates, with the colour, write mode and
// viewport in force: the caller has the full screen selected.
void frameViewport(int16_t vp);

// Draws text at (x, y) of the active viewport in copy mode with the colour and style in force, erasing
// nothing, then restores exclusive-or.
void drawTextAt(int16_t x, int16_t y, const char* text);
