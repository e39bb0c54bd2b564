// Run statistics of the waveform update rate, printed at the end of a run asked for with --stats.
#pragma once

#include <cstdint>

// What the run has done since the main loop started.
struct RunStats {
    uint32_t completedSweeps = 0;   // sweeps finished
    double startWall = 0.0;         // wall seconds at the start
    double startCpu = 0.0;          // processor seconds at the start
};

extern RunStats runStats;

// Notes the start of the main loop's run; with --stats, "sweeps=N seconds=S rate=R cpu=C" goes to standard
// error when the program exits, followed by " dropped=N" with a real source.
void startRunStats();
