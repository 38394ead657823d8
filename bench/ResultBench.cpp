// The beanstalk's result page at its busiest (bench::BeanResultScene: the real page with its
// four phases running, then the level-up popup) ticked at 30 frames a second and drawn by the
// software renderer, beside bench::StageReference drawing the same frame's display list with
// SDL's best calls (bench/SceneTiming.h).
#include <benchmark/benchmark.h>

#include "ResultScene.h"
#include "SceneTiming.h"

namespace {

void BM_BeanResult(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::BeanResultScene scene;
    bench::timeScene(state, target, scene, 30);
}
// In a half-size window and at the stage's size.
BENCHMARK(BM_BeanResult)->Arg(540)->Arg(1080)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
