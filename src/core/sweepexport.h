// The sweep on the screen saved as CSV (key F2): live, paused or viewed, signal or spectrum.
#pragma once

#include <cstdint>

// Writes the sweep shown now as the next free vantikoNNN.csv in the current directory, beside the
// screenshots, in the form of the log export, and says where it went (or why it could not) on the footer line
// and on standard output (standard error). Returns 0, or -1.
int16_t saveScreenSweep();
