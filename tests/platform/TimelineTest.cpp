// Timelines: frames, labels, stops, spans that keep identity, keyframes, and the tick order.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/MovieClip.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

using namespace platform;

namespace {
// Builds two small symbols in code, registers them in the asset library, makes clips from them and
// moves these by frames or by direct jumps. Frames count from 1, and a child's span includes both
// its first and its last frame. A symbol has to be in the library before a clip is made from it,
// so the tests call addAnim first. Tests about playing put the clip on the stage; the one about
// spans only jumps, which works without a stage.
Placement shapeChild(const char* name, int depth, int first, int last) {
    Placement p;
    p.kind = Placement::Kind::Shape;
    p.name = name;
    p.depth = depth;
    p.firstFrame = first;
    p.lastFrame = last;
    GraphicsPrimitive r;
    r.filled = true;
    r.w = r.h = 10;
    p.shapes.push_back(r);
    Keyframe k;
    k.frame = first;
    k.x = 0;
    p.keys.push_back(k);
    return p;
}

// Adds "$anim", with one child present throughout, one only on frames 4 to 6 and one that moves,
// and "$btn", which stops at once.
void addAnim(AssetLibrary& lib) {
    SymbolDef s;
    s.name = "$anim";
    s.frames = 10;
    s.labels = {{"start", 1}, {"mid", 5}, {"end", 10}};
    s.stopFrames = {10};
    s.children.push_back(shapeChild("always", 1, 1, 10));
    s.children.push_back(shapeChild("late", 2, 4, 6));
    Placement mover = shapeChild("mover", 3, 1, 10);
    // The move from x 0 on frame 1 to x 90 on frame 10 takes nine steps, so x grows by 10 a frame.
    // Without this flag the first key would not lead over to the second.
    mover.keys[0].tweenToNext = true;
    Keyframe k;
    k.frame = 10;
    k.x = 90;
    mover.keys.push_back(k);
    // Stores a copy, so the second key has to be added before this line.
    s.children.push_back(mover);
    lib.addSymbol(s);

    SymbolDef b;
    b.name = "$btn";
    b.frames = 2;
    b.stopFrames = {1};
    lib.addSymbol(b);
}
}  // namespace

TEST(Timeline, PlaysLoopsAndStopsWhereTheSymbolSays) {
    testkit::CoreFixture fx;
    addAnim(fx.rt.assets());
    auto clip = fx.rt.assets().makeClip("$anim");
    auto button = fx.rt.assets().makeClip("$btn");
    fx.stage().addChild(clip);
    fx.stage().addChild(button);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_FALSE(button->isPlaying());  // stopped on frame 1 by its symbol
    // The clip starts on frame 1, so four steps bring it to 5.
    fx.frames(4);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentLabel(), "mid");
    fx.frames(10);
    EXPECT_EQ(clip->currentFrame(), 10);  // the stop on frame 10 holds it there
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay(1);
    // The clip was just sent back to frame 1, so reaching 10 shows that the jump was clamped and
    // not ignored.
    clip->gotoAndStop(99);  // beyond the last frame clamps
    EXPECT_EQ(clip->currentFrame(), 10);
    clip->gotoAndStop("mid");
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentFrameLabel(), "mid");
    clip->prevFrame();
    // On frame 4 the label in force is the last one at or before it, while the frame's own label
    // is empty because none sits exactly there.
    EXPECT_EQ(clip->currentLabel(), "start");
    EXPECT_EQ(clip->currentFrameLabel(), "");
    // A frame number out of range is clamped, but an unknown label is an error.
    EXPECT_THROW(clip->gotoAndStop("nope"), std::invalid_argument);
}

TEST(Timeline, ChildrenKeepIdentityInsideTheirSpanAndVanishOutside) {
    testkit::CoreFixture fx;
    addAnim(fx.rt.assets());
    auto clip = fx.rt.assets().makeClip("$anim");
    clip->gotoAndStop(4);
    // Holding this pointer keeps the old child alive after it leaves the clip, so a new child
    // cannot reuse its address and the comparison below means something.
    auto late = clip->getChildByName("late");
    ASSERT_TRUE(late);
    late->setY(77);  // what code set survives the frames of the span
    clip->gotoAndStop(6);
    EXPECT_EQ(clip->getChildByName("late"), late);
    EXPECT_EQ(late->y(), 77);
    clip->gotoAndStop(7);
    EXPECT_EQ(clip->getChildByName("late"), nullptr);
    // Jumping backwards into the span creates the child just as playing into it does.
    clip->gotoAndStop(5);
    auto again = clip->getChildByName("late");
    ASSERT_TRUE(again);
    EXPECT_NE(again, late);  // a new object after leaving the span
    // Depth order: "always" (1) < "late" (2) < "mover" (3).
    EXPECT_EQ(clip->getChildIndex(again.get()), 1);
    // Keyframed in-between values are linear.
    clip->gotoAndStop(4);
    // Three steps from frame 1 at 10 each.
    EXPECT_DOUBLE_EQ(clip->getChildByName("mover")->x(), 30);
}

TEST(Timeline, TickOrderLetsAWatcherSeeEveryFrame) {
    testkit::CoreFixture fx;
    addAnim(fx.rt.assets());
    auto clip = fx.rt.assets().makeClip("$anim");
    fx.stage().addChild(clip);
    std::vector<std::string> order;
    std::vector<int> seenFrames;
    // Due within the first frame and set to fire once, so it appears in the order just one time.
    Timer timer(30, 1);
    timer.addEventListener(events::TIMER, ListenerKey::of(nullptr, 1), [&](Event&) { order.push_back("timer"); });
    timer.start();
    auto tweenTarget = make<Sprite>();
    auto tween = std::make_shared<Tween>(tweenTarget, "x", easing::linear, 0, 100, 1.0);
    tween->addEventListener(events::MOTION_CHANGE, ListenerKey::of(nullptr, 2),
                            [&](Event&) { order.push_back("tween"); });
    // Reads the frame inside the listener, because afterwards only the last frame could be seen.
    clip->addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 3), [&](Event&) {
        order.push_back("enterFrame@" + std::to_string(clip->currentFrame()));
        seenFrames.push_back(clip->currentFrame());
    });
    fx.frames(1);
    // Timers, then tweens, then the timeline moves, then enter-frame sees the new frame.
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "tween", "enterFrame@2"}));
    fx.frames(8);
    // Starts at 2 because the clip has moved before the event is sent; frame 1 was already
    // showing. The gapless list shows that no frame is skipped.
    EXPECT_EQ(seenFrames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Timeline, EnterFrameRegisteredDuringBroadcastStartsNextFrame) {
    testkit::CoreFixture fx;
    EventDispatcher first, second;
    std::vector<std::string> calls;
    first.addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 1), [&](Event&) {
        calls.push_back("first");
        // Runs while the broadcast is under way, so the list of listeners grows during the loop
        // over it. The new listener must wait for the next frame.
        second.addEventListener(events::ENTER_FRAME, ListenerKey::of(nullptr, 2),
                                [&](Event&) { calls.push_back("second"); });
    });
    fx.frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    fx.frames(1);
    // In the second frame both are called in the order they were registered, with the second
    // called only once although the first adds it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
}
