// Benchmark of the machine under the loop: the processor time that one rest of a hundredth costs the program
// before it does any work, the floor of every mode that wakes at each hundredth of the clock.
#include <benchmark/benchmark.h>

#include "platform/presenter.h"

static void BM_RestOneHundredth(benchmark::State& bench) {
    for (auto _ : bench) waitForPresenter(10000);
}
BENCHMARK(BM_RestOneHundredth)->Iterations(200);
