// The unit choosers while a child flings the map (bench::ChooserScene: the real page with 200
// unit clips of one level, their marks, stars and counts, the level band and the top bar)
// ticked at 30 frames a second and drawn by the software renderer, beside bench::StageReference
// drawing the same frame's display list with SDL's best calls (bench/SceneTiming.h).
#include <benchmark/benchmark.h>

#include "ChooserScene.h"
#include "SceneTiming.h"

namespace {

void BM_Chooser(benchmark::State& state) {
    const auto page = static_cast<std::uint32_t>(state.range(0));
    const int w = static_cast<int>(state.range(1));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::ChooserScene scene(page);
    // Four flings down and up first.
    bench::timeScene(state, target, scene, 160);
}
// The valley's chooser (page 15) and the beanstalk's (16), in a half-size window and at the
// stage's size.
BENCHMARK(BM_Chooser)
    ->Args({15, 540})
    ->Args({15, 1080})
    ->Args({16, 540})
    ->Args({16, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
