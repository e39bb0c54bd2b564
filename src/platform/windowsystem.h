// What the presenter needs of the X window system beneath SDL and SDL does not give: a wait on the display
// connection itself, and whether a window manager carries out full-screen requests (for the presenter alone).
#pragma once

#include <SDL.h>

// Notes the X display connection of the window; where the window is not on X, nothing here applies.
void attachWindowSystem(SDL_Window* window);

// Forgets the connection (before the window is destroyed).
void detachWindowSystem();

// True while the window is on an X display.
bool onXDisplay();

// Waits up to the given milliseconds for the display connection to bring something to read (or for a signal).
// SDL's own wait wakes itself by sending an event to the window over a second connection to the server; one
// still on its way when the window is destroyed at quitting makes the X library end the process with status 1.
// Returns true when the connection has something to read; false when the time ran out. Only on an X display.
bool waitForDisplayInput(int milliseconds);

// True when a window manager runs that follows the standard full-screen request; false on an X display without
// one, where the presenter fills the display with the window itself. True where the window is not on X.
bool windowManagerDoesFullscreen();
