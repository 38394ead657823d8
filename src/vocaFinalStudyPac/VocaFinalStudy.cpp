#include "VocaFinalStudy.h"

#include "BonusPage.h"
#include "StartPage.h"
#include "Test1.h"
#include "Test2.h"
#include "Test3.h"
#include "com/tavrin/LoadingEvent.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "shell/Tamsel.h"
#include "vocaStudyPac/EndData.h"
#include "vocaStudyPac/EndPage.h"
#include "vocaStudyPac/RunUi.h"
#include "vocaStudyPac/StudyData.h"

using com::tavrin::LoadingEvent;

namespace vocaFinalStudyPac {

VocaFinalStudy::VocaFinalStudy(Tamsel& t, std::uint32_t level, std::uint32_t unit)
    : StudyRunRoot(t, t.vocaFinalBgm_volume) {
    run.reset(static_cast<std::int32_t>(level), static_cast<std::int32_t>(unit));
    run.beforePage = -1;
    run.testWord_ar = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    run.test2Word_ar.clear();
    test3Word_ar.clear();
    // A plain container at the page layer's origin: toasts centre on the stage in its space.
    study_mc = std::make_shared<platform::MovieClip>();
    study_mc->setName("study_mc");
    if (tamsel.main_mc) tamsel.main_mc->addChild(study_mc);
    kit_.own(study_mc);
    setUpRun();
    changePage(START_PAGE);
}

VocaFinalStudy::~VocaFinalStudy() { end(); }

std::shared_ptr<vocaStudyPac::RunPage> VocaFinalStudy::build(std::int32_t id) {
    switch (id) {
        case START_PAGE: return std::make_shared<StartPage>(*this);
        case BONUS_PAGE: return std::make_shared<BonusPage>(*this);
        case END_PAGE: {
            vocaStudyPac::EndPage::Params p;
            p.cookies = [this] { return enddata ? enddata->getCookie : 0u; };
            // The result paper's cue ends the page that led here: the bonus page, or the test whose
            // result button ended the run.
            p.endLeadIn = [this] {
                closePage(run.beforePage == BONUS_PAGE       ? BONUS_PAGE
                              : run.beforePage == TEST1_PAGE ? TEST1_PAGE
                                                             : TEST3_PAGE);
            };
            p.container = study_mc.get();
            return std::make_shared<vocaStudyPac::EndPage>(*this, std::move(p));
        }
        default: return buildTest(id);
    }
}

const std::shared_ptr<vocaStudyPac::RunPage>& VocaFinalStudy::page(std::int32_t id) const {
    static const std::shared_ptr<vocaStudyPac::RunPage> none;
    return id >= 0 && id < PAGE_COUNT ? pages_[static_cast<std::size_t>(id)] : none;
}

void VocaFinalStudy::changePage(std::int32_t id) {
    if (ended_) return;
    run.beforePage = run.curPage;
    run.curPage = id;
    // One registration at a time: the handler takes its own off before it changes page.
    removeEventListener(LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE, this, &VocaFinalStudy::changePageListener);
    addEventListener(LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE, this, &VocaFinalStudy::changePageListener);
    if (id < 0 || id >= PAGE_COUNT) return;
    // A slot is never overwritten without the end of its page.
    closePage(id);
    auto p = build(id);
    pages_[static_cast<std::size_t>(id)] = p;
    if (p) p->drawPage();
}

void VocaFinalStudy::askPage(std::int32_t id) {
    run.nextPage = id;
    dispatchEvent(LoadingEvent(LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE));
}

void VocaFinalStudy::changePageListener(platform::Event&) {
    removeEventListener(LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE, this, &VocaFinalStudy::changePageListener);
    if (ended_) return;
    changePage(run.nextPage);
}

void VocaFinalStudy::closePage(std::int32_t id) {
    if (id < 0 || id >= PAGE_COUNT) return;
    auto& slot = pages_[static_cast<std::size_t>(id)];
    if (!slot) return;
    auto p = std::move(slot);
    slot.reset();
    p->end();
    platform::Runtime::current().release(std::move(p));
}

void VocaFinalStudy::stop() {
    bgmStop();
    if (const auto& p = page(run.curPage)) p->stop();
}

void VocaFinalStudy::resume() {
    if (run.curPage != END_PAGE) bgmPlay();
    if (const auto& p = page(run.curPage)) p->resume();
}

void VocaFinalStudy::end() {
    if (ended_) return;
    ended_ = true;
    removeEventListener(LoadingEvent::VOCAFINALSTUDY_NEXT_PAGE, this, &VocaFinalStudy::changePageListener);
    bgmStop();
    // Every slot, not only the current page: pages overlap while an opening runs, and one not
    // yet closed must not go on watching a clip that leaves with the container.
    for (std::int32_t id = 0; id < PAGE_COUNT; ++id) closePage(id);
    run.curPage = -1;
    endRun();
}

std::shared_ptr<vocaStudyPac::RunPage> VocaFinalStudy::buildTest(std::int32_t id) {
    switch (id) {
        case TEST1_PAGE: return std::make_shared<Test1>(*this);
        case TEST2_PAGE: return std::make_shared<Test2>(*this);
        case TEST3_PAGE: return std::make_shared<Test3>(*this);
        default: return nullptr;
    }
}

}  // namespace vocaFinalStudyPac
