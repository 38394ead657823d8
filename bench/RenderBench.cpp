// Frames of the heavy pages drawn with the software renderer, each beside its reference drawn
// by SDL directly, and the same primitives drawn both ways.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "BenchScene.h"
#include "Reference.h"
#include "platform/AssetLibrary.h"
#include "platform/FontEngine.h"
#include "platform/InkPicture.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/SurfaceTurn.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

void report(benchmark::State& state, const Renderer& r) {
    state.counters["visited"] = r.stats().visited;
    state.counters["culled"] = r.stats().culled;
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = r.stats().triangles;
    state.counters["rects"] = r.stats().rects;
    state.counters["copies"] = r.stats().copies;
}

// Each scene is drawn twice a frame, by the display list and by its reference (Reference.h:
// the same picture by hand with SDL's best calls), and both are timed, so the ratio comes from
// the same frames under the same load. The time shown is the display list's draw; the scene's
// update (runtime tick, game code) is outside it. Arguments: the output's width (1080: the
// stage's own size; 540: a 540x960 window).
struct PairTiming {
    double ours = 0, reference = 0;
    template <class F>
    static double seconds(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    void report(benchmark::State& state) const {
        state.counters["referenceMs"] = benchmark::Counter(reference * 1000, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = reference > 0 ? ours / reference : 0;
        // Share of a 33 ms frame (30 frames a second).
        state.counters["frameShare"] = benchmark::Counter(ours / 0.033, benchmark::Counter::kAvgIterations);
    }
};

// The unit chooser (about 1200 objects in a 40000 px column) scrolled a little every frame;
// only the 10-12 units on the screen are drawn.
void BM_UnitMapFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    Runtime rt(RuntimeServices{}, 0, 0);
    bench::SoftwareTarget target(w, w * 16 / 9);
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto map = bench::unitMap(200);
    rt.stage().addChild(map);
    bench::UnitMapReference reference(target, *map);
    const double range = 200 * 200.0 - 1920;
    // One pass over the whole map first, so every label has its texture as in a used app.
    bench::DrawCounts counts;
    for (double y = 0; y < range; y += 1000) {
        map->setY(-y);
        target.draw(rt.stage());
        reference.draw(counts);
    }
    std::int64_t now = 0;
    double y = 0;
    std::uint64_t drawAllocs = 0;
    PairTiming timing;
    for (auto _ : state) {
        y = std::fmod(y + 37, range);
        map->setY(-y);
        rt.tick(now += 33);
        const std::uint64_t before = bench::allocationCount();
        const double ours = PairTiming::seconds([&] { target.draw(rt.stage()); });
        drawAllocs += bench::allocationCount() - before;
        timing.ours += ours;
        timing.reference += PairTiming::seconds([&] {
            reference.draw(counts);
            SDL_RenderPresent(target.sdl);
        });
        state.SetIterationTime(ours);
    }
    report(state, *target.renderer);
    timing.report(state);
    state.counters["allocsPerDraw"] =
        benchmark::Counter(static_cast<double>(drawAllocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnitMapFrame)->Arg(1080)->Arg(540)->UseManualTime()->Unit(benchmark::kMillisecond);

// A game that has run a while has shown each word at every whole degree, so its turned
// pictures are made before the timed frames, on both sides (as a child sees the game after its
// first seconds; what making them costs is BM_TurnedWordPictures): the scene drawn once, so its
// labels hold their runs' pictures, then every word at every degree on a stage of its own.
void prepareTurns(bench::SoftwareTarget& target, Runtime& rt, bench::GameReference& reference) {
    target.draw(rt.stage());
    auto stage = make<Stage>(1080, 1920);
    for (int word = 0; word < bench::GameScene::kWords; ++word) {
        for (int degrees = 0; degrees < 360; ++degrees) {
            auto field = bench::GameScene::wordLabel(word);
            field->setX(200 + word * 90);
            field->setY(200 + degrees * 4);
            field->setRotation(degrees);
            stage->addChild(field);
        }
    }
    target.draw(*stage);
    reference.prepareTurns();
}

// The game scene on a software target `width` pixels wide, with its reference; a turning one
// with its turned pictures made (prepareTurns).
struct GameBench {
    GameBench(int width, bool spin) : target(width, width * 16 / 9), scene(rt, spin) {
        if (!target.ok()) return;
        reference.emplace(target, scene);
        if (spin) prepareTurns(target, rt, *reference);
    }
    bool ok() const { return reference.has_value(); }

    Runtime rt{RuntimeServices{}, 0, 0};
    bench::SoftwareTarget target;
    bench::GameScene scene;
    std::optional<bench::GameReference> reference;
};

// A game page (bench::GameScene): 400 animated clips with their word labels and a score that
// changes every frame. With the first argument 1 every clip also turns.
void BM_GameFrame(benchmark::State& state) {
    GameBench game(static_cast<int>(state.range(1)), state.range(0) != 0);
    if (!game.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::DrawCounts counts;
    PairTiming timing;
    for (auto _ : state) {
        game.scene.step();
        const double ours = PairTiming::seconds([&] { game.target.draw(game.rt.stage()); });
        timing.ours += ours;
        timing.reference += PairTiming::seconds([&] {
            game.reference->draw(counts);
            SDL_RenderPresent(game.target.sdl);
        });
        state.SetIterationTime(ours);
    }
    report(state, *game.target.renderer);
    timing.report(state);
    state.counters["textUploads"] = game.target.renderer->stats().textUploads;
}
BENCHMARK(BM_GameFrame)
    ->Args({0, 1080})
    ->Args({1, 1080})
    ->Args({0, 540})
    ->Args({1, 540})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The turning game scene beside the same scene upright, in the same iterations: each frame is
// drawn once with every clip at its angle and once with every clip set upright (the angles put
// back before the next step), so `ratio` (turning over upright) comes from the same frames
// under the same load. The time shown is the turning frame's draw.
void BM_GameTurningOverUpright(benchmark::State& state) {
    GameBench game(static_cast<int>(state.range(0)), true);
    if (!game.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::vector<double> angles(game.scene.movers.size());
    double turning = 0, upright = 0;
    for (auto _ : state) {
        game.scene.step();
        for (std::size_t i = 0; i < angles.size(); ++i) {
            angles[i] = game.scene.movers[i].clip->rotation();
            game.scene.movers[i].clip->setRotation(0);
        }
        upright += PairTiming::seconds([&] { game.target.draw(game.rt.stage()); });
        for (std::size_t i = 0; i < angles.size(); ++i) game.scene.movers[i].clip->setRotation(angles[i]);
        const double t = PairTiming::seconds([&] { game.target.draw(game.rt.stage()); });
        turning += t;
        state.SetIterationTime(t);
    }
    using C = benchmark::Counter;
    state.counters["uprightMs"] = C(upright * 1000, C::kAvgIterations);
    state.counters["ratio"] = upright > 0 ? turning / upright : 0;
}
BENCHMARK(BM_GameTurningOverUpright)->Arg(1080)->Arg(540)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a game pays on the first frames that show a word turned: the word's run turned to each
// whole degree, its ink bands found and made a texture (bench::GameScene's third word, at the
// render scale of a target `state.range(0)` pixels wide). The time is for one picture.
void BM_TurnedWordPictures(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 1080;
    bench::SoftwareTarget target(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 16 / 9);
    const auto field = bench::GameScene::wordLabel(2);
    const auto& run = field->lines().front().runs.front();
    SDL_Surface* source = FontEngine::instance().renderRun(run.text, run.format, scale);
    if (!target.ok() || !source) {
        state.SkipWithError("no software renderer or no font");
        return;
    }
    int degrees = 0;
    for (auto _ : state) {
        SDL_Surface* turned = turnSurface(source, degrees);
        const InkPicture picture(target.sdl, turned);
        benchmark::DoNotOptimize(picture.texture());
        SDL_FreeSurface(turned);
        degrees = (degrees + 1) % 360;
    }
    SDL_FreeSurface(source);
}
BENCHMARK(BM_TurnedWordPictures)->Arg(1080)->Arg(540)->Unit(benchmark::kMicrosecond);

// 1000 rectangles and 1000 short texts, all on the stage, through the display list...
void BM_DisplayList1000RectsAndTexts(benchmark::State& state) {
    bench::SoftwareTarget target;
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto stage = make<Stage>();
    for (int i = 0; i < 1000; ++i) {
        auto s = make<Shape>();
        s->graphics().beginFill(i % 2 ? 0x43A047 : 0x1E88E5);
        s->graphics().drawRect(0, 0, 40, 44);
        s->setX((i % 25) * 43.0);
        s->setY((i / 25) * 48.0);
        stage->addChild(s);
        auto t = bench::label(std::to_string(i % 100), 22, 0xFFFFFF, 40, 30);
        t->setX(s->x());
        t->setY(s->y() + 8);
        stage->addChild(t);
    }
    target.draw(*stage);
    for (auto _ : state) target.draw(*stage);
    report(state, *target.renderer);
}
BENCHMARK(BM_DisplayList1000RectsAndTexts)->Unit(benchmark::kMillisecond);

// ...and the same by SDL calls on prepared textures, the floor for the software renderer.
void BM_DirectSdl1000RectsAndTexts(benchmark::State& state) {
    bench::SoftwareTarget target;
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Renderer* sdl = target.sdl;
    TextFormat f;
    f.size = 22;
    f.color = 0xFFFFFF;
    std::vector<SDL_Texture*> textures(100, nullptr);
    std::vector<SDL_Rect> sizes(100);
    for (int n = 0; n < 100; ++n) {
        if (SDL_Surface* s = FontEngine::instance().renderRun(std::to_string(n), f)) {
            textures[n] = SDL_CreateTextureFromSurface(sdl, s);
            SDL_SetTextureBlendMode(textures[n], SDL_BLENDMODE_BLEND);
            sizes[n] = {0, 0, s->w, s->h};
            SDL_FreeSurface(s);
        }
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 255, 255, 255, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < 1000; ++i) {
            const int x = (i % 25) * 43, y = (i / 25) * 48;
            if (i % 2)
                SDL_SetRenderDrawColor(sdl, 0x43, 0xA0, 0x47, 255);
            else
                SDL_SetRenderDrawColor(sdl, 0x1E, 0x88, 0xE5, 255);
            const SDL_Rect r{x, y, 40, 44};
            SDL_RenderFillRect(sdl, &r);
            if (SDL_Texture* t = textures[i % 100]) {
                const SDL_Rect d{x + (40 - sizes[i % 100].w) / 2, y + 10, sizes[i % 100].w, sizes[i % 100].h};
                SDL_RenderCopy(sdl, t, nullptr, &d);
            }
        }
        SDL_RenderPresent(sdl);
    }
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
}
BENCHMARK(BM_DirectSdl1000RectsAndTexts)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor of every frame: clearing and filling the 1080x1920 target.
void BM_EmptyStageFrame(benchmark::State& state) {
    bench::SoftwareTarget target;
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto stage = make<Stage>();
    for (auto _ : state) target.draw(*stage);
}
BENCHMARK(BM_EmptyStageFrame)->Unit(benchmark::kMillisecond);

}  // namespace
