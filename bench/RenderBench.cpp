// Frames of the heavy pages: update (runtime tick) plus drawing with the software renderer at
// the full 1080x1920, and the same primitives drawn by SDL directly for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchScene.h"
#include "platform/AssetLibrary.h"
#include "platform/FontEngine.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

void report(benchmark::State& state, const Renderer& r) {
    state.counters["visited"] = r.stats().visited;
    state.counters["culled"] = r.stats().culled;
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["triangles"] = r.stats().triangles;
}

// The unit chooser (about 1200 objects in a 40000 px column) scrolled a little every frame;
// only the 10-12 units on the screen are drawn.
void BM_UnitMapFrame(benchmark::State& state) {
    Runtime rt(RuntimeServices{}, 0, 0);
    bench::SoftwareTarget target;
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto map = bench::unitMap(200);
    rt.stage().addChild(map);
    const double range = 200 * 200.0 - 1920;
    // One pass over the whole map first, so every label has its texture as in a used app.
    for (double y = 0; y < range; y += 1000) {
        map->setY(-y);
        target.draw(rt.stage());
    }
    std::int64_t now = 0;
    double y = 0;
    std::uint64_t drawAllocs = 0;
    for (auto _ : state) {
        y = std::fmod(y + 37, range);
        map->setY(-y);
        rt.tick(now += 33);
        const std::uint64_t before = bench::allocationCount();
        target.draw(rt.stage());
        drawAllocs += bench::allocationCount() - before;
    }
    report(state, *target.renderer);
    state.counters["allocsPerDraw"] = benchmark::Counter(static_cast<double>(drawAllocs),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnitMapFrame)->Unit(benchmark::kMillisecond);

// A game page: 400 animated clips (a 30-frame timeline each), each with a word label, moved
// by tweens and by per-frame code, plus a score text that changes every frame. With argument
// 1 every clip also turns, so its text is drawn as textured triangles instead of copied.
void BM_GameFrame(benchmark::State& state) {
    const bool spin = state.range(0) != 0;
    Runtime rt(RuntimeServices{}, 0, 0);
    bench::SoftwareTarget target;
    if (!target.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    AssetLibrary lib("");
    {
        SymbolDef ball;
        ball.name = "bench_ball";
        ball.frames = 30;
        Placement body;
        body.kind = Placement::Kind::Shape;
        body.depth = 1;
        body.firstFrame = 1;
        body.lastFrame = 30;
        GraphicsPrimitive circle;
        circle.kind = GraphicsPrimitive::Kind::Ellipse;
        circle.x = -40;
        circle.y = -30;
        circle.w = 80;
        circle.h = 60;
        circle.filled = true;
        circle.fillColor = 0x90CAF9;
        circle.lineWidth = 3;
        circle.lineColor = 0x1565C0;
        body.shapes.push_back(circle);
        Keyframe k1;
        k1.frame = 1;
        k1.scaleX = 1;
        k1.scaleY = 1;
        k1.tweenToNext = true;
        Keyframe k2 = k1;
        k2.frame = 15;
        k2.scaleX = 1.2;
        k2.scaleY = 0.85;
        Keyframe k3 = k1;
        k3.frame = 30;
        k3.tweenToNext = false;
        body.keys = {k1, k2, k3};
        ball.children.push_back(body);
        lib.addSymbol(ball);
    }
    const char* words[] = {"사과", "apple", "바나나", "grape", "하늘", "cloud", "구름", "star"};
    struct Mover {
        std::shared_ptr<MovieClip> clip;
        std::unique_ptr<Tween> bob;
        double vx;
        double y0;
        bool down = true;
    };
    std::vector<Mover> movers;
    movers.reserve(400);
    for (int i = 0; i < 400; ++i) {
        Mover m;
        m.clip = lib.makeClip("bench_ball");
        m.clip->play();
        auto t = bench::label(words[i % 8], 26, 0x0D47A1, 120, 36);
        t->setX(-60);
        t->setY(-18);
        m.clip->addChild(t);
        m.clip->setX((i * 97) % 1080);
        m.clip->setY(100 + (i * 53) % 1700);
        rt.stage().addChild(m.clip);
        const double y0 = m.clip->y();
        m.bob = std::make_unique<Tween>(m.clip, "y", easing::regularInOut, y0, y0 + 60, 0.5 + (i % 5) * 0.2);
        m.vx = (i % 2 ? 1 : -1) * (2 + i % 4);
        m.y0 = y0;
        movers.push_back(std::move(m));
    }
    auto score = bench::label("점수 0", 48, 0xD81B60, 400, 70);
    rt.stage().addChild(score);

    std::int64_t now = 0;
    int frame = 0;
    for (auto _ : state) {
        for (auto& m : movers) {
            double x = m.clip->x() + m.vx;
            if (x < -60 || x > 1140) m.vx = -m.vx;
            m.clip->setX(x);
            if (spin) m.clip->setRotation(m.clip->rotation() + m.vx * 0.5);
            if (!m.bob->isPlaying()) {
                m.down = !m.down;
                m.bob->continueTo(m.down ? m.y0 + 60 : m.y0, m.bob->duration());
            }
        }
        score->setText("점수 " + std::to_string(++frame));
        rt.tick(now += 33);
        target.draw(rt.stage());
    }
    report(state, *target.renderer);
    state.counters["textUploads"] = target.renderer->stats().textUploads;
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
            if (i % 2) SDL_SetRenderDrawColor(sdl, 0x43, 0xA0, 0x47, 255);
            else SDL_SetRenderDrawColor(sdl, 0x1E, 0x88, 0xE5, 255);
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
