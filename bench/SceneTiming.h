#pragma once
// Times a real page of the app frame after frame at 30 frames a second: the app's tick and the
// software renderer's draw, beside bench::StageReference drawing the same frame's display list
// (the same pixels) with SDL's best calls. The scene gives the harness `h` and `input()`, the
// child's hand between frames, which is not timed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchScene.h"
#include "StageReference.h"

namespace bench {

template <class Scene>
void timeScene(benchmark::State& state, SoftwareTarget& target, Scene& scene, int warmFrames) {
    StageReference reference(target);
    DrawCounts counts;
    // Frames first, so every picture has its texture as in a used app.
    for (int i = 0; i < warmFrames; ++i) {
        scene.input();
        scene.h.frames(1);
        target.draw(scene.h.stage());
        reference.draw(scene.h.stage(), counts);
    }
    double tick = 0, draw = 0, ref = 0;
    counts = {};
    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    for (auto _ : state) {
        scene.input();
        const auto t0 = clock::now();
        scene.h.frames(1);
        const auto t1 = clock::now();
        target.draw(scene.h.stage());
        const auto t2 = clock::now();
        reference.draw(scene.h.stage(), counts);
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

}  // namespace bench
