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
#include "platform/Sound.h"
#include "vocaStudyPac/VocaStudyPage.h"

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

// The run of the unit already opened up to the perfect popup: start, all words known, both
// pre-tests right.
void toPerfectPopup(E2eApp& app, vocatest::RunDriver& d) {
    ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.btn_start"));
    app.h.idle();
    ASSERT_TRUE(d.until([&] { return d.run()->popup(VocaStudy::START_END) != nullptr; }));
    ASSERT_TRUE(d.nextStep());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know"));
    ASSERT_TRUE(d.tapWhenThere("vocaStudy_mc.page_m.bgPaper_m.btn_ok"));
    ASSERT_TRUE(d.nextStep());
    d.answerAll();
    ASSERT_TRUE(d.nextStep());
    d.answerAll();
    ASSERT_TRUE(d.until([&] { return d.run()->popup(VocaStudy::PRETEST2_END_PERFECT) != nullptr; }));
}

// A perfect run, then the end and the result page.
void studyPerfectly(E2eApp& app, vocatest::RunDriver& d) {
    ASSERT_NO_FATAL_FAILURE(toPerfectPopup(app, d));
    ASSERT_TRUE(d.nextStep());
    app.h.idle();
    ASSERT_TRUE(d.until([&] { return d.inner() == VocaStudy::END_PAGE; }, 300));
}

// Out of the result page, to the page it names: the reward boxes opened first.
void leaveResult(E2eApp&, vocatest::RunDriver& d) { ASSERT_NO_FATAL_FAILURE(d.leaveResult()); }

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
        ASSERT_NO_FATAL_FAILURE(toPerfectPopup(app, d));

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

// Units 1 and 2 play the app's own sounds; unit 3, offered next on the chooser, plays the
// sounds of the downloaded study pack.
TEST(VocaStudyE2e, TheThirdUnitFromTheChooserPlaysThePacksSounds) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    Device device;
    E2eApp app(device, svc.base());
    signIn(app);
    vocatest::RunDriver d(app.h);
    for (std::uint32_t unit : {1u, 2u}) {
        SCOPED_TRACE(unit);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = unit;
        Tamsel::startRubyCoinIdx = 2;
        app.doc->changePage(Tamsel::MAIN_PAGE);
        app.doc->changePage(Tamsel::VOCASTUDY_FILECHECK);
        if (unit == 1) {
            ASSERT_TRUE(app.h.tap("btn_yes")) << app.h.lastError();  // the packs come down first
        }
        app.h.idle(30000);
        app.h.advance(100);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);
        ASSERT_NO_FATAL_FAILURE(studyPerfectly(app, d));
        for (const auto& s : d.run()->studydata->snd_ar)
            EXPECT_EQ(s->label().rfind("bytes:", 0), std::string::npos) << s->label();
        ASSERT_NO_FATAL_FAILURE(leaveResult(app, d));
        ASSERT_TRUE(app.doc->jindo->getVocaRecord(1, unit));
    }
    // The chooser offers unit 3 as the new one; a tap goes through the (current) packs to the run.
    app.doc->jindo->curStudyLevel = 1;
    app.doc->changePage(Tamsel::MAIN_PAGE);
    app.doc->changePage(Tamsel::VOCASTUDY_PAGE);
    app.h.frames(2);
    auto* chooser = dynamic_cast<vocaStudyPac::VocaStudyPage*>(app.doc->currentPage().get());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->todayUnit, 3);
    ASSERT_TRUE(d.tapWhenThere("vocaStudyPage_m.unit_m.map_mc.unit_3"));
    app.h.idle(30000);
    app.h.advance(100);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::VOCA_RUNNING);
    EXPECT_EQ(Tamsel::startUnit, 3u);
    ASSERT_NO_FATAL_FAILURE(studyPerfectly(app, d));
    ASSERT_EQ(d.run()->studydata->snd_ar.size(), 10u);
    for (const auto& s : d.run()->studydata->snd_ar) {
        EXPECT_EQ(s->label().rfind("bytes:", 0), 0u) << s->label();
        EXPECT_GT(s->length(), 0) << s->label();
    }
    const VocaRecord* rec = app.doc->jindo->getVocaRecord(1, 3);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, 1u);
    ASSERT_NO_FATAL_FAILURE(leaveResult(app, d));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_PAGE);  // back to the chooser it came from
}
