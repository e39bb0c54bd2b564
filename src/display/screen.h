// Graphics start-up, the screen layout derived from the adapter's resolution, the colours, and the fixed
// parts of the screen: the region frames and the graticule of the trace area.
#pragma once

#include <cstdint>

// --- Layout (set by startGraphics) ---------------------------------------------------------------------------

// screen.sizeFlags bits.
constexpr int16_t SIZE_NARROW = 1;       // narrower than 500 pixels
constexpr int16_t SIZE_VERY_SHORT = 2;   // shorter than 300 pixels
constexpr int16_t SIZE_SHORT = 4;        // shorter than 350 pixels

// The screen's layout, set by startGraphics, and its colours (palette indices), which graphics start-up
// clamps to the mode it opens.
struct ScreenState {
    int16_t traceWidth = 500;       // trace area width; 250 on a screen narrower than 500 pixels
    int16_t traceHeight = 240;      // trace area height; 120 on a screen shorter than 300 pixels
    int16_t marginX = 3;            // offset of the readout band and side panels from the screen edge
    int16_t marginY = 3;
    int16_t sizeFlags = 0;          // SIZE_* bits of the mode's screen
    int16_t maxX = 0;               // largest x of the mode
    int16_t maxY = 0;               // largest y of the mode

    int16_t backgroundColor = 1;    // screen and text-field background; 0 on black or monochrome screens
    int16_t gridColor = 7;          // frames and division lines; clamped to the mode's colours
    int16_t traceColor = 63;        // trace, cursors, ordinary text; clamped to the mode's colours
    int16_t panelTextColor = 63;    // text of the parameter and cursor panels; not clamped
    int16_t panelTextStyle = 2;     // the text style of the parameter and cursor panels
};

extern ScreenState screen;

// Opens graphics (automatic detection), lays out the viewports, clamps the colours, draws the frames and the
// graticule, measures the text styles and computes the spectrum layout. blackBackground is 1 for a black
// screen. When graphics cannot be opened: prints "Graphics error: %s\n" and "Press any key to halt:", waits
// for a key and ends the program with status 255 (0 when the run is asked to end meanwhile).
void startGraphics(int16_t blackBackground);

// drawScreenFrame modes.
constexpr int16_t DRAW_GRATICULE = 0;              // the graticule alone
constexpr int16_t DRAW_GRATICULE_AND_STYLES = 1;   // the graticule, then the text styles measured
constexpr int16_t DRAW_WHOLE_FRAME = 2;            // the region frames as well

// DRAW_WHOLE_FRAME: frames the regions, draws the graticule and measures the text styles;
// DRAW_GRATICULE_AND_STYLES: the graticule and the text styles. Both leave ReadoutArea selected. Every mode
// sets spectrumFrameDirty.
void drawScreenFrame(int16_t mode);

// Clears the trace area and draws the graticule (ticks in the colour in force, division lines in
// screen.gridColor), marks every plotted trace position empty and leaves exclusive-or as write mode.
void drawGraticule();

// Fills the text style table for screen.sizeFlags and measures each style's cell ("W" wide, "Tp" high).
void measureTextStyles();

// Closes graphics and returns to the text console: the exit handler that start-up registers.
void shutdownGraphics();
