// Where the window puts the screen: a 4:3 monitor picture at an integer scale where one fits, and the phosphor
// tint of the monochrome monitor.
#pragma once

#include <cstdint>

struct WindowRect {
    int x;
    int y;
    int width;
    int height;
};

// Height of the picture a screen of this width makes on a 4:3 monitor: every adapter mode fills the tube, so
// 640x350 and 720x348 are stretched upright just as 640x480 shows square pixels.
int monitorHeight(int screenWidth);

// The rectangle of the output (outputWidth x outputHeight pixels) that shows the screen: 4:3, centred, the
// largest whole multiple of screenWidth x monitorHeight that fits, or the largest 4:3 rectangle when not even
// one multiple fits. Never wider or taller than the output; empty only for an empty output.
WindowRect fitScreenToOutput(int screenWidth, int outputWidth, int outputHeight);

// The screen pixel (*sx, *sy) under the output point (px, py) of a picture placed at fit, for a screen of
// screenWidth x screenHeight. True when the point lies on the picture; the pixel is held to the screen's edges
// either way. False also for an empty picture (the pixel is then 0, 0).
bool pictureToScreen(const WindowRect& fit, int screenWidth, int screenHeight, int px, int py, int* sx, int* sy);

// The start scale of the window: the requested one when it is 1 or more, otherwise the largest whole multiple
// whose window fits the usable desktop (boundsWidth x boundsHeight), and at least 1.
int chooseWindowScale(int requestedScale, int screenWidth, int boundsWidth, int boundsHeight);

// The colour of a phosphor named "green" or "amber" (0xRRGGBB), or 0 for white and anything else: no tint.
uint32_t phosphorColor(const char* name);

// A displayed colour (0xRRGGBB) as the tinted phosphor shows it: its brightness in the phosphor's colour.
// A phosphor of 0 leaves the colour as it is.
uint32_t tintColor(uint32_t color, uint32_t phosphor);
