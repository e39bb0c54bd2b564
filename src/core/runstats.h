// Run statistics of the waveform update rate, printed at the end of a run asked for with --stats.
#pragma once

#include <cstdint>

extern uint32_t completedSweeps;   // sweeps finished since the main loop started

// Notes the start of the main loop's run; with --stats, "sweeps=N seconds=S rate=R cpu=C" goes to standard
// error when the program exits, followed by " dropped=N" with a real source.
void startRunStats();
