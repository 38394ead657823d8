// The enter-frame sweep: members called in the order they joined, and what a listener may do
// to the others during the sweep (remove them, destroy them, bring them back) without a call
// into one that has left or a second call in one frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/EnterFrameRegistry.h"
#include "platform/EventDispatcher.h"

using namespace platform;

namespace {

struct Sweep {
    testkit::CoreFixture fx;
    std::vector<std::shared_ptr<EventDispatcher>> members;
    std::string calls;  // one letter a call, 'a' for the first member

    // `n` members, each writing its letter and then doing what `act` says for it.
    void make(int n, std::function<void(int)> act) {
        for (int i = 0; i < n; ++i) {
            auto d = std::make_shared<EventDispatcher>();
            d->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1), [this, i, act](Event&) {
                calls += static_cast<char>('a' + i);
                act(i);
            });
            members.push_back(std::move(d));
        }
    }
    void stopListening(int i) { members[i]->removeEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1)); }
    void listenAgain(int i) {
        members[i]->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1),
                                     [this, i](Event&) { calls += static_cast<char>('A' + i); });
    }
};

}  // namespace

TEST(EnterFrame, WhatAListenerDoesToOthersDuringTheSweep) {
    struct Case {
        const char* what;
        std::function<void(Sweep&, int)> act;  // run by member `i` in its listener
        const char* twoFrames;  // the calls of two frames
    };
    const std::vector<Case> cases = {
        {"nothing", [](Sweep&, int) {}, "abcdabcd"},
        {"b stops c, whose turn is to come",
         [](Sweep& s, int i) {
             if (i == 1) s.stopListening(2);
         },
         "abdabd"},
        {"c stops a, already called",
         [](Sweep& s, int i) {
             if (i == 2) s.stopListening(0);
         },
         "abcdbcd"},
        {"b stops itself",
         [](Sweep& s, int i) {
             if (i == 1) s.stopListening(1);
         },
         "abcdacd"},
        {"b destroys c",
         [](Sweep& s, int i) {
             if (i == 1) s.members[2].reset();
         },
         "abdabd"},
        {"a stops c and brings it back: c waits a frame, now last",
         [](Sweep& s, int i) {
             if (i == 0 && s.calls.size() == 1) {
                 s.stopListening(2);
                 s.listenAgain(2);
             }
         },
         "abdabdC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sweep s;
        s.make(4, [&s, &c](int i) { c.act(s, i); });
        s.fx.frames(2);
        EXPECT_EQ(s.calls, c.twoFrames);
    }
}

TEST(EnterFrame, ThousandsJoinAndLeaveAndTheOrderStays) {
    testkit::CoreFixture fx;
    auto& registry = EnterFrameRegistry::instance();
    const std::size_t before = registry.size();
    std::vector<std::shared_ptr<EventDispatcher>> members;
    std::vector<int> order;
    for (int i = 0; i < 3000; ++i) {
        auto d = std::make_shared<EventDispatcher>();
        d->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1),
                            [&order, i](Event&) { order.push_back(i); });
        d->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 2), [](Event&) {});  // a member once
        members.push_back(std::move(d));
    }
    EXPECT_EQ(registry.size(), before + 3000);
    // Two of three leave (by removal or destruction), enough for the holes to be closed.
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 1) members[i]->removeAllEventListeners();
        if (i % 3 == 2) members[i].reset();
    }
    EXPECT_EQ(registry.size(), before + 1000);
    members[0]->removeAllEventListeners();
    members[0]->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1),
                                 [&order](Event&) { order.push_back(-1); });
    fx.frames(1);
    ASSERT_EQ(order.size(), 1000u);
    for (std::size_t k = 0; k + 1 < order.size(); ++k) EXPECT_EQ(order[k], static_cast<int>(3 * (k + 1))) << k;
    EXPECT_EQ(order.back(), -1);  // who came back joined at the end
}
