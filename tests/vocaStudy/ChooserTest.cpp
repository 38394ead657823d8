// The word-study chooser: the map of a level, where it opens, and what a tap hands over.
#include "VocaStudyFixture.h"

#include "vocaStudyPac/VocaStudyPage.h"

namespace vocatest {
namespace {

using vocaStudyPac::VocaStudyPage;

struct ChooserFixture : VocaStudyFixture {
    ChooserFixture() {
        // Level 1: units 1 and 2 done (unit 2 at stage 1, due for its first review), unit 3 new.
        doc->jindo->initJindo();
        doc->jindo->setVocaStudy(1, 1, 3, 261101, 12, 0, 2, 0, 2);
        doc->jindo->setVocaStudy(1, 2, 2, 261110, 10, 0, 1, 1, 1);
        doc->jindo->curStudyLevel = 1;
    }
    VocaStudyPage* chooser() const { return dynamic_cast<VocaStudyPage*>(doc->currentPage().get()); }
    std::string unitPath(int u) const { return "vocaStudyPage_m.unit_m.map_mc.unit_" + std::to_string(u); }
};

TEST(VocaStudyChooser, ATapHandsOverTheUnitAndItsState) {
    ChooserFixture f;
    auto& h = f.h;
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    ASSERT_TRUE(f.chooser());
    EXPECT_EQ(f.chooser()->selLevel, 1u);
    EXPECT_EQ(f.text(f.unitPath(1) + ".unit_txt"), "unit 1");
    EXPECT_EQ(f.text(f.unitPath(1) + ".reNum_m.txt"), "1");
    // A unit not open takes no tap.
    ASSERT_TRUE(h.tap(f.unitPath(9)));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    // A done unit without a review status: word study again, without boxes.
    Tamsel::isTutorial = true;
    ASSERT_TRUE(h.tap(f.unitPath(1))) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);  // through the pack check (no pack is listed)
    EXPECT_EQ(Tamsel::startUnit, 1u);
    EXPECT_EQ(Tamsel::startRubyCoinIdx, 1u);
    EXPECT_FALSE(Tamsel::isTutorial);
}

TEST(VocaStudyChooser, AMoveOfFifteenPixelsIsNoTap) {
    ChooserFixture f;
    auto& h = f.h;
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    auto page = f.chooser();
    ASSERT_TRUE(page);
    auto unit = std::dynamic_pointer_cast<platform::MovieClip>(f.node(f.unitPath(1)));
    ASSERT_TRUE(unit);
    // The press, then the map moved by 15 px under the finger, then the release.
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_DOWN, true));
    page->container()->setY(page->container()->y() + 15);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_UP, true));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_DOWN, true));
    page->container()->setY(page->container()->y() + 14);
    unit->dispatchEvent(platform::Event(platform::events::MOUSE_UP, true));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);  // through the pack check (no pack is listed)
}

// A level in the "S" course asks to change to the "N" course: yes sends the change and rebuilds
// only the word-study records from the reply (the games' progress stays); a refusal and a
// failed transport each show their box and change nothing; no goes home.
TEST(VocaStudyChooser, TheCourseChangeRebuildsOnlyTheWordStudyRecords) {
    const std::string ok =
        "<DATA><RS>true</RS><MSG></MSG><VOCASTUDY><UNITINFO>1|1|0|2|261201|9|1|0|1</UNITINFO>"
        "<UNITINFO>1|5|0|3|261202|8|2|2|2</UNITINFO></VOCASTUDY></DATA>";
    struct Case {
        const char* what;
        std::function<void(platform::FakeTransport::Rule&)> answer;
        const char* box;  // the box after the answer ("" when the change went through)
    } cases[] = {
        {"yes", [&](platform::FakeTransport::Rule& r) { r.reply(200, ok); }, "일반과정으로 변경되었습니다."},
        {"refused",
         [](platform::FakeTransport::Rule& r) { r.reply(200, "<DATA><RS>false</RS><MSG>없는 레벨</MSG></DATA>"); },
         "레벨 변환 오류입니다. 불편을 드려 죄송합니다. 관리자에게 문의해주세요.\n없는 레벨"},
        {"refused without a message",
         [](platform::FakeTransport::Rule& r) { r.reply(200, "<DATA><RS>false</RS><MSG> </MSG></DATA>"); },
         "레벨 변환 오류입니다. 불편을 드려 죄송합니다. 관리자에게 문의해주세요."},
        {"transport", [](platform::FakeTransport::Rule& r) { r.fail("connection refused"); },
         "통신 오류입니다. 다시 시도해 주세요."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooserFixture f;
        auto& h = f.h;
        auto& jindo = *f.doc->jindo;
        jindo.levelModes[1] = "S";
        jindo.setBeanGame(1, 1, 3, 261101, 5, 0, 1, 1);
        c.answer(h.net().on(Tamsel::CHANGE_STUDY_URL));
        f.doc->changePage(Tamsel::MAIN_PAGE);
        f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
        h.frames(2);
        ASSERT_TRUE(f.chooser());
        ASSERT_FALSE(AlertPopup::alertPopup_ar().empty());
        ASSERT_TRUE(f.tapWhenThere("btn_yes"));
        ASSERT_TRUE(f.until(
            [&] {
                return !h.exists("loading_mc") && !AlertPopup::alertPopup_ar().empty() &&
                    AlertPopup::alertPopup_ar().back()->str().rfind("본 앱은", 0) != 0;
            },
            600));
        h.frames(5);
        const auto sent = h.net().requestsTo(Tamsel::CHANGE_STUDY_URL);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0].field("uid"), "kid01");
        EXPECT_EQ(sent[0].field("level"), "1");
        EXPECT_EQ(AlertPopup::alertPopup_ar().back()->str(), c.box);
        EXPECT_FALSE(h.exists("loading_mc"));
        ASSERT_TRUE(jindo.getBeanRecord(1, 1)) << "the games' progress is kept";
        const bool changed = std::string(c.what) == "yes";
        EXPECT_EQ(jindo.levelModes[1], changed ? "N" : "S");
        EXPECT_EQ(jindo.getVocaRecord(1, 2) != nullptr, !changed);  // not in the reply: gone
        EXPECT_EQ(jindo.getVocaRecord(1, 5) != nullptr, changed);
        if (!changed) continue;
        ASSERT_TRUE(f.tapWhenThere("btn_ok"));
        h.frames(2);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
        EXPECT_TRUE(AlertPopup::alertPopup_ar().empty() || !AlertPopup::alertPopup_ar().back()->isOpen());
        // The map was drawn again from the new records: unit 5 done, and no course question.
        auto unit5 = std::dynamic_pointer_cast<platform::MovieClip>(f.node(f.unitPath(5)));
        ASSERT_TRUE(unit5);
        EXPECT_EQ(unit5->currentFrame(), static_cast<int>(jindo.getVocaJindo(1)[5][0]));
        EXPECT_EQ(f.text(f.unitPath(5) + ".reNum_m.txt"), "1");
        ASSERT_TRUE(h.tap(f.unitPath(1))) << h.lastError();
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);
    }
}

TEST(VocaStudyChooser, DecliningTheCourseChangeGoesHome) {
    ChooserFixture f;
    auto& h = f.h;
    f.doc->jindo->levelModes[1] = "S";
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    ASSERT_TRUE(f.tapWhenThere("btn_no"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(h.net().requestsTo(Tamsel::CHANGE_STUDY_URL).empty());
    EXPECT_EQ(f.doc->jindo->levelModes[1], "S");
}

// A tap whose study pack the child declines to download comes back to the chooser as it
// first stood: the same level and place, its taps live again, nothing fetched.
TEST(VocaStudyChooser, BackFromADeclinedDownload) {
    ChooserFixture f;
    auto& h = f.h;
    Tamsel::fileVersion_ar = {{"a.dat", "3"}};
    f.doc->changePage(Tamsel::MAIN_PAGE);
    f.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    h.frames(2);
    ASSERT_TRUE(f.chooser());
    const double firstY = f.chooser()->container()->y();
    const std::uint32_t firstLevel = f.chooser()->selLevel;
    ASSERT_TRUE(h.tap(f.unitPath(3))) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_TRUE(f.tapWhenThere("btn_no"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
    ASSERT_TRUE(f.chooser());
    EXPECT_EQ(f.chooser()->selLevel, firstLevel);
    EXPECT_EQ(f.chooser()->container()->y(), firstY);
    EXPECT_TRUE(AlertPopup::alertPopup_ar().empty());
    EXPECT_TRUE(h.net().requests().empty());
    ASSERT_TRUE(h.tap(f.unitPath(3))) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
    EXPECT_EQ(Tamsel::startUnit, 3u);
    Tamsel::fileVersion_ar.clear();
}

}  // namespace
}  // namespace vocatest
