// A word-study run against the local service: the fresh member studies its first unit from the
// home page; the end reply is cut once and sent again from the box, and the service credits
// it once; the next login lists the unit's progress.
#include <gtest/gtest.h>

#include "E2eApp.h"
#include "ServiceProcess.h"
#include "account/Jindo.h"
#include "shell/AlertPopup.h"
#include "shell/PopupManage.h"
#include "vocaStudy/VocaStudyFixture.h"

using e2e::Device;
using e2e::E2eApp;
using e2e::ServiceProcess;
using vocaStudyPac::VocaStudy;

namespace {

void signIn(E2eApp& app) {
    ASSERT_NO_FATAL_FAILURE(e2e::passIntroduction(app));
    ASSERT_TRUE(app.signIn("fresh", "fresh1234", false)) << app.h.lastError();
    app.h.idle();
    app.h.advance(200);
    app.doc->popupManage->allClosePopup();
}

}  // namespace

TEST(VocaStudyE2e, TheFirstUnitFromTheHomePageWithACutEndReplySentAgain) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    {
        E2eApp app(device, svc.base());
        signIn(app);
        const std::int32_t coins = Tamsel::getCoin();
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 1;
        Tamsel::startRubyCoinIdx = 2;
        app.doc->changePage(Tamsel::MAIN_PAGE);
        app.doc->changePage(Tamsel::VOCASTUDY_FILECHECK);
        ASSERT_TRUE(app.h.tap("btn_yes")) << app.h.lastError();  // the packs come down first
        app.h.idle(30000);
        app.h.advance(100);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);

        vocatest::RunDriver d(app.h);
        ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.btn_start"));
        app.h.idle();
        ASSERT_TRUE(d.until([&] { return d.run()->popup(VocaStudy::START_END) != nullptr; }));
        ASSERT_TRUE(d.nextStep());
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know"));
        ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.bgPaper_m.btn_ok"));
        ASSERT_TRUE(d.nextStep());
        d.answerAll();
        ASSERT_TRUE(d.nextStep());
        d.answerAll();
        ASSERT_TRUE(d.until([&] { return d.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));

        // The end's reply is cut after it was applied: the box, its OK, the same request again.
        ASSERT_TRUE(svc.control("/__control/cut?count=1&bytes=10&path=/app/t9d/vocaStudy/vocastudy_end.html"));
        ASSERT_TRUE(d.nextStep());
        app.h.idle();
        ASSERT_TRUE(d.until([&] { return !AlertPopup::alertPopup_ar().empty(); }, 300)) << app.h.dump();
        ASSERT_TRUE(d.tapWhenThere("btn_ok"));
        app.h.idle();
        ASSERT_TRUE(d.until([&] { return d.inner() == VocaStudy::END_PAGE; }, 300));
        const auto& success = d.run()->studydata->success;
        std::int64_t won = 0;
        for (std::size_t i = 0; i < success.size(); ++i) won += success.kind_ar[i] == 1 ? success.num_ar[i] : 0;
        EXPECT_EQ(Tamsel::getCoin(), coins + won);
        const VocaRecord* rec = app.doc->jindo->getVocaRecord(1, 1);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->kind, 1u);
        EXPECT_EQ(rec->getStar, 3u);
        app.h.screenshot(std::string(::testing::TempDir()) + "voca_e2e_result.png");
    }
    // The next login: the service kept one credit and the unit's record.
    {
        E2eApp app(device, svc.base());
        ASSERT_TRUE(app.signIn("fresh", "fresh1234", false)) << app.h.lastError();
        app.h.idle();
        app.h.advance(200);
        const VocaRecord* rec = app.doc->jindo->getVocaRecord(1, 1);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->reNum, 1u);
    }
}
