// Where the instrument's samples come from: the built-in simulator (the default), the PC's audio input, or a
// sound file played as if it were live. The source is chosen by the run options before the screen opens and
// sits beneath the device operations; the rest of the program learns of it only through the queries below.
#pragma once

#include <cstdint>

// Prints the name of every audio capture device, one a line, on standard output. Returns the exit status: 0,
// or 2 (after a line on standard error) when audio cannot be started.
int listSignalSources();

// Opens the source that --source, --channel, --full-scale and --rate ask for; the simulator needs nothing.
// Returns 0, or 2 after one line on standard error naming the problem, with nothing left open.
int openSignalSource();

// Closes a real source; runs as an exit handler once one is open. Harmless when none is.
void closeSignalSource();

// --- Read-only queries for the screen ----------------------------------------------------------------------

// True when the samples come from a real signal, not from the simulator.
bool sourceIsReal();

// The source and its rate for the window's title, e.g. "audio 48000 Hz" or "file tone.wav 44100 Hz"; "" for
// the simulator.
const char* sourceTitle();

// True while the source has gone away (a device unplugged or its server gone, a file that cannot be read):
// no samples come, and capture resumes by itself when the source is back.
bool sourceLost();

// True when the time base asks for samples closer together than the source's frames, so that the trace is an
// interpolation between frames rather than measured detail.
bool sourceInterpolates();

// Frames the instrument needed that were overwritten before it could read them (it fell behind).
uint64_t sourceDroppedFrames();
