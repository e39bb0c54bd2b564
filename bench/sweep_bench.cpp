// Benchmarks of drawing and of whole sweeps as the main loop runs them, in the signal and the spectrum view.
#include <benchmark/benchmark.h>

#include "acquisition/simulator.h"
#include "bench_instrument.h"
#include "core/mainloop.h"
#include "core/runstats.h"
#include "display/trace.h"
#include "state/state.h"

// Erasing the drawn trace and plotting a sweep: 500 positions each, with their joins, on the busy screen.
static void BM_PlotAndErase(benchmark::State& bench) {
    startBenchInstrument();
    selectBusySignal();
    state.sweepStartPending = 1;
    simulateSweep(state.sampleBufferPtr, 500);
    plotTrace(state.sampleBufferPtr, 500, 0, 0);
    for (auto _ : bench) {
        eraseTrace(500, 0);
        plotTrace(state.sampleBufferPtr, 500, 0, 0);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_PlotAndErase);

// Sweeps as the main loop runs them, one per iteration, after one to settle the screen.
static void runSweeps(benchmark::State& bench) {
    runBenchSweep();
    uint32_t before = runStats.completedSweeps;
    for (auto _ : bench) runBenchSweep();
    if (runStats.completedSweeps - before != bench.iterations()) bench.SkipWithError("a pass did not complete one sweep");
}

// One whole fast sweep of 500 samples in the signal view: set-up, read, measurements, trace, status and
// measurement display, time stamp, hold.
static void BM_SignalSweep(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    runSweeps(bench);
    stopBenchInstrument();
}
BENCHMARK(BM_SignalSweep);

// The same on a busy screen, where the joins of the trace add some two thousand pixels to each of its drawings.
static void BM_SignalSweepBusy(benchmark::State& bench) {
    startBenchInstrument();
    selectBusySignal();
    runSweeps(bench);
    stopBenchInstrument();
}
BENCHMARK(BM_SignalSweepBusy);

// One whole sweep of 1025 samples in the spectrum view: read, spectrum with its display, measurements.
static void BM_SpectrumSweep(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    requestViewToggle();
    // The view changes at the next sweep boundary; the sweep after it has the spectrum's length.
    for (int i = 0; i < 3; i++) runBenchSweep();
    if (state.spectrumMode != 1 || state.sweepLength != 1025) bench.SkipWithError("the spectrum view did not start");
    runSweeps(bench);
    stopBenchInstrument();
}
BENCHMARK(BM_SpectrumSweep);
