// A child goes through word-study runs headless: the start, the check list, the pre-tests,
// the flash cards and the tests, the end request and the result screen.
#include "VocaStudyFixture.h"

#include "platform/Digest.h"
#include "vocaStudyPac/EndPage.h"
#include "vocaStudyPac/FlashCard.h"
#include "vocaStudyPac/Exchange.h"

namespace vocatest {
namespace {

using vocaStudyPac::EndPage;

struct RunFlowTest : VocaStudyFixture {
    void startAndCheck(const std::vector<int>& marked) {
        h.net().on(VocaStudy::VOCASTUDY_START).reply(200, startXml());
        h.net().on(VocaStudy::VOCASTUDY_END).reply(200, endXml());
        ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.btn_start"));
        ASSERT_TRUE(until([&] { return node("popup_mc") != nullptr; })) << "no start popup";
        ASSERT_TRUE(nextStep());
        ASSERT_EQ(inner(), VocaStudy::CHECKLIST_PAGE);
        h.frames(8);
        h.screenshot("/tmp/vs/check_start.png");
        for (int i : marked) ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know"));
        ASSERT_TRUE(tapWhenThere("vocaStudy_mc.page_m.bgPaper_m.btn_ok"));
        ASSERT_TRUE(until([&] { return node("popup_mc") != nullptr; }));
    }
};

void perfectRun(RunFlowTest& f);
TEST(VocaStudyRun, APerfectFastRunFromTheHomePage) {
    RunFlowTest f;
    perfectRun(f);
}

void perfectRun(RunFlowTest& f) {
    auto& h = f.h;
    auto& doc = f.doc;
    f.startRun(2, 5, 2, Tamsel::MAIN_PAGE);
    f.startAndCheck({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(VocaStudy::run.preTestWord_ar.size(), 10u);
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST1_PAGE);
    h.frames(3);
    h.screenshot("/tmp/vs/p1_intro.png");
    f.answerAll();
    ASSERT_TRUE(f.nextStep());
    ASSERT_EQ(f.inner(), VocaStudy::PRETEST2_PAGE);
    f.answerAll();
    ASSERT_TRUE(f.until([&] { return f.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));
    EXPECT_EQ(VocaStudy::run.score, 306100);
    EXPECT_EQ(VocaStudy::run.percentScore, 100);
    ASSERT_TRUE(f.nextStep());
    ASSERT_TRUE(f.until([&] { return f.inner() == VocaStudy::END_PAGE; }));
    const auto sent = h.net().requestsTo(VocaStudy::VOCASTUDY_END);
    ASSERT_EQ(sent.size(), 1u);
    auto field = [&](const char* k) {
        for (auto& [n, v] : sent[0].form)
            if (n == k) return v;
        return std::string();
    };
    EXPECT_EQ(field("point"), "100");
    EXPECT_EQ(field("getStar"), "3");
    EXPECT_EQ(field("key"), platform::sha256Hex("51003"));
    const VocaRecord* rec = doc->jindo->getVocaRecord(2, 5);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 1u);
    EXPECT_EQ(rec->reNum, 1u);
    EXPECT_EQ(Tamsel::getCoin(), 4000);
    auto* end = dynamic_cast<EndPage*>(f.run()->currentPage().get());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->variant(), EndPage::Variant::Boxes);
    // Two rewards: two boxes opened, the four others reveal decoys, the popup, the exit.
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.title_m") != nullptr; }));  // the paper's cue
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_4"));
    ASSERT_TRUE(f.tapWhenThere("voca_result.content_m._mc.box_m.box_1"));
    ASSERT_TRUE(f.until([&] { return f.node("voca_result.bgPaper_m.btn_out") && f.node("voca_result.bgPaper_m.btn_out")->visible(); }, 900));
    h.frames(20);
    EXPECT_EQ(f.text("voca_result.content_m._mc.box_m.box_4._mc.txt_m.txt"), "3,000코인");
    EXPECT_EQ(f.text("voca_result.content_m._mc.box_m.box_1._mc.txt_m.txt"), "2루비");
    EXPECT_EQ(f.text("voca_result.content_m.rs_popup.rs_content_m.cookieTxt.txt"), "30쿠키");
    h.screenshot("/tmp/vs/result.png");
    ASSERT_TRUE(f.tapWhenThere("voca_result.bgPaper_m.btn_out"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

}  // namespace
}  // namespace vocatest
