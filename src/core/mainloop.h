// The main acquisition-display loop: advances the sweep, then handles every waiting key; the one way a run ends.
#pragma once

#include <cstdint>

// What the loop keeps between its passes.
struct MainLoop {
    int16_t running = 1;                // 1 until the quit key; the loop ends after the keys already waiting
    int16_t spectrumTogglePending = 0;  // F or B asked for the other view at the next sweep boundary
};

extern MainLoop mainLoop;

// Runs passes until the quit key, or until the platform asks the run to end (the window closed, the keys used
// up); either way the caller then shuts the instrument down.
void runMainLoop();

// The quit key: the loop ends once the keys already waiting are handled.
void requestQuit();

// F or B: the other view at the next sweep boundary.
void requestViewToggle();

// One pass: the acquisition part (when a device is present and log view mode is off), then the keys.
void runLoopPass();
