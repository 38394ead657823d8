// The word-study benchmark's reference (bench/StageReference.h) draws what the renderer draws
// for its two scenes: the same pixels and the same numbers of rectangles, triangles and copies,
// while the chooser's map is flung and the quiz is answered, at the stage's size and in a
// half-size window. A reference that drew less would make the benchmark's ratio meaningless.
#include <gtest/gtest.h>

#include <string>

#include "FrameCompare.h"
#include "StageReference.h"
#include "VocaStudyScene.h"
#include "vocaStudyPac/VocaStudyPage.h"

namespace {

using bench::StudyScene;

class StudyReference : public ::testing::TestWithParam<std::tuple<StudyScene, int>> {};

TEST_P(StudyReference, DrawsTheRenderersPixelsFrameAfterFrame) {
    const auto [scene, w] = GetParam();
    const int h = w * 16 / 9;
    bench::SoftwareTarget ours(w, h), theirs(w, h);
    ASSERT_TRUE(ours.ok() && theirs.ok());
    bench::WordStudy study(scene);
    ASSERT_TRUE(study.ready());
    bench::StageReference reference(theirs);
    auto* chooser = dynamic_cast<vocaStudyPac::VocaStudyPage*>(study.doc->currentPage().get());
    const double mapY = chooser ? chooser->container()->y() : 0;
    for (int frame = 1; frame <= 120; ++frame) {
        study.input();
        study.h.frames(1);
        if (frame % 15 != 0) continue;
        SCOPED_TRACE("frame " + std::to_string(frame));
        ours.draw(study.h.stage());
        bench::DrawCounts counts;
        reference.draw(study.h.stage(), counts);
        EXPECT_EQ(bench::pixelDifference(ours, theirs), "");
        EXPECT_EQ(bench::countsOf(ours.renderer->stats()), counts);
        EXPECT_GT(counts.copies, 10);
    }
    // The scene moved as the benchmark means it to: the map was flung, or words were answered.
    if (scene == StudyScene::Chooser) {
        ASSERT_TRUE(chooser);
        EXPECT_NE(chooser->container()->y(), mapY);
    } else {
        ASSERT_TRUE(study.quiz());
        EXPECT_GE(study.quiz()->curSeq, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StudyReference,
                         ::testing::Combine(::testing::Values(StudyScene::Chooser, StudyScene::Quiz),
                                            ::testing::Values(1080, 540)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param) == StudyScene::Chooser ? "Chooser" : "Quiz") +
                                 std::to_string(std::get<1>(p.param)) + "px";
                         });

}  // namespace
