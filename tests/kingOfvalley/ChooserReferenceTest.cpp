// The choosers' benchmark reference (bench/StageReference.h) draws what the renderer draws for
// a chooser whose map a child flings down and up: the same pixels and the same numbers of
// rectangles, triangles and copies, at rest and moving, at the stage's size and in a half-size
// window. A reference that drew less would make the benchmark's ratio meaningless.
#include <gtest/gtest.h>

#include <string>

#include "ChooserScene.h"
#include "FrameCompare.h"
#include "StageReference.h"

namespace {

class ChooserReference : public ::testing::TestWithParam<std::tuple<std::uint32_t, int>> {};

TEST_P(ChooserReference, DrawsTheRenderersPixelsWhileTheMapIsFlung) {
    const auto [page, w] = GetParam();
    bench::SoftwareTarget ours(w, w * 16 / 9), theirs(w, w * 16 / 9);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    bench::ChooserScene scene(page);
    ASSERT_EQ(Tamsel::cur_page, page);
    bench::StageReference reference(theirs);
    const std::string map = page == Tamsel::VALLEY_PAGE ? "valleyGamePage_m.unit_m" : "beanStalkPage_m.unit_m";
    double lastY = -1;
    int moved = 0;
    for (int frame = 0; frame < 84; ++frame) {
        scene.input();
        scene.h.frames(1);
        if (frame % 7 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ours.draw(scene.h.stage());
        bench::DrawCounts counts;
        reference.draw(scene.h.stage(), counts);
        EXPECT_EQ(bench::pixelDifference(ours, theirs), "");
        EXPECT_EQ(bench::countsOf(ours.renderer->stats()), counts);
        EXPECT_GT(counts.copies, 20) << "the units' texts";
        const double y = scene.h.find(map)->y();
        moved += y != lastY;
        lastY = y;
    }
    EXPECT_GE(moved, 6) << "the map was drawn at rest and moving";
}

INSTANTIATE_TEST_SUITE_P(BothChoosers, ChooserReference,
                         ::testing::Combine(::testing::Values(Tamsel::VALLEY_PAGE, Tamsel::BEANSTALK_PAGE),
                                            ::testing::Values(1080, 540)));

}  // namespace
