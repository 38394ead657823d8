// Pictures of a word-study run: the check list, a pre-test quiz, the perfect popup and the
// result screen before and after its boxes are opened.
#include "Shots.h"
#include "vocaStudy/VocaStudyFixture.h"

namespace vocatest {
namespace {

// Saves the current screen of the fixture it is given, as the test below holds its fixture as a
// local object. A failed picture is reported but does not stop the run, so the later ones are
// still taken.
void shot(VocaStudyFixture& f, const std::string& name) {
    const auto path = shots::path("vocaStudy_" + name + ".png");
    EXPECT_TRUE(f.h.screenshot(path)) << path;
}

TEST(VocaStudyScreens, RenderAPerfectRun) {
    VocaStudyFixture f;
    auto& h = f.h;
    h.net().on(VocaStudy::VOCASTUDY_START).reply(200, startXml());
    h.net().on(VocaStudy::VOCASTUDY_END).reply(200, endXml());
    f.startRun(2, 5, 2, Tamsel::MAIN_PAGE);
    ASSERT_TRUE(f.tapWhenThere("vocaStudy_mc.page_m.btn_start"));
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::CHECKLIST_PAGE);
    h.frames(30);
    // Marks all ten words as known; with both pre-tests then answered without a miss, the run ends
    // in the perfect popup.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(f.tapWhenThere("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know"));
    shot(f, "checklist");
    ASSERT_TRUE(f.tapWhenThere("vocaStudy_mc.page_m.bgPaper_m.btn_ok"));
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST1_PAGE);
    h.frames(30);
    shot(f, "quiz");
    f.answerAll();
    ASSERT_TRUE(f.nextStep());
    // The second pre-test, answered as soon as the step to it is done.
    f.answerAll();
    // The popup opens over the run, so it is waited for by itself and not by a page change.
    ASSERT_TRUE(f.until([&] { return f.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));
    h.frames(60);
    shot(f, "perfect");
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }, 900));
    h.frames(30);
    shot(f, "result");
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_4"));
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_1"));
    // The way out has to exist and be visible, which comes after the two boxes are opened.
    ASSERT_TRUE(f.until(
        [&] { return f.node("voca_result.bgPaper_m.btn_out") && f.node("voca_result.bgPaper_m.btn_out")->visible(); },
        900));
    h.frames(30);
    shot(f, "result_boxes");
}

}  // namespace
}  // namespace vocatest
