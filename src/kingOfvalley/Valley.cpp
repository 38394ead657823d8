#include "kingOfvalley/Valley.h"

#include <map>

#include "com/tavrin/LoadingEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/StudyData.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

using com::tavrin::LoadingEvent;

namespace kingOfvalley {

namespace {
std::map<std::int32_t, Valley::PageBuilder>& builders() {
    static std::map<std::int32_t, Valley::PageBuilder> table;
    return table;
}
}  // namespace

void Valley::setPageBuilder(std::int32_t id, PageBuilder build) {
    if (build) {
        builders()[id] = std::move(build);
    } else {
        builders().erase(id);
    }
}

Valley::Valley(Tamsel& t, std::uint32_t lv, std::uint32_t un) : tamsel(t) {
    level = static_cast<std::int32_t>(lv);
    unit = static_cast<std::int32_t>(un);
    curPage = -1;
    score = 0;
    useItem_ar.clear();
    totalScore = 0;
    plusExp = 0;
    getStar = 0;
    isStop = false;
    isClear = false;
    beforePerExp = beforeLevel = nextPerExp = nextLevel = 0;

    valley_mc = std::make_shared<platform::MovieClip>();
    valley_mc->setName("valley_mc");
    if (tamsel.main_mc) tamsel.main_mc->addChild(valley_mc);
    bgm_ = platform::Sound::fromSymbol("$snd_valley_bgm");
    bgmVolume_ = tamsel.valleyBgm_volume;
    changePage(level == 0 ? GAME_PAGE : START_PAGE);
}

Valley::~Valley() { end(); }

void Valley::endCurrentPage() {
    if (!page_) return;
    // Dropped first: an end() that leads back here finds no page. The object itself goes
    // after the running handler, which may be its own.
    auto page = std::move(page_);
    page->end();
    platform::Runtime::current().release(std::move(page));
}

void Valley::changePage(std::int32_t id) {
    if (ended_) return;
    endCurrentPage();
    curPage = id;
    addEventListener(LoadingEvent::VALLEY_NEXT_PAGE, this, &Valley::changePageListener);
    auto found = builders().find(id);
    if (found == builders().end()) {
        if (id == START_PAGE) return changePage(GAME_PAGE);
        if (id == END_PAGE) return leaveRun();
        return;
    }
    page_ = found->second(*this);
    if (page_) page_->draw();
}

void Valley::changePageListener(platform::Event&) {
    removeEventListener(LoadingEvent::VALLEY_NEXT_PAGE, this, &Valley::changePageListener);
    changePage(curPage + 1);
}

void Valley::leaveRun() {
    Tamsel::next_page = Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : Tamsel::VALLEY_PAGE;
    tamsel.dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

void Valley::stop() {
    if (page_) page_->stop();
}

void Valley::resume() {
    if (page_) page_->resume();
}

void Valley::end() {
    if (ended_) return;
    ended_ = true;
    bgmStop();
    endCurrentPage();
    curPage = -1;
    removeEventListener(LoadingEvent::VALLEY_NEXT_PAGE, this, &Valley::changePageListener);
    if (studydata) studydata->end();
    if (enddata) enddata->end();
    if (valley_mc) {
        if (valley_mc->parent()) valley_mc->parent()->removeChild(valley_mc.get());
        valley_mc.reset();
    }
}

void Valley::bgmPlay() {
    if (!Tamsel::isBgmSnd || !bgm_ || ended_) return;
    bgmStop();
    bgmChannel_ = bgm_->play(0, 100, bgmVolume_);
}

void Valley::bgmStop() {
    if (!bgmChannel_) return;
    bgmChannel_->stop();
    bgmChannel_.reset();
}

bool Valley::musicPlaying() const { return bgmChannel_ && bgmChannel_->playing(); }

}  // namespace kingOfvalley
