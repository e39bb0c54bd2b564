// Processor time used by the program, for the run statistics.
#pragma once

// Seconds of processor time (user and system) used by the process so far.
double processCpuSeconds();

// Seconds of wall time since an arbitrary fixed point, from the real clock even under the virtual one.
double wallSeconds();
