// Run statistics of the waveform update rate: sweeps completed, wall and processor time.
#include "core/runstats.h"

#include <cstdio>

#include "acquisition/source.h"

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
    char line[160];
    int length = std::snprintf(line, sizeof line, "sweeps=%u seconds=%.2f rate=%.1f cpu=%.2f", completedSweeps,
                               seconds, rate, processCpuSeconds() - startCpu);
    // A real source also tells the frames it needed and lost because the program fell behind.
    if (sourceIsReal())
        std::snprintf(line + length, sizeof line - length, " dropped=%llu\n",
                      static_cast<unsigned long long>(sourceDroppedFrames()));
    else
        std::snprintf(line + length, sizeof line - length, "\n");
    writeStandardError(line);
}

void startRunStats() {
    completedSweeps = 0;
    startWall = wallSeconds();
    startCpu = processCpuSeconds();
    // Reported at exit, so a run that ends by its script running out reports as well as one ended by the quit key.
    if (platformOptions.stats) registerExitHandler(reportRunStats);
}
