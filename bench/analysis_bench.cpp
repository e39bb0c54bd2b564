// Benchmarks of the simulator, the measurements, the DSP interpolation and the transforms, with the sine floor
// that no sweep can beat and FFTW's transform of the same size as the reference.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "acquisition/simulator.h"
#include "analysis/dsp.h"
#include "analysis/fft.h"
#include "analysis/measure.h"
#include "bench_instrument.h"
#include "state/state.h"

namespace {

// Fills the sample buffer with one sweep of the benchmark signal.
void acquireBenchSweep(uint16_t count) {
    state.sweepStartPending = 1;
    state.sweepPhaseStart = 0;
    simulateSweep(state.sampleBufferPtr, count);
}

// A frame of the benchmark signal for the transforms: samples about mid-scale, as the spectrum feeds them.
std::vector<COMPLEX> floatFrame(int n) {
    std::vector<COMPLEX> frame(n);
    for (int i = 0; i < n; i++) frame[i] = {static_cast<float>(state.sampleBufferPtr[i] - 128), 0.0f};
    return frame;
}

}  // namespace

// The sine evaluations alone of a sweep of that many samples, at the phases the simulator reduces them to.
static void BM_SineFloor(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    const int n = static_cast<int>(bench.range(0));
    std::vector<double> phases(n);
    for (int i = 0; i < n; i++) {
        double t = static_cast<double>(static_cast<long double>(i) * sampleInterval[state.timeScale]);
        phases[i] = std::fmod(demoFrequencies[state.demoFreqIndex] * (t * ANGULAR_FACTOR), ANGULAR_FACTOR);
    }
    for (auto _ : bench) {
        for (double phase : phases) benchmark::DoNotOptimize(simulatorSine(phase));
    }
    stopBenchInstrument();
}
BENCHMARK(BM_SineFloor)->Arg(500)->Arg(1025);

static void BM_SimulateSweep(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    const uint16_t n = static_cast<uint16_t>(bench.range(0));
    for (auto _ : bench) {
        acquireBenchSweep(n);
        benchmark::DoNotOptimize(state.sampleBufferPtr[n - 1]);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_SimulateSweep)->Arg(500);

static void BM_MeasureSweep(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    acquireBenchSweep(state.sweepLength);
    for (auto _ : bench) {
        measureSweep();
        benchmark::DoNotOptimize(state.vRms);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_MeasureSweep);

// The heaviest interpolation: 64 samples of the window through four doubling steps to 1024 values.
static void BM_DspX16(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    acquireBenchSweep(state.sweepLength);
    std::vector<uint8_t> acquired(state.sampleBufferPtr, state.sampleBufferPtr + DSP_OUTPUT_LENGTH);
    for (auto _ : bench) {
        // The interpolation writes its result over the window, so each run starts from the acquired sweep.
        std::memcpy(state.sampleBufferPtr, acquired.data(), acquired.size());
        applyDspMode(state.sampleBufferPtr, DSP_X16);
        benchmark::DoNotOptimize(state.sampleBufferPtr[0]);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_DspX16);

// The transforms work in place; every run starts from the same frame, copied in as part of the run.
static void BM_FftFloat256(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    acquireBenchSweep(256);
    std::vector<COMPLEX> frame = floatFrame(256);
    COMPLEX* work = static_cast<COMPLEX*>(analysisWork.complexWork);
    for (auto _ : bench) {
        std::memcpy(work, frame.data(), frame.size() * sizeof(COMPLEX));
        fftForwardFloat(work, 8);
        benchmark::DoNotOptimize(work[1].re);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_FftFloat256);

// FFTW's single-precision transform of n points, planned once for its best speed, over a frame of the
// benchmark signal: the reference for our transforms of the same size.
static void runFftwFloat(benchmark::State& bench, int n) {
    startBenchInstrument();
    selectBenchSignal();
    acquireBenchSweep(static_cast<uint16_t>(n));
    std::vector<COMPLEX> frame = floatFrame(n);
    fftwf_complex* work = fftwf_alloc_complex(n);
    fftwf_plan plan = fftwf_plan_dft_1d(n, work, work, FFTW_FORWARD, FFTW_MEASURE);
    for (auto _ : bench) {
        std::memcpy(work, frame.data(), frame.size() * sizeof(COMPLEX));
        fftwf_execute(plan);
        benchmark::DoNotOptimize(work[1][0]);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(work);
    stopBenchInstrument();
}

// The reference for BM_FftFloat256.
static void BM_FftFloat256_Fftw(benchmark::State& bench) { runFftwFloat(bench, 256); }
BENCHMARK(BM_FftFloat256_Fftw);

static void BM_FftFixed1024(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    acquireBenchSweep(1024);
    std::vector<COMPLEXI> frame(1024);
    for (int i = 0; i < 1024; i++) frame[i] = {state.sampleBufferPtr[i] - 128, 0};
    COMPLEXI* work = static_cast<COMPLEXI*>(analysisWork.complexWork);
    for (auto _ : bench) {
        std::memcpy(work, frame.data(), frame.size() * sizeof(COMPLEXI));
        fftForwardFixed(work, 10);
        benchmark::DoNotOptimize(work[1].re);
    }
    stopBenchInstrument();
}
BENCHMARK(BM_FftFixed1024);

// The reference for BM_FftFixed1024: FFTW has no fixed-point transform, so its float one of the same size.
static void BM_FftFloat1024_Fftw(benchmark::State& bench) { runFftwFloat(bench, 1024); }
BENCHMARK(BM_FftFloat1024_Fftw);
