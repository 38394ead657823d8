// Dispatch order, listener identity and changes to the listener list during a dispatch.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/Sprite.h"

using namespace platform;

namespace {

// A member listener's object carries a Lifetime (its listeners end with it).
struct Recorder : platform::Lifetime {
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    // Not owned, and onEvent uses it unchecked: it may be null just until the first event arrives.
    std::vector<std::string>* log;
    std::string tag;
    // Writes tag:name:phase, so "cap:a:1" is the capture listener on a. The phases are 1 for
    // capture, 2 for the target and 3 for bubbling. A target that is not a DisplayObject gets "?"
    // as its name.
    void onEvent(Event& e) {
        auto* d = dynamic_cast<DisplayObject*>(e.currentTarget());
        log->push_back(tag + ":" + (d ? d->name() : "?") + ":" + std::to_string(int(e.eventPhase())));
    }
};

std::shared_ptr<Sprite> named(const char* n) {
    auto s = make<Sprite>();
    s->setName(n);
    return s;
}

}  // namespace

TEST(Events, CaptureTargetBubbleOrder) {
    testkit::CoreFixture fx;
    auto a = named("a"), b = named("b"), c = named("c");
    fx.stage().addChild(a);
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> log;
    Recorder cap{&log, "cap"}, bub{&log, "bub"};
    for (auto& o : {a, b, c}) {
        o->addEventListener("ping", &cap, &Recorder::onEvent, true);
        o->addEventListener("ping", &bub, &Recorder::onEvent, false);
    }
    c->dispatchEvent(Event("ping", true));
    // Capture on ancestors root first, target listeners only (not capture ones) on the
    // target, then bubbling up.
    EXPECT_EQ(log, (std::vector<std::string>{"cap:a:1", "cap:b:1", "bub:c:2", "bub:b:3", "bub:a:3"}));

    // An event that does not bubble still makes the capture pass from the root down; what
    // disappears is the part after the target.
    log.clear();
    c->dispatchEvent(Event("ping", false));
    EXPECT_EQ(log, (std::vector<std::string>{"cap:a:1", "cap:b:1", "bub:c:2"}));
}

TEST(Events, SameListenerTwiceIsOneListenerAndPriorityOrders) {
    EventDispatcher d;
    std::vector<int> order;
    // With a null object the number alone tells these listeners apart, so using key(1) twice names
    // one listener even though the lambdas differ.
    auto key = [](int n) { return ListenerKey::of(nullptr, n); };
    d.addEventListener("x", key(1), [&](Event&) { order.push_back(1); });
    d.addEventListener("x", key(1), [&](Event&) { order.push_back(100); });  // same key: ignored
    d.addEventListener("x", key(2), [&](Event&) { order.push_back(2); });
    // Priority 5 puts this listener ahead of the two added earlier with the default priority;
    // those two keep the order in which they joined.
    d.addEventListener(
        "x", key(3), [&](Event&) { order.push_back(3); }, false, 5);
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));

    // The log is attached before the first dispatch. The dispatcher here is a plain
    // EventDispatcher, so the entry has "?" for a name and the test counts entries instead of
    // comparing text.
    Recorder r{nullptr, ""};
    std::vector<std::string> log;
    r.log = &log;
    d.addEventListener("y", &r, &Recorder::onEvent);
    d.addEventListener("y", &r, &Recorder::onEvent);
    d.dispatchEvent(Event("y"));
    EXPECT_EQ(log.size(), 1u);
    d.removeEventListener("y", &r, &Recorder::onEvent);
    d.dispatchEvent(Event("y"));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(d.hasEventListener("y"));
}

TEST(Events, ListChangesDuringDispatch) {
    EventDispatcher d;
    std::vector<std::string> calls;
    d.addEventListener("x", ListenerKey::of(nullptr, 1), [&](Event&) {
        calls.push_back("first");
        // Added now: not called for this event, called for the next.
        d.addEventListener("x", ListenerKey::of(nullptr, 9), [&](Event&) { calls.push_back("late"); });
        // Removed now: skipped at once.
        d.removeEventListener("x", ListenerKey::of(nullptr, 2));
    });
    d.addEventListener("x", ListenerKey::of(nullptr, 2), [&](Event&) { calls.push_back("second"); });
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The first listener runs again and repeats both calls. Adding key 9 a second time is ignored
    // because it is still registered, so "late" appears once, and removing key 2 again changes
    // nothing.
    d.dispatchEvent(Event("x"));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(Events, StopPropagationVersusImmediate) {
    testkit::CoreFixture fx;
    auto parent = named("p"), child = named("c");
    fx.stage().addChild(parent);
    parent->addChild(child);
    std::vector<std::string> calls;
    child->addEventListener("e", ListenerKey::of(nullptr, 1), [&](Event& e) {
        calls.push_back("c1");
        // Ends the journey to the parent but not the work on this object: c2 still runs after c1,
        // and p is not reached.
        e.stopPropagation();
    });
    child->addEventListener("e", ListenerKey::of(nullptr, 2), [&](Event&) { calls.push_back("c2"); });
    parent->addEventListener("e", ListenerKey::of(nullptr, 3), [&](Event&) { calls.push_back("p"); });
    child->dispatchEvent(Event("e", true));
    EXPECT_EQ(calls, (std::vector<std::string>{"c1", "c2"}));

    calls.clear();
    // c1 has to go first, or its stopPropagation could be what keeps the parent quiet. Priority 10
    // then puts c4 ahead of c2, so c2 would run if the immediate stop failed.
    child->removeEventListener("e", ListenerKey::of(nullptr, 1));
    child->addEventListener(
        "e", ListenerKey::of(nullptr, 4),
        [&](Event& e) {
            calls.push_back("c4");
            e.stopImmediatePropagation();
        },
        false, 10);
    child->dispatchEvent(Event("e", true));
    EXPECT_EQ(calls, (std::vector<std::string>{"c4"}));
}

TEST(Events, ListenerMayDropTheLastReferenceToItsTarget) {
    testkit::CoreFixture fx;
    // The extra shared_ptr level lets the listener clear the very pointer the test uses. Until
    // then the sprite holds its listener, which holds the holder, which holds the sprite; the
    // reset breaks that circle.
    auto holder = std::make_shared<std::shared_ptr<Sprite>>(named("victim"));
    fx.stage().addChild(*holder);
    bool after = false;
    (*holder)->addEventListener("die", ListenerKey::of(nullptr, 1), [&, holder](Event& e) {
        auto* self = static_cast<Sprite*>(e.currentTarget());
        // The stage is the other owner, so its reference must go as well before the holder's can
        // be the last.
        fx.stage().removeChild(self);
        holder->reset();  // the last owner lets go during its own dispatch
    });
    (*holder)->addEventListener("die", ListenerKey::of(nullptr, 2), [&](Event&) { after = true; });
    // Taken before the dispatch, because the holder is empty afterwards; a weak pointer does not
    // keep the sprite alive itself.
    std::weak_ptr<Sprite> watch = *holder;
    (*holder)->dispatchEvent(Event("die"));
    EXPECT_TRUE(after);  // the object lived until the dispatch unwound
    EXPECT_TRUE(watch.expired());
}

TEST(Events, PathIsFixedBeforeListenersRun) {
    testkit::CoreFixture fx;
    auto a = named("a"), b = named("b"), c = named("c");
    fx.stage().addChild(a);
    a->addChild(b);
    b->addChild(c);
    std::vector<std::string> calls;
    c->addEventListener("e", ListenerKey::of(nullptr, 1), [&](Event&) {
        // Moves c from b straight to the stage while the event is at its target. By its new place
        // c no longer has a above it, yet a is still called, because the path c, b, a was settled
        // when the dispatch began.
        fx.stage().addChild(c);
        calls.push_back("c");
    });
    a->addEventListener("e", ListenerKey::of(nullptr, 2), [&](Event&) { calls.push_back("a"); });
    c->dispatchEvent(Event("e", true));
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
}

TEST(Events, AddedAndRemovedReachTheSubtreeWithParentStillSet) {
    testkit::CoreFixture fx;
    auto box = named("box"), kid = named("kid");
    box->addChild(kid);
    std::vector<std::string> log;
    for (auto& o : {box, kid}) {
        // The listeners capture a raw pointer because a shared_ptr stored in the object's own
        // listener would make the object keep itself alive.
        auto* raw = o.get();
        o->addEventListener(events::ADDED_TO_STAGE, ListenerKey::of(nullptr, 1),
                            [&log, raw](Event&) { log.push_back("in:" + raw->name()); });
        o->addEventListener(events::REMOVED_FROM_STAGE, ListenerKey::of(nullptr, 2), [&log, raw](Event&) {
            log.push_back(std::string("out:") + raw->name() + (raw->onStage() ? ":staged" : ":gone"));
        });
    }
    fx.stage().addChild(box);
    fx.stage().removeChild(box);
    // The container hears of both changes before its child. "staged" in the removal entries shows
    // that the event is sent before the subtree is detached; the parent is cleared by the time
    // removeChild returns.
    EXPECT_EQ(log, (std::vector<std::string>{"in:box", "in:kid", "out:box:staged", "out:kid:staged"}));
    EXPECT_EQ(box->parent(), nullptr);
}
