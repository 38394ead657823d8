// Toasts: the fade-in, shown and fade-out steps on the stage clock, the layout of the pill
// around its text, and the class-level list with its renumbering.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "com/tavrin/Toast.h"
#include "platform/Runtime.h"

using com::tavrin::Toast;
using uitest::UiFixture;

namespace {

struct ToastTest : UiFixture {};

TEST_F(ToastTest, FadesInStaysThreeSecondsFadesOutAndRemovesItself) {
    h.frames(3);  // not at the clock's origin
    const auto t0 = h.runtime().now();
    auto toast = Toast::makeText(*root, "통신 오류입니다. 다시 시도해 주세요.");
    auto clip = toast->toast_mc();
    toast.reset();  // callers drop it; the list keeps it alive
    ASSERT_EQ(clip->parent(), root.get());
    EXPECT_DOUBLE_EQ(clip->alpha(), 0);

    struct Sample {
        std::int64_t atMs;
        double alpha;
    };
    for (const Sample s : {Sample{100, 0.5}, Sample{200, 1}, Sample{1000, 1}, Sample{3200, 1}, Sample{3300, 0.5}}) {
        h.advance(t0 + s.atMs - h.runtime().now());
        SCOPED_TRACE("at " + std::to_string(s.atMs) + " ms");
        EXPECT_NEAR(clip->alpha(), s.alpha, 0.02);
        EXPECT_EQ(clip->parent(), root.get());
        EXPECT_EQ(Toast::toast_ar().size(), 1u);
    }
    h.advance(t0 + 3400 - h.runtime().now());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_TRUE(Toast::toast_ar().empty());
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(ToastTest, ThePillWrapsItsTextAndStandsInTheMiddleOfTheStage) {
    for (const std::string text :
         {"짧은 글", "함께할 친구를 선택해 주세요. 아주 긴 안내 문장이 들어가면 가운데 조각이 늘어나요."}) {
        SCOPED_TRACE(text);
        auto toast = Toast::makeText(*root, text);
        auto& mc = *toast->toast_mc();
        auto txt = mc.find<platform::TextField>("txt");
        auto left = mc.getChildByName("toastLeft_m");
        auto center = mc.getChildByName("toastCenter_m");
        auto right = mc.getChildByName("toastRight_m");
        ASSERT_TRUE(txt && left && center && right);
        EXPECT_EQ(txt->text(), text);
        EXPECT_NEAR(center->width(), txt->width(), 0.01);
        EXPECT_DOUBLE_EQ(left->x(), 0);
        EXPECT_NEAR(center->x(), left->width(), 0.01);
        EXPECT_NEAR(right->x(), center->x() + center->width(), 0.01);
        EXPECT_NEAR(txt->x(), left->width(), 0.01);
        EXPECT_NEAR(txt->y(), (left->height() - txt->height()) / 2, 0.01);
        EXPECT_NEAR(mc.x(), (1080 - mc.width()) / 2, 0.01);
        EXPECT_NEAR(mc.y(), (1920 - mc.height()) / 2, 0.01);
        // The pill is as wide as its three pieces, so the text is what makes it grow.
        EXPECT_NEAR(mc.width(), left->width() + txt->width() + right->width(), 1);
    }
    // The long text made the longer pill.
    const auto& list = Toast::toast_ar();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_GT(list[1]->toast_mc()->width(), list[0]->toast_mc()->width() + 300);
}

TEST_F(ToastTest, TwoToastsRunTheirOwnCourseAndTheLaterMovesDownTheList) {
    auto first = Toast::makeText(*root, "하나")->toast_mc();
    h.advance(1000);
    auto secondToast = Toast::makeText(*root, "둘");
    auto second = secondToast->toast_mc();
    EXPECT_EQ(secondToast->toastID, 1u);
    EXPECT_EQ(root->getChildIndex(second.get()), 1);  // the newer on top

    h.advance(2400);  // 3.4 s after the first
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(secondToast->toastID, 0u);
    EXPECT_EQ(second->parent(), root.get());
    EXPECT_NEAR(second->alpha(), 1, 1e-9);

    h.advance(1000);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_TRUE(Toast::toast_ar().empty());
}

TEST_F(ToastTest, ALayerDiscardedBeforeTheEndIsLeftAloneAndTheToastStillEnds) {
    auto layer = pageAt(0, 0, "layer");
    auto clip = Toast::makeText(*layer, "잠깐만요")->toast_mc();
    h.advance(500);
    root->removeChild(layer.get());
    layer.reset();  // the module layer is gone; only the toast still holds its own clip
    EXPECT_EQ(clip->parent(), nullptr);
    h.advance(3000);
    EXPECT_TRUE(Toast::toast_ar().empty());
}

}  // namespace
