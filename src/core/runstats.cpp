// Run statistics of the waveform update rate: sweeps completed, wall and processor time.
#include "core/runstats.h"

#include <cstdio>

#include "acquisition/source.h"
#include "platform/cputime.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/stdstreams.h"

RunStats runStats;

static void reportRunStats() {
    double seconds = wallSeconds() - runStats.startWall;
    double rate = seconds > 0.0 ? runStats.completedSweeps / seconds : 0.0;
    char line[160];
    int length = std::snprintf(line, sizeof line, "sweeps=%u seconds=%.2f rate=%.1f cpu=%.2f", runStats.completedSweeps,
                               seconds, rate, processCpuSeconds() - runStats.startCpu);
    // A real source also tells the frames it needed and lost because the program fell behind.
    if (sourceIsReal())
        std::snprintf(line + length, sizeof line - length, " dropped=%llu\n",
                      static_cast<unsigned long long>(sourceDroppedFrames()));
    else
        std::snprintf(line + length, sizeof line - length, "\n");
    writeStandardError(line);
}

void startRunStats() {
    runStats.completedSweeps = 0;
    runStats.startWall = wallSeconds();
    runStats.startCpu = processCpuSeconds();
    // Reported at exit, so that a run ended by a fatal failure after this reports as well as one that ends through
    // the main loop and the shutdown.
    if (platformOptions.stats) registerExitHandler(reportRunStats);
}
