// Listeners bound to an object are never called once it is gone: sounds, timers, tweens,
// loaders and frame watchers that outlive the object that listened to them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "platform/Http.h"
#include "platform/Sound.h"
#include "platform/Sprite.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

using namespace platform;

namespace {

// An object that listens with member functions and is destroyed while what it listens to
// goes on. Each handler writes into the object, so a call after its death is a
// heap-use-after-free under the address sanitizer, and counts into `calls` outside it.
struct Listener : EventDispatcher {
    explicit Listener(int* calls) : calls_(calls) {}
    void on(Event&) {
        ++heard;
        ++*calls_;
    }
    int heard = 0;
    int* calls_;
};

}  // namespace

TEST(ListenerLifetime, OwnersThatDieFirstAreNeverCalled) {
    Harness h;
    h.net().on("/slow").reply(200, "<R/>").delay(500);
    int calls = 0;

    auto channel = Sound::fromSymbol("$v_snd_tap")->play();
    auto timer = std::make_shared<Timer>(100, 3);
    auto sprite = make<Sprite>();
    auto tween = std::make_shared<Tween>(sprite, "x", easing::linear, 0, 100, 0.2);
    auto loader = UrlLoader::create();
    auto watched = make<Sprite>();
    {
        auto owner = std::make_shared<Listener>(&calls);
        channel->addEventListener(events::SOUND_COMPLETE, owner.get(), &Listener::on);
        timer->addEventListener(events::TIMER, owner.get(), &Listener::on);
        timer->addEventListener(events::TIMER_COMPLETE, owner.get(), &Listener::on);
        tween->addEventListener(events::MOTION_CHANGE, owner.get(), &Listener::on);
        tween->addEventListener(events::MOTION_FINISH, owner.get(), &Listener::on);
        loader->addEventListener(events::COMPLETE, owner.get(), &Listener::on);
        loader->addEventListener(events::HTTP_STATUS, owner.get(), &Listener::on);
        watched->addEventListener(events::ENTER_FRAME, owner.get(), &Listener::on);
        // A lambda keyed by the object dies with it too.
        watched->addEventListener(events::ENTER_FRAME, ListenerKey::of(owner.get(), 1),
                                  [raw = owner.get()](Event&) { ++raw->heard; });
        timer->start();
        loader->load({HttpRequest::Method::Post, "https://localhost/slow", {}});
        h.frames(1);
        calls = 0;
    }
    h.advance(2000);  // the sound, the timer, the tween and the loader all finish
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(channel->playing());
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(timer->currentCount(), 3);
    EXPECT_EQ(loader->status(), 200);
    // The dead listeners are dropped as they are met: the frame watcher leaves the registry.
    EXPECT_FALSE(watched->hasEventListener(events::ENTER_FRAME));
}

TEST(ListenerLifetime, LivingOwnersAndUnboundKeysStillHear) {
    Harness h;
    int calls = 0;
    auto owner = std::make_shared<Listener>(&calls);
    auto timer = std::make_shared<Timer>(100, 2);
    int unbound = 0;
    timer->addEventListener(events::TIMER, owner.get(), &Listener::on);
    timer->addEventListener(events::TIMER, ListenerKey::of(&unbound), [&](Event&) { ++unbound; });
    timer->start();
    h.advance(250);
    EXPECT_EQ(owner->heard, 2);
    EXPECT_EQ(unbound, 2);
}

TEST(ListenerLifetime, AnOwnerDestroyedByAnEarlierListenerOfTheSameEventIsSkipped) {
    Harness h;
    int calls = 0;
    auto owner = std::make_shared<Listener>(&calls);
    auto timer = std::make_shared<Timer>(100, 1);
    // The first listener drops the last reference to the second's owner.
    timer->addEventListener(events::TIMER, ListenerKey::of(&owner), [&](Event&) { owner.reset(); });
    timer->addEventListener(events::TIMER, owner.get(), &Listener::on);
    timer->start();
    h.advance(150);
    EXPECT_EQ(calls, 0);
}

TEST(ListenerLifetime, AReleasedPageLoaderSendsNothing) {
    // A page that holds its loader is released while the request is out: the loader goes
    // with it, the request is cancelled and nothing arrives.
    Harness h;
    h.net().on("/slow").reply(200, "<R/>").delay(500);
    int calls = 0;
    std::weak_ptr<UrlLoader> left;
    {
        auto page = std::make_shared<Listener>(&calls);
        auto loader = UrlLoader::create();
        loader->addEventListener(events::COMPLETE, page.get(), &Listener::on);
        loader->load({HttpRequest::Method::Post, "https://localhost/slow", {}});
        left = loader;
        h.runtime().release(page);
        h.runtime().release(loader);
        h.frames(1);
    }
    h.advance(1000);
    EXPECT_TRUE(left.expired());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.runtime().http().inFlight(), 0u);
}
