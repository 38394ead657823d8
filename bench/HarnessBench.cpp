// Making a headless harness with the app's art, as every page test does: the art is read and
// parsed once per process, so each harness after the first only takes its own copy of the index.
#include <benchmark/benchmark.h>

#include "platform/Harness.h"

namespace {

void BM_HarnessWithTheArt(benchmark::State& state) {
    for (auto _ : state) {
        platform::Harness h;
        benchmark::DoNotOptimize(&h);
    }
}
BENCHMARK(BM_HarnessWithTheArt)->Unit(benchmark::kMillisecond);

}  // namespace
