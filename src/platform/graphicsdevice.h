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

// A one-pixel line between two points in screen coordinates, clipped. Bit 15 of the pattern goes to the first
// pixel from the end with the smaller major coordinate, so both directions set the same pixels.
void rasterizeLine(int x1, int y1, int x2, int y2, unsigned pattern, int color, int mode);

// Records that the picture changed.
void noteScreenChange();

// The text console drawn as a PC text mode showed it (720x400, 9x16 cells, light grey on black).
ScreenImage renderTextConsole();
