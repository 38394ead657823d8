// The beanstalk game at its busiest (bench::BeanstalkGame: six clouds, one of them a lightning
// cloud, three monsters, ten pop-ups, rolling reels, hops, lit keys) ticked at 30 frames a
// second and drawn by the software renderer into 540 x 960, beside bench::StageReference
// drawing the same frame's display list, the same pixels, with SDL's best calls.
#include <benchmark/benchmark.h>

#include "BeanstalkScene.h"
#include "BenchScene.h"
#include "SceneTiming.h"

namespace {

void BM_BeanstalkFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::BeanstalkGame game;
    if (!game.playing()) {
        state.SkipWithError("the game did not reach its play");
        return;
    }
    bench::timeScene(state, target, game, 200);
}
BENCHMARK(BM_BeanstalkFrame)->Arg(540)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
