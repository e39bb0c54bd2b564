// What the presenter needs of the X window system beneath SDL and SDL does not give: a wait on the display
// connection itself, the window's picture in memory shared with the server, shown without waiting for it, and
// whether a window manager carries out full-screen requests (for the presenter alone).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/windowlayout.h"

// Notes the X display connection of the window; where the window is not on X, nothing here applies.
void attachWindowSystem(SDL_Window* window);

// Forgets the connection (before the window is destroyed). With release, the window's picture is given back to
// the server first; without, the display is lost and only its memory is let go.
void detachWindowSystem(bool release);

// True while the window is on an X display.
bool onXDisplay();

// Waits up to the given microseconds (0: only looks) for the display connection to bring something to read (or
// for a signal). SDL's own wait wakes itself by sending an event to the window over a second connection to the
// server; one still on its way when the window is destroyed at quitting makes the X library end the process with
// status 1. Returns true when the connection has something to read; false when the time ran out. Only on an X
// display.
bool waitForDisplayInput(uint32_t microseconds);

// The window's picture: width x height pixels of bytesPerPixel bytes, rows pitch bytes apart, each pixel the sum
// of its red, green and blue bits placed by the masks.
struct WindowImage {
    uint8_t* pixels;
    int width, height, pitch, bytesPerPixel;
    uint32_t redMask, greenMask, blueMask;
};

// The window's picture at the given size in pixels, in memory shared with the X server: made at the first call
// and again whenever the size changes, when what it held is lost. Null where the window is not on an X display,
// the display is not on this machine or has no shared memory, or the picture cannot be made: the presenter then
// draws through SDL's window surface, which waits for the server after every frame.
const WindowImage* prepareWindowImage(int width, int height);

// Shows the rectangles of the picture in the window. It returns without waiting for the server: whatever is drawn
// into the picture before the server has copied a rectangle is shown again by the frame that drew it.
void showWindowImage(const WindowRect* rects, int count);

// True when a window manager runs that follows the standard full-screen request; false on an X display without
// one, where the presenter fills the display with the window itself. True where the window is not on X.
bool windowManagerDoesFullscreen();
