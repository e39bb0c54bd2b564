// Run statistics of the waveform update rate: sweeps completed, wall and processor time.
#include "core/runstats.h"

#include <cstdio>

#include "platform/cputime.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/stdstreams.h"

uint32_t completedSweeps = 0;

static double startWall = 0.0;
static double startCpu = 0.0;

static void reportRunStats() {
    double seconds = wallSeconds() - startWall;
    double rate = seconds > 0.0 ? completedSweeps / seconds : 0.0;
    char line[128];
    std::snprintf(line, sizeof line, "sweeps=%u seconds=%.2f rate=%.1f cpu=%.2f\n", completedSweeps, seconds, rate,
                  processCpuSeconds() - startCpu);
    writeStandardError(line);
}

void startRunStats() {
    completedSweeps = 0;
    startWall = wallSeconds();
    startCpu = processCpuSeconds();
    // Reported at exit, so that a run ended by a fatal failure after this reports as well as one that ends through
    // the main loop and the shutdown.
    if (platformOptions.stats) registerExitHandler(reportRunStats);
}
