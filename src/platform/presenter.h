// Shows the screen to the user: an SDL window, or nothing at all in a headless run (the null presenter).
#pragma once

#include <cstdint>

// Opens the window as the options ask (nothing when headless). Returns 0, or -1 when no display can be had;
// the program then runs on with the console on standard output and graphics cannot be opened.
int openPresenter();

// True when a window is showing the screen.
bool presenterHasDisplay();

// Pumps window events (keys go to the keyboard queue; closing the window asks the run to end, as the quit key
// does) and presents the screen when it changed and a refresh is due. Never waits for a refresh interval.
void servicePresenter();

// Gives up the processor for up to the given microseconds: in a window until an event arrives (it is fetched
// at once, so a key is queued when this returns) or a frame of a changed screen falls due, whichever comes
// first; without a window it simply sleeps.
void waitForPresenter(uint32_t microseconds);

// The run is ending (its end was asked for, or the shutdown begins): the screen as it is now is the last picture
// shown, whatever the way out does to the screen afterwards (a page goes on showing it once the program has
// ended). Only the first call counts.
void holdFinalPicture();

// Puts the window's title: the instrument model once it is chosen.
void setPresenterTitle(const char* title);

// Closes the window. Harmless when none is open.
void closePresenter();
