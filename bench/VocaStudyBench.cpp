// The word study's two scenes (bench::WordStudy: the level chooser with its map flung, a
// pre-test quiz being answered), the real pages on the headless harness, timed by
// bench::timeScene beside bench::StageReference drawing the same display list.
#include <benchmark/benchmark.h>

#include "BenchScene.h"
#include "SceneTiming.h"
#include "VocaStudyScene.h"

namespace {

void BM_VocaStudyScene(benchmark::State& state) {
    const auto scene = static_cast<bench::StudyScene>(state.range(0));
    const int w = static_cast<int>(state.range(1));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::WordStudy study(scene);
    if (!study.ready()) {
        state.SkipWithError(scene == bench::StudyScene::Chooser ? "the chooser did not open" : "the quiz did not open");
        return;
    }
    bench::timeScene(state, target, study, 120);
}
BENCHMARK(BM_VocaStudyScene)
    ->ArgNames({"scene", "width"})
    ->Args({0, 540})
    ->Args({1, 540})
    ->Args({0, 1080})
    ->Args({1, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
