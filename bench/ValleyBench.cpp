// The valley battle at its busiest (bench::ValleyBattle: two genies, two monsters, one of them
// attacking, the damage number, the score, 24 keys, the clock, the map's blind) ticked at 30
// frames a second and drawn by the software renderer, beside bench::StageReference drawing the
// same frame's display list, the same pixels, with SDL's best calls: every mesh and text
// texture made on the first frame that shows it, a frame being the walk over the visible
// objects, their matrices and the calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchScene.h"
#include "StageReference.h"
#include "ValleyBattleScene.h"

namespace {

using kingOfvalley::GamePage;

void BM_ValleyBattle(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::ValleyBattle battle;
    if (!battle.game() || battle.game()->state().keyboardBtnNum != 25) {
        const auto s = battle.game() ? battle.game()->state() : GamePage::State{};
        const std::string why = "the battle did not reach its busy round: seq " + std::to_string(s.curSeq) + " of " +
            std::to_string(s.totalSeq) + ", keys " + std::to_string(s.keyboardBtnNum - 1);
        state.SkipWithError(why.c_str());
        return;
    }
    bench::StageReference reference(target);
    bench::DrawCounts counts;
    // A few rounds first, so every picture has its texture as in a used app.
    for (int i = 0; i < 200; ++i) {
        battle.step();
        target.draw(battle.h.stage());
        reference.draw(battle.h.stage(), counts);
    }
    double tick = 0, draw = 0, ref = 0;
    counts = {};
    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    for (auto _ : state) {
        battle.input();
        const auto t0 = clock::now();
        battle.h.frames(1);
        const auto t1 = clock::now();
        target.draw(battle.h.stage());
        const auto t2 = clock::now();
        reference.draw(battle.h.stage(), counts);
        SDL_RenderPresent(target.sdl);
        const auto t3 = clock::now();
        tick += seconds(t0, t1);
        draw += seconds(t1, t2);
        ref += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t2));
    }
    using C = benchmark::Counter;
    state.counters["tickMs"] = C(tick * 1000, C::kAvgIterations);
    state.counters["drawMs"] = C(draw * 1000, C::kAvgIterations);
    state.counters["referenceMs"] = C(ref * 1000, C::kAvgIterations);
    state.counters["ratio"] = ref > 0 ? draw / ref : 0;
    state.counters["frameShare"] = C((tick + draw) / 0.0333, C::kAvgIterations);
    // The last frame's calls of each, to tell a drawing difference from a speed difference.
    state.counters["copies"] = target.renderer->stats().copies;
    state.counters["triangles"] = target.renderer->stats().triangles;
    state.counters["rects"] = target.renderer->stats().rects;
    const double frames = static_cast<double>(state.iterations());
    state.counters["refCopies"] = frames > 0 ? counts.copies / frames : 0;
    state.counters["refTriangles"] = frames > 0 ? counts.triangles / frames : 0;
    state.counters["refRects"] = frames > 0 ? counts.rects / frames : 0;
}
BENCHMARK(BM_ValleyBattle)->Arg(540)->Arg(1080)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
