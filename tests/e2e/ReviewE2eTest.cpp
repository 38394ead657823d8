// A review test against the local service: a day later the demo member takes the review of
// level 1 unit 3 (stage 1) from the home page's list of today's units; the end reply is cut
// once and sent again from the box, and the service credits it once; the unit's stage steps,
// and the next login no longer lists its review. Unit 2's review, taken from the word-study
// chooser, leads back to the chooser.
#include <gtest/gtest.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Jindo.h"
#include "shell/AlertPopup.h"
#include "platform/TextField.h"
#include "shell/PopupManage.h"
#include "vocaFinalStudy/ReviewFixture.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::ServiceProcess;
using vocaFinalStudyPac::VocaFinalStudy;

namespace {

constexpr const char* kToday = "main_page.content_m";

// The cell of the study tab's list of today's units that shows `level`, `unit`, or "".
std::string todayCell(E2eApp& app, const std::string& level, const std::string& unit) {
    auto text = [&](const std::string& path) {
        auto t = std::dynamic_pointer_cast<platform::TextField>(app.h.find(path));
        return t ? t->text() : std::string();
    };
    for (int i = 0; i < 8; ++i) {
        const std::string cell = std::string(kToday) + ".unit_" + std::to_string(i);
        if (text(cell + ".level_txt") == level && text(cell + ".txt") == unit) return cell;
    }
    return "";
}

bool listsReview(Jindo& jindo, std::uint32_t unit) {
    for (const auto& u : jindo.getTodayVocaUnits(1))
        if (u.unit == unit && u.kind != 0) return true;
    return false;
}

}  // namespace

TEST(ReviewE2e, ADueUnitFromTheHomePageWithACutEndReplySentAgain) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    ASSERT_TRUE(svc.control("/__control/clock?shift=86400000"));
    Device device;
    {
        E2eApp app(device, svc.base());
        e2e::passIntroduction(app);
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError() << " " << Tamsel::cur_page;
        if (Tamsel::cur_page != Tamsel::MAIN_PAGE) app.doc->changePage(Tamsel::MAIN_PAGE);
        for (int i = 0; i < 3; ++i) {  // the day's popups (notice, attendance) closed
            app.h.idle();
            app.h.frames(10);
            app.doc->popupManage->allClosePopup();
        }
        app.h.frames(10);
        const VocaRecord* before = app.doc->jindo->getVocaRecord(1, 3);
        ASSERT_TRUE(before);
        ASSERT_EQ(before->kind, 1u);
        const std::uint32_t reNum = before->reNum;
        EXPECT_TRUE(listsReview(*app.doc->jindo, 3));
        const std::int32_t coins = Tamsel::getCoin();

        const std::string cell = todayCell(app, "Level 1", "3");
        ASSERT_FALSE(cell.empty()) << app.h.dump();
        ASSERT_TRUE(app.h.tap(cell)) << app.h.lastError();
        app.h.frames(2);
        if (app.h.exists("btn_yes")) {
            ASSERT_TRUE(app.h.tap("btn_yes"));  // the packs come down first
        }
        ASSERT_TRUE(app.waitForPage(Tamsel::VOCAFINAL_RUNNING));
        app.h.advance(100);

        reviewtest::ReviewDriver d(app.h);
        ASSERT_TRUE(d.tapWhenThere("final_start.btn_start"));
        app.h.idle();
        ASSERT_TRUE(d.reach(VocaFinalStudy::TEST1_PAGE)) << app.h.dump().substr(0, 3000);
        ASSERT_EQ(d.review()->studydata->words.size(), 10u);
        d.answerAll();

        // The end's reply is cut after it was applied: the box, its OK, the same request again.
        ASSERT_TRUE(
            svc.control("/__control/cut?count=1&bytes=10&path=/app/t9d/vocaFinalStudy/vocaFinalStudy_end.html"));
        ASSERT_TRUE(d.tapEndButton("btn_result"));
        app.h.idle();
        ASSERT_TRUE(d.until([&] { return !AlertPopup::alertPopup_ar().empty(); }, 300)) << app.h.dump().substr(0, 3000);
        ASSERT_TRUE(d.tapWhenThere("btn_ok"));
        app.h.idle();
        ASSERT_TRUE(d.reach(VocaFinalStudy::BONUS_PAGE));
        const auto& success = d.review()->studydata->success;
        std::int64_t won = 0;
        for (std::size_t i = 0; i < success.size(); ++i) won += success.kind_ar[i] == 1 ? success.num_ar[i] : 0;
        EXPECT_GT(success.size(), 0u) << "a due review has its rewards";
        EXPECT_EQ(Tamsel::getCoin(), coins + won);
        const VocaRecord* rec = app.doc->jindo->getVocaRecord(1, 3);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->kind, 2u);
        EXPECT_EQ(rec->reNum, reNum + 1);

        // The bonus, the result screen, and home.
        ASSERT_TRUE(d.tapWhenThere("final_bonus.bgPaper_m.btn_next", 600));
        ASSERT_TRUE(d.reach(VocaFinalStudy::END_PAGE));
        ASSERT_NO_FATAL_FAILURE(d.leaveResult());
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_EQ(Tamsel::getCoin(), coins + won);

        // Unit 2's review (stage 2) from the word-study chooser: its exit leads back there.
        app.doc->jindo->curStudyLevel = 1;
        app.doc->changePage(Tamsel::VOCASTUDY_PAGE);
        app.h.frames(2);
        ASSERT_TRUE(d.tapWhenThere("vocaStudyPage_m.unit_m.map_mc.unit_2"));
        ASSERT_TRUE(app.waitForPage(Tamsel::VOCAFINAL_RUNNING));
        app.h.advance(100);
        ASSERT_TRUE(d.tapWhenThere("final_start.btn_start"));
        app.h.idle();
        ASSERT_TRUE(d.reach(VocaFinalStudy::TEST1_PAGE));
        d.answerAll();
        ASSERT_TRUE(d.tapEndButton("btn_result"));
        app.h.idle();
        ASSERT_TRUE(d.reach(VocaFinalStudy::BONUS_PAGE));
        ASSERT_TRUE(d.tapWhenThere("final_bonus.bgPaper_m.btn_next", 600));
        ASSERT_TRUE(d.reach(VocaFinalStudy::END_PAGE));
        ASSERT_NO_FATAL_FAILURE(d.leaveResult());
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);
        ASSERT_TRUE(app.doc->jindo->getVocaRecord(1, 2));
        EXPECT_EQ(app.doc->jindo->getVocaRecord(1, 2)->kind, 7u);
    }
    // The next login: the stage kept, the review no longer listed.
    {
        E2eApp app(device, svc.base());
        ASSERT_TRUE(app.signInHome("demo", "demo1234")) << app.h.lastError();
        const VocaRecord* rec = app.doc->jindo->getVocaRecord(1, 3);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->kind, 2u);
        EXPECT_FALSE(listsReview(*app.doc->jindo, 3));
    }
}
