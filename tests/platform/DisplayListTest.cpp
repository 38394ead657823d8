// Containers, lookup, bounds, coordinate conversion and hit testing.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

using namespace platform;

namespace {
std::shared_ptr<Sprite> box(const char* name, double x, double y, double w, double h) {
    auto s = make<Sprite>();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    s->graphics().beginFill(0xFF0000, 1);
    s->graphics().drawRect(0, 0, w, h);
    return s;
}
}  // namespace

TEST(DisplayList, ChildOrderAndLookup) {
    testkit::CoreFixture fx;
    auto root = make<Sprite>();
    auto a = box("a", 0, 0, 10, 10), b = box("b", 0, 0, 10, 10), c = box("c", 0, 0, 10, 10);
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(root->getChildIndex(c.get()), 0);
    EXPECT_EQ(root->getChildIndex(b.get()), 2);
    root->addChild(c);  // re-adding moves it to the top
    EXPECT_EQ(root->getChildAt(2), c);
    root->swapChildren(a.get(), c.get());
    EXPECT_EQ(root->getChildAt(0), c);
    root->setChildIndex(c.get(), 99);  // clamps
    EXPECT_EQ(root->getChildAt(2), c);

    auto inner = box("_mc", 0, 0, 1, 1);
    auto txt = box("txt", 0, 0, 1, 1);
    a->addChild(inner);
    inner->addChild(txt);
    EXPECT_EQ(root->find("a._mc.txt"), txt);
    EXPECT_EQ(root->find("a.nothing.txt"), nullptr);
    EXPECT_EQ(root->find("a._mc.txt.deeper"), nullptr);
    EXPECT_EQ(root->find(""), nullptr);
    EXPECT_EQ(root->removeChild(txt), nullptr);  // not a direct child: nothing happens
    EXPECT_TRUE(root->contains(txt.get()));
}

TEST(DisplayList, BoundsScaleMirrorAndRotation) {
    testkit::CoreFixture fx;
    auto parent = make<Sprite>();
    auto s = box("s", 100, 50, 200, 100);
    parent->addChild(s);
    fx.stage().addChild(parent);
    parent->setScaleX(2);
    EXPECT_DOUBLE_EQ(s->width(), 200);
    auto sb = s->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(sb.x, 200);
    EXPECT_DOUBLE_EQ(sb.width, 400);

    s->setScaleX(-1);  // mirrored: the width stays positive, the box flips left of x
    EXPECT_DOUBLE_EQ(s->width(), 200);
    EXPECT_DOUBLE_EQ(s->getBounds(parent.get()).x, -100);
    s->setWidth(100);
    EXPECT_DOUBLE_EQ(s->scaleX(), -0.5);

    s->setScaleX(1);
    s->setRotation(90);
    EXPECT_NEAR(s->width(), 100, 1e-9);
    EXPECT_NEAR(s->height(), 200, 1e-9);
    const Point g = s->localToGlobal({10, 0});
    EXPECT_NEAR(g.x, 2 * 100, 1e-9);  // rotated 90 degrees: local x runs down the stage
    EXPECT_NEAR(g.y, 60, 1e-9);
    const Point back = s->globalToLocal(g);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(DisplayList, HitTestingRules) {
    testkit::CoreFixture fx;
    Stage& st = fx.stage();
    auto bottom = box("bottom", 0, 0, 500, 500);
    auto top = box("top", 100, 100, 100, 100);
    st.addChild(bottom);
    st.addChild(top);
    EXPECT_EQ(st.objectUnder(150, 150), top.get());  // topmost wins
    EXPECT_EQ(st.objectUnder(50, 50), bottom.get());
    EXPECT_EQ(st.objectUnder(900, 900), &st);

    top->setVisible(false);  // invisible objects are skipped
    EXPECT_EQ(st.objectUnder(150, 150), bottom.get());
    top->setVisible(true);
    top->setAlpha(0);  // an alpha-0 fill still takes the press
    EXPECT_EQ(st.objectUnder(150, 150), top.get());

    // A shape inside a sprite gives the hit to the sprite; mouseChildren off gives the
    // hit of any child to the container.
    auto button = make<Sprite>();
    button->setName("button");
    auto face = make<Shape>();
    face->graphics().beginFill(0x00FF00);
    face->graphics().drawCircle(700, 700, 50);
    auto label = box("label", 690, 690, 20, 20);
    button->addChild(face);
    button->addChild(label);
    st.addChild(button);
    EXPECT_EQ(st.objectUnder(660, 700), button.get());
    EXPECT_EQ(st.objectUnder(700, 700), label.get());
    button->setMouseChildren(false);
    EXPECT_EQ(st.objectUnder(700, 700), button.get());
    EXPECT_EQ(st.objectUnder(745, 745), &st);  // outside the circle, inside its box

    // mouseEnabled off on a leaf: its container takes it.
    button->setMouseChildren(true);
    label->setMouseEnabled(false);
    EXPECT_EQ(st.objectUnder(700, 700), button.get());
    // Container with both off is transparent: the press goes through to what is below.
    auto overlay = box("overlay", 0, 0, 1080, 1920);
    overlay->setMouseEnabled(false);
    overlay->setMouseChildren(false);
    st.addChild(overlay);
    EXPECT_EQ(st.objectUnder(150, 150), top.get());
}

TEST(DisplayList, MaskClipsHits) {
    testkit::CoreFixture fx;
    auto list = box("list", 0, 0, 1000, 1000);
    auto maskShape = make<Shape>();
    maskShape->graphics().beginFill(0);
    maskShape->graphics().drawRect(0, 0, 300, 300);
    fx.stage().addChild(list);
    fx.stage().addChild(maskShape);
    list->setMask(maskShape);
    EXPECT_EQ(fx.stage().objectUnder(100, 100), list.get());
    EXPECT_EQ(fx.stage().objectUnder(500, 500), &fx.stage());
}

TEST(DisplayList, AnObjectScaledToNothingTakesNoHits) {
    testkit::CoreFixture fx;
    auto flat = box("flat", 0, 0, 500, 500);
    fx.stage().addChild(flat);
    flat->setScaleX(0);
    EXPECT_EQ(fx.stage().objectUnder(0, 0), &fx.stage());
    EXPECT_EQ(fx.stage().objectUnder(300, 300), &fx.stage());
    EXPECT_FALSE(flat->hitTestPoint(0, 0, true));
}
