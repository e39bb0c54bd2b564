// The main acquisition-display loop: advances the sweep, then handles every waiting key.
#pragma once

#include <cstdint>

extern int16_t running;                // 1 until the quit key; the loop ends after the keys already waiting
extern int16_t spectrumTogglePending;  // F or B asked for the other view at the next sweep boundary

// Runs passes until the quit key.
void runMainLoop();

// One pass: the acquisition part (when a device is present and log view mode is off), then the keys.
void runLoopPass();
