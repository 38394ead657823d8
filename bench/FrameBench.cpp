// The cost of one frame's enter-frame sweep as the games run it: N clips on the stage, each
// moving itself from its own frame listener. Reported per listener too: the cost of a frame
// should grow with the listeners, not with their square.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/Runtime.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"

using namespace platform;

namespace {

void BM_FrameListeners(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime rt(RuntimeServices{}, 0, 0);
    std::vector<std::shared_ptr<Sprite>> clips;
    clips.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto clip = make<Sprite>();
        Sprite* raw = clip.get();
        clip->addEventListener(events::ENTER_FRAME, ListenerKey::of(raw),
                               [raw](Event&) { raw->setX(raw->x() >= 1080 ? 0 : raw->x() + 3); });
        rt.stage().addChild(clip);
        clips.push_back(std::move(clip));
    }
    std::int64_t now = 0;
    for (auto _ : state) rt.tick(now += 33);
    state.counters["listeners"] = count;
    // Seconds per listener per frame (shown as ns or us).
    state.counters["perListener"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameListeners)->Arg(100)->Arg(400)->Arg(1600)->Arg(6400)->Unit(benchmark::kMicrosecond);

}  // namespace
