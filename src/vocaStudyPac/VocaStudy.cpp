/*
 * Drives one word-study run as a small state machine over inner pages. A request stores an id in
 * run.nextPage and dispatches an event; the listener passes the id to changePage, which closes the
 * old page, updates the run state and builds the new one. Popups live beside the page in their own
 * slots and outlast a page change, until endLeadIn, the result page or end() closes them.
 */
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
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace vocaStudyPac {

// The order matters: the shared run state is reset before any page can read it, the screen clip is
// added before setUpRun puts the genie in front of it, and the first page is built last.
VocaStudy::VocaStudy(Tamsel& t, std::uint32_t level, std::uint32_t unit) : StudyRunRoot(t, t.vocaStudyBgm_volume) {
    run.reset(static_cast<std::int32_t>(level), static_cast<std::int32_t>(unit));
    vocaStudy_mc = kit_.addClip("$vocaStudy", "vocaStudy_mc");
    vocaStudy_mc->setX(Tamsel::STAGEWIDTH / 2.0);
    vocaStudy_mc->setY(Tamsel::STAGEHEIGHT / 2.0);
    setUpRun();
    changePage(START_PAGE);
}

VocaStudy::~VocaStudy() { end(); }

platform::DisplayObjectContainer& VocaStudy::toastLayer() { return *tamsel.main_mc; }

// Maps the page that has arrived to the popup that led there, for example TEST1_PAGE closes
// FLASHCARD_END. Other ids close nothing.
void VocaStudy::endLeadIn(std::int32_t page) {
    switch (page) {
        case PRETEST1_PAGE: endPopup(CHECK_END); break;
        case PRETEST2_PAGE: endPopup(PRETEST1_END); break;
        case TEST1_PAGE: endPopup(FLASHCARD_END); break;
        case TEST2_PAGE: endPopup(TEST1_END); break;
        default: break;
    }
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
            // Looked up at each call, since enddata may be set after the page is built; it gives 0
            // until then.
            p.cookies = [this] { return enddata ? enddata->getCookie : 0u; };
            // The result page is reached by two roads. Coming from TEST2_PAGE, beforePage is 14
            // and TEST2_END closes; from any other page PRETEST2_END_PERFECT does.
            p.endLeadIn = [this] { endPopup(run.beforePage == TEST2_PAGE ? TEST2_END : PRETEST2_END_PERFECT); };
            p.container = vocaStudy_mc.get();
            return std::make_shared<EndPage>(*this, std::move(p));
        }
        default: return nullptr;
    }
}

// The old page ends while curPage still names it. beforePage and curPage are then updated before
// build, so the new page sees the new state from its constructor on. An id without a page leaves
// page_ null.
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
    // With the listener off, a request raised while the old page closes stores its id but changes
    // no page; changePage puts the listener back before it builds.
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

// An empty slot is ignored, so a cue may ask for a popup that was never shown and end() can sweep
// every slot.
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

// On the result screen neither the music nor the page resumes; stop() leaves that page alone in
// the same way.
void VocaStudy::resume() {
    if (run.curPage != END_PAGE) bgmPlay();
    if (page_ && run.curPage != END_PAGE) page_->resume();
}

void VocaStudy::end() {
    if (ended_) return;
    // Set before anything closes, so a page or popup that asks for another page on its way out
    // cannot start one. It also makes the destructor's call harmless after an explicit end().
    ended_ = true;
    removeEventListener(LoadingEvent::VOCASTUDY_NEXT_PAGE, this, &VocaStudy::changePageListener);
    bgmStop();
    closePage();
    // Popups close before endRun, while the genie, the exchanges and the kit still exist.
    for (int s = 0; s < STEP_COUNT; ++s) endPopup(static_cast<Step>(s));
    run.curPage = -1;
    endRun();
}

}  // namespace vocaStudyPac
