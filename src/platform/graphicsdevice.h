// The state of our graphics device, shared by its drawing, text and picture parts (not for use above the
// platform layer: the instrument draws through graphics.h).
#pragma once

#include <cstdint>

#include "platform/graphics.h"

constexpr int MAX_SCREEN_WIDTH = 720;
constexpr int MAX_SCREEN_HEIGHT = 480;

struct GraphicsDevice {
    bool open;                  // graphics mode is showing instead of the text console
    int width, height;          // pixels of the mode
    int maxColor;               // 15, or 1 on the monochrome adapter; also the mask applied to colour numbers
    uint8_t pixels[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT];  // palette indices, width per row
    uint32_t palette[16];       // displayed colour of each index, 0xRRGGBB

    int originX, originY;       // the viewport's top-left corner, screen coordinates
    int clipLeft, clipTop, clipRight, clipBottom;  // where drawing may land, screen coordinates, edges included

    int color;                  // drawing colour as set (masked when pixels are written)
    int writeMode;              // COPY_PUT or XOR_PUT
    LineSettings line;
    int fillPattern, fillColor;

    int font, charSize;         // text always runs horizontally
    int horizJustify, vertJustify;

    int result;                 // the code graphicsResult reports next
    uint64_t generation;        // counts every change of the picture
};

extern GraphicsDevice graphics;

// Writes one pixel at screen coordinates if it lies in the clip rectangle: copied, or exclusive-or'ed with
// the colour in XOR_PUT mode. The colour is masked to the mode's colours.
void plotPixel(int x, int y, int color, int mode);

// A clip rectangle in pixels of a framebuffer, edges included.
struct ClipRect {
    int left, top, right, bottom;
};

// True when the rectangle from (left, top) to (right, bottom), edges included, meets r. Rows are compared first:
// most drawing lies above or below the rectangles it is asked about.
inline bool meets(const ClipRect& r, int left, int top, int right, int bottom) {
    return bottom >= r.top && top <= r.bottom && right >= r.left && left <= r.right;
}

// The visible steps of a line over a framebuffer: where the first one's pixel is and how each step moves it.
struct LineWalk {
    int64_t steps;                  // visible steps along the major axis
    int64_t index;                  // framebuffer index of the first visible step's pixel
    int64_t minor;                  // its minor coordinate, checked against the clip rectangle at every step
    int64_t majorStride;            // index change of one step along the major axis
    int64_t minorStride;            // index change when the minor coordinate moves one pixel on
    int64_t direction;              // that move of the minor coordinate, +1 or -1
    int64_t minorLow, minorHigh;    // the clip rectangle across the major axis
    bool minorInside;               // every step's minor coordinate lies within minorLow .. minorHigh
    int64_t remainder, twiceMinor, twiceMajor;  // the running division that places the minor coordinate
    unsigned pattern;               // the style, turned so that its bit 15 falls on the first visible step
};

// Prepares the walk of the line from (x1, y1) to (x2, y2) over a framebuffer of the given width, clipped to
// clip: the pixels of rasterizeLine. Returns false when no step of the line lies in the clip rectangle.
bool beginLineWalk(int x1, int y1, int x2, int y2, unsigned pattern, int width, const ClipRect& clip, LineWalk* w);

// Sets the walk's pixels of the framebuffer: copied, or exclusive-or'ed with value in XOR_PUT mode.
void walkLine(const LineWalk& w, uint8_t* pixels, uint8_t value, int mode);

// A one-pixel line between two points in screen coordinates, clipped. Bit 15 of the pattern goes to the first
// pixel from the end with the smaller major coordinate, so both directions set the same pixels.
void rasterizeLine(int x1, int y1, int x2, int y2, unsigned pattern, int color, int mode);

// Draws character c of the current stroked font and size from its strokes, its text corner (the position of
// LEFT_TEXT, TOP_TEXT) at (left, top) in screen coordinates, in the drawing colour, clipped: the pixels that
// drawText sets for it, rasterised afresh. Does nothing for the bit-mapped font.
void strokeCharacter(int left, int top, unsigned char c);

// Records that the picture changed (the palette, or the text console in place of the framebuffer).
void noteScreenChange();

// Records that the framebuffer was drawn within the rectangle of screen coordinates (edges included, inside the
// screen): the picture changed there.
void noteDrawn(int left, int top, int right, int bottom);

// Where the framebuffer was drawn since forgetScreenChanges, row by row (see PictureChanges).
struct DrawnRows {
    int16_t left[MAX_SCREEN_HEIGHT];
    int16_t right[MAX_SCREEN_HEIGHT];
};

extern DrawnRows drawnRows;

// The drawing put off (putOffDrawing) and the rectangle it covers.
struct PutOffDrawing {
    void (*draw)();             // null when none is put off
    ClipRect rect;
};

extern PutOffDrawing putOff;

// Runs the drawing put off, if any, with the drawing state kept around it.
void runPutOffDrawing();

// Before drawing within the rectangle (screen coordinates, edges included): a drawing put off that it touches runs
// first, so that the two come out in the order they were asked for.
inline void settlePutOff(int left, int top, int right, int bottom) {
    if (putOff.draw != nullptr && meets(putOff.rect, left, top, right, bottom)) runPutOffDrawing();
}

// Where drawing concerns the screen watches: a rectangle around every watch that holds, the whole plane while one
// is gathered, and none (top past every row) when neither.
extern ClipRect watchedArea;

// Tells the screen watches that the rectangle (screen coordinates, edges included) was drawn: a watch being
// gathered takes it in, a watch it touches ends.
void touchScreenWatches(int left, int top, int right, int bottom);

inline void noteWatchesDrawn(int left, int top, int right, int bottom) {
    if (meets(watchedArea, left, top, right, bottom)) touchScreenWatches(left, top, right, bottom);
}

// The text console drawn as a PC text mode showed it (720x400, 9x16 cells, light grey on black).
ScreenImage renderTextConsole();
