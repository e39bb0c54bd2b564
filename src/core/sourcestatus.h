// What the screen says about a real signal source: the window's title with the source and its rate, and the
// notice of a lost source, of an interpolated trace, or of a key that only the simulator knows.
#pragma once

#include <cstdint>

// The brief note of a simulator key.
struct SourceStatus {
    bool simulatorKeyNoted = false;   // a simulator key was pressed with a real source
    uint64_t simulatorKeyMs = 0;      // program time of the press
};

extern SourceStatus sourceStatus;

// Puts the window's title for the model: "VANTIKO Ip" alone with the simulator, "VANTIKO Ip - audio 48000 Hz"
// with a real source.
void showWindowTitle(const char* model);

// Brings the source notice up to date; once a pass of the main loop. Nothing with the simulator.
void updateSourceNotice();

// Notes a key; one that chooses the simulator's signal (0, 5 to 9) does nothing with a real source, and the
// notice says so for a moment.
void noteSimulatorKey(int key);
