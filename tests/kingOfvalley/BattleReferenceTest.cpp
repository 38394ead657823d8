// The valley battle benchmark's reference (bench/StageReference.h) draws what the renderer
// draws for the busiest battle: the same pixels and the same numbers of rectangles, triangles
// and copies, while the child mistypes and the monsters attack, with the map's blind over it
// all, at the stage's size and in a half-size window. A reference that drew less (the blind
// unblended, a faded clip opaque) would make the benchmark's ratio meaningless.
#include <gtest/gtest.h>

#include <string>

#include "FrameCompare.h"
#include "StageReference.h"
#include "ValleyBattleScene.h"

namespace {

class BattleReference : public ::testing::TestWithParam<int> {};

TEST_P(BattleReference, DrawsTheRenderersPixelsFrameAfterFrame) {
    const int w = GetParam(), h = w * 16 / 9;
    bench::SoftwareTarget ours(w, h), theirs(w, h);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    bench::ValleyBattle battle;
    ASSERT_TRUE(battle.game());
    ASSERT_EQ(battle.game()->state().keyboardBtnNum, 25u) << "the round of 24 keys";
    bench::StageReference reference(theirs);
    for (int frame = 1; frame <= 45; ++frame) {
        battle.step();
        if (frame % 9 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ours.draw(battle.h.stage());
        bench::DrawCounts counts;
        reference.draw(battle.h.stage(), counts);
        EXPECT_EQ(bench::pixelDifference(ours, theirs), "");
        EXPECT_EQ(bench::countsOf(ours.renderer->stats()), counts);
        EXPECT_GT(counts.rects, 1000);
        EXPECT_GT(counts.copies, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BattleReference, ::testing::Values(1080, 540),
                         [](const auto& size) { return std::to_string(size.param) + "px"; });

}  // namespace
