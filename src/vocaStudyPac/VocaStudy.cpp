#include "VocaStudy.h"

#include "CheckListPage.h"
#include "EndData.h"
#include "EndPage.h"
#include "FlashCard.h"
#include "QuizPages.h"
#include "StartPage.h"
#include "StudyData.h"
#include "VocaStudyGenie.h"
#include "com/tavrin/LoadingEvent.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace vocaStudyPac {

VocaStudy::VocaStudy(Tamsel& t, std::uint32_t level, std::uint32_t unit) : tamsel(t), kit_(t) {
    run.reset(static_cast<std::int32_t>(level), static_cast<std::int32_t>(unit));
    vocaStudy_mc = kit_.addClip("$vocaStudy", "vocaStudy_mc");
    vocaStudy_mc->setX(Tamsel::STAGEWIDTH / 2.0);
    vocaStudy_mc->setY(Tamsel::STAGEHEIGHT / 2.0);
    genieBox_mc = kit_.addClip("$genie_move", "genieBox_mc");
    // The genie stands in front of the pages but never takes their presses.
    genieBox_mc->setMouseEnabled(false);
    genieBox_mc->setMouseChildren(false);
    myGenie = VocaStudyGenie::ofLeader(genieBox_mc);
    if (myGenie) {
        myGenie->addChildMc(clipAt(genieBox_mc, "_mc"));
        myGenie->setXY(540, 1100);
        myGenie->initGenie();
    }
    auto sound = [](const char* name) { return platform::Sound::fromSymbol(name); };
    snd_correct = sound("$snd_correct");
    snd_incorrect = sound("$snd_incorrect");
    snd_talk = sound("$snd_talk");
    snd_timer = sound("$v_snd_timer");
    snd_danger = sound("$v_snd_angry");
    snd_rewardOn = sound("$snd_reward_on");
    snd_course = sound("$snd_course");
    bgm_ = sound("$snd_study_bgm");
    quizSounds_ = {snd_correct, snd_incorrect, snd_talk, snd_timer, snd_danger, snd_rewardOn};
    changePage(START_PAGE);
}

VocaStudy::~VocaStudy() { end(); }

platform::DisplayObjectContainer& VocaStudy::toastLayer() { return *tamsel.main_mc; }

void VocaStudy::endLeadIn(std::int32_t page) {
    switch (page) {
        case PRETEST1_PAGE: endPopup(CHECK_END); break;
        case PRETEST2_PAGE: endPopup(PRETEST1_END); break;
        case TEST1_PAGE: endPopup(FLASHCARD_END); break;
        case TEST2_PAGE: endPopup(TEST1_END); break;
        default: break;
    }
}

void VocaStudy::bgmPlay() {
    if (!Tamsel::isBgmSnd || !bgm_) return;
    if (bgmChannel_) bgmChannel_->stop();
    bgmChannel_ = bgm_->play(0, 100, tamsel.vocaStudyBgm_volume);
}

void VocaStudy::bgmStop() {
    if (bgmChannel_) bgmChannel_->stop();
    bgmChannel_.reset();
}

std::shared_ptr<RunPage> VocaStudy::build(std::int32_t id) {
    switch (id) {
        case START_PAGE: return std::make_shared<StartPage>(*this);
        case CHECKLIST_PAGE: return std::make_shared<CheckListPage>(*this);
        case PRETEST1_PAGE: return std::make_shared<Pretest1>(*this);
        case PRETEST2_PAGE: return std::make_shared<Pretest2>(*this);
        case FLASHCARD_PAGE: return std::make_shared<FlashCard>(*this);
        case TEST1_PAGE: return std::make_shared<Test1>(*this);
        case TEST2_PAGE: return std::make_shared<Test2>(*this);
        case END_PAGE: {
            EndPage::Params p;
            p.cookies = [this] { return enddata ? enddata->getCookie : 0u; };
            p.endLeadIn = [this] { endPopup(run.beforePage == TEST2_PAGE ? TEST2_END : PRETEST2_END_PERFECT); };
            p.container = vocaStudy_mc.get();
            return std::make_shared<EndPage>(*this, std::move(p));
        }
        default: return nullptr;
    }
}

void VocaStudy::changePage(std::int32_t id) {
    if (ended_) return;
    closePage();
    run.beforePage = run.curPage;
    run.curPage = id;
    // One registration at a time: the handler takes its own off before it changes page.
    removeEventListener(LoadingEvent::VOCASTUDY_NEXT_PAGE, this, &VocaStudy::changePageListener);
    addEventListener(LoadingEvent::VOCASTUDY_NEXT_PAGE, this, &VocaStudy::changePageListener);
    page_ = build(id);
    if (page_) page_->drawPage();
}

void VocaStudy::askPage(std::int32_t id) {
    run.nextPage = id;
    dispatchEvent(LoadingEvent(LoadingEvent::VOCASTUDY_NEXT_PAGE));
}

void VocaStudy::changePageListener(platform::Event&) {
    removeEventListener(LoadingEvent::VOCASTUDY_NEXT_PAGE, this, &VocaStudy::changePageListener);
    if (ended_) return;
    changePage(run.nextPage);
}

void VocaStudy::closePage() {
    if (!page_) return;
    page_->end();
    platform::Runtime::current().release(std::move(page_));
    page_.reset();
}

void VocaStudy::setPopup(Step step, std::shared_ptr<RunPage> popup) {
    popups_[step] = std::move(popup);
    if (popups_[step]) popups_[step]->drawPage();
}

void VocaStudy::endPopup(Step step) {
    if (!popups_[step]) return;
    popups_[step]->end();
    platform::Runtime::current().release(std::move(popups_[step]));
    popups_[step].reset();
}

void VocaStudy::stop() {
    bgmStop();
    if (page_ && run.curPage != END_PAGE) page_->stop();
}

void VocaStudy::resume() {
    if (run.curPage != END_PAGE) bgmPlay();
    if (page_ && run.curPage != END_PAGE) page_->resume();
}

void VocaStudy::end() {
    if (ended_) return;
    ended_ = true;
    removeEventListener(LoadingEvent::VOCASTUDY_NEXT_PAGE, this, &VocaStudy::changePageListener);
    bgmStop();
    closePage();
    for (int s = 0; s < STEP_COUNT; ++s) endPopup(static_cast<Step>(s));
    run.curPage = -1;
    if (studydata) studydata->end();
    if (enddata) enddata->end();
    if (myGenie) myGenie->end();
    myGenie.reset();
    kit_.end();
    auto& rt = platform::Runtime::current();
    if (studydata) rt.release(std::move(studydata));
    if (enddata) rt.release(std::move(enddata));
    studydata.reset();
    enddata.reset();
}

}  // namespace vocaStudyPac
