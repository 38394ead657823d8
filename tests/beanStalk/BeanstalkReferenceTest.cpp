// The beanstalk benchmark's reference (bench/StageReference.h) draws what the renderer draws
// for the busiest game page: the same pixels and the same numbers of rectangles, triangles and
// copies, frame after frame while the clouds fly, the monsters move, the pop-ups rise and the
// genie hops, in the benchmark's window. A reference that drew less would make the benchmark's
// ratio meaningless.
#include <gtest/gtest.h>

#include <string>

#include "BeanstalkScene.h"
#include "FrameCompare.h"
#include "StageReference.h"
#include "beanStalkPac/Score.h"

namespace {

TEST(BeanstalkReference, DrawsTheRenderersPixelsFrameAfterFrame) {
    const int w = 540, h = 960;
    bench::SoftwareTarget ours(w, h), theirs(w, h);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    bench::BeanstalkGame game;
    ASSERT_TRUE(game.playing());
    bench::StageReference reference(theirs);
    bool struck = false, hopped = false;
    for (int frame = 1; frame <= 600; ++frame) {
        game.step();
        struck = struck || game.striking();
        hopped = hopped || game.game()->hopping();
        if (frame % 60 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(game.alive(), bench::BeanstalkGame::kClouds);
        EXPECT_EQ(game.monsters.size(), 3u);
        // Ten rise at once once the first has had its 3 s.
        if (frame >= 120) {
            EXPECT_GE(game.game()->scoreKeeper()->popUps(), 9u);
        }
        ours.draw(game.h.stage());
        bench::DrawCounts counts;
        reference.draw(game.h.stage(), counts);
        EXPECT_EQ(bench::pixelDifference(ours, theirs), "");
        EXPECT_EQ(bench::countsOf(ours.renderer->stats()), counts);
    }
    EXPECT_TRUE(struck) << "the lightning cloud never struck";
    EXPECT_TRUE(hopped);
}

}  // namespace
