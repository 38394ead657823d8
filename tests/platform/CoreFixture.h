#pragma once
// A bare runtime on a virtual clock for the platform's own tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Stage.h"

namespace platform::testkit {

struct CoreFixture {
    CoreFixture() : rt(makeServices(), 0, 1'700'000'000'000) {
        rt.setTraceSink([this](const std::string& l) { traces.push_back(l); });
        MovieClip::setStrictLabels(true);
    }
    ~CoreFixture() { MovieClip::setStrictLabels(false); }
    static RuntimeServices makeServices() {
        RuntimeServices s;
        s.assets = std::make_unique<AssetLibrary>(std::string(TAMSEL_TEST_DATA) + "/empty-assets");
        s.assets->setStrict(true);
        return s;
    }
    // Frames at 30 a second on the virtual clock.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            rt.tick(frame * 1000 / 30);
        }
    }
    // Advances the clock, firing timers at their own due times between frames.
    void advance(std::int64_t ms) {
        const std::int64_t end = rt.now() + ms;
        while (true) {
            const std::int64_t nextFrame = (frame + 1) * 1000 / 30;
            const std::int64_t due = rt.nextTimerDue();
            if (due >= 0 && due < nextFrame && due <= end) {
                rt.pump(due);
                continue;
            }
            if (nextFrame > end) break;
            frames(1);
        }
        if (rt.now() < end) rt.pump(end);
    }
    Stage& stage() { return rt.stage(); }
    Runtime rt;
    std::int64_t frame = 0;
    std::vector<std::string> traces;
};

}  // namespace platform::testkit
