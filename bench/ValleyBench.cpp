// The valley battle at its busiest (bench::ValleyBattle: two genies, two monsters, one of them
// attacking, the damage number, the score, 24 keys, the clock, the map's blind) ticked at 30
// frames a second and drawn by the software renderer, beside bench::StageReference drawing the
// same frame's display list, the same pixels, with SDL's best calls: every mesh and text
// texture made on the first frame that shows it, a frame being the walk over the visible
// objects, their matrices and the calls.
#include <benchmark/benchmark.h>

#include <string>

#include "SceneTiming.h"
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
    bench::timeScene(state, target, battle, 200);
}
BENCHMARK(BM_ValleyBattle)->Arg(540)->Arg(1080)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
