// Press, release, click, release outside, pointer out, dragging and keys.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/Sprite.h"

using namespace platform;

namespace {
struct Log {
    std::vector<std::string> lines;
    void watch(const std::shared_ptr<Sprite>& s) {
        for (const char* t :
             {events::MOUSE_DOWN, events::MOUSE_UP, events::CLICK, events::RELEASE_OUTSIDE, events::MOUSE_OUT}) {
            s->addEventListener(t, ListenerKey::of(this, reinterpret_cast<std::uintptr_t>(t)),
                                [this, raw = s.get()](Event& e) {
                                    if (e.currentTarget() == raw) lines.push_back(raw->name() + ":" + e.type());
                                });
        }
    }
};
std::shared_ptr<Sprite> button(const char* name, double x) {
    auto s = make<Sprite>();
    s->setName(name);
    s->setX(x);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, 100, 100);
    return s;
}
}  // namespace

TEST(Input, ClickNeedsPressAndReleaseOnTheSameObject) {
    testkit::CoreFixture fx;
    auto a = button("a", 0), b = button("b", 200);
    fx.stage().addChild(a);
    fx.stage().addChild(b);
    Log log;
    log.watch(a);
    log.watch(b);

    fx.stage().pointerDown(50, 50);
    fx.stage().pointerUp(60, 60);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click"}));

    log.lines.clear();
    fx.stage().pointerDown(50, 50);
    fx.stage().pointerMove(250, 50);
    fx.stage().pointerUp(250, 50);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a:mouseDown", "a:mouseOut", "b:mouseUp", "a:releaseOutside"}));
}

TEST(Input, DragStaysInsideItsBounds) {
    testkit::CoreFixture fx;
    auto knob = button("knob", 0);
    fx.stage().addChild(knob);
    fx.stage().pointerDown(10, 10);
    knob->startDrag(false, Rect{0, 0, 500, 0});
    fx.stage().pointerMove(210, 400);
    EXPECT_DOUBLE_EQ(knob->x(), 200);
    EXPECT_DOUBLE_EQ(knob->y(), 0);
    fx.stage().pointerMove(2000, 10);
    EXPECT_DOUBLE_EQ(knob->x(), 500);
    knob->stopDrag();
    fx.stage().pointerMove(100, 10);
    EXPECT_DOUBLE_EQ(knob->x(), 500);
}

TEST(Input, KeyDownCanBeConsumed) {
    testkit::CoreFixture fx;
    std::vector<std::uint32_t> seen;
    fx.stage().addEventListener(events::KEY_DOWN, ListenerKey::of(nullptr, 1), [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        seen.push_back(k.keyCode());
        if (k.keyCode() == keys::BACK) e.preventDefault();
    });
    EXPECT_TRUE(fx.stage().keyDown(keys::BACK));
    EXPECT_FALSE(fx.stage().keyDown(keys::ENTER));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{keys::BACK, keys::ENTER}));
}
