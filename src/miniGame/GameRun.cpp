/*
 * Drives a run from page to page. open() picks the first id, changePage ends the old page, looks
 * up a builder and draws what it built, and a next-page event moves on by one. The builder table
 * and the page number are references to storage outside the object, which must outlive it. end()
 * closes everything once, and afterwards page changes and music requests do nothing.
 */
#include "miniGame/GameRun.h"

#include "platform/MovieClip.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"

namespace miniGame {

void GameRun::setBuilder(Builders& table, std::int32_t id, Builder build) {
    if (build) {
        // Storing no empty builders means changePage can call whatever it finds.
        table[id] = std::move(build);
    } else {
        table.erase(id);
    }
}

GameRun::GameRun(Tamsel& t, Frame frame, Builders& builders, std::int32_t& curPage)
    : tamsel(t), frame_(std::move(frame)), builders_(builders), curPage_(curPage) {
    container_ = std::make_shared<platform::MovieClip>();
    container_->setName(frame_.clipName);
    if (tamsel.main_mc) tamsel.main_mc->addChild(container_);
    // The music does not start here: the game page starts it.
    bgm_ = platform::Sound::fromSymbol(frame_.bgmSymbol);
}

// Virtual calls from here stop at GameRun, so a game's own endExchange runs only if end() came
// earlier.
GameRun::~GameRun() { end(); }

void GameRun::open(std::int32_t level) { changePage(level == 0 ? GAME_PAGE : START_PAGE); }

void GameRun::endCurrentPage() {
    if (!page_) return;
    // Dropped first: an end() that leads back here finds no page. The object itself goes
    // after the running handler, which may be its own.
    auto page = std::move(page_);
    page->end();
    platform::Runtime::current().release(std::move(page));
}

void GameRun::changePage(std::int32_t id) {
    if (ended_) return;
    endCurrentPage();
    // Set before the builder runs, so the new page reads its own number.
    curPage_ = id;
    addEventListener(frame_.nextPageEvent, this, &GameRun::changePageListener);
    auto found = builders_.find(id);
    if (found == builders_.end()) {
        if (id == START_PAGE) return changePage(GAME_PAGE);
        if (id == END_PAGE) return leaveRun();
        return;
    }
    page_ = found->second(*this);
    if (page_) page_->draw();
}

void GameRun::changePageListener(platform::Event&) {
    // changePage registers it again; from page 0 this leads to 1.
    removeEventListener(frame_.nextPageEvent, this, &GameRun::changePageListener);
    changePage(curPage_ + 1);
}

void GameRun::leaveRun() {
    Tamsel::next_page = Tamsel::before_page == Tamsel::MAIN_PAGE ? Tamsel::MAIN_PAGE : frame_.chooserPage;
    tamsel.dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

void GameRun::stop() {
    if (page_) page_->stop();
}

void GameRun::resume() {
    if (page_) page_->resume();
}

void GameRun::end() {
    if (ended_) return;
    // Set first, so a page whose end() asks for another page or for music is ignored.
    ended_ = true;
    bgmStop();
    endCurrentPage();
    curPage_ = -1;
    removeEventListener(frame_.nextPageEvent, this, &GameRun::changePageListener);
    endExchange();
    if (container_) {
        if (container_->parent()) container_->parent()->removeChild(container_.get());
        container_.reset();
    }
}

void GameRun::bgmPlay() {
    if (!Tamsel::isBgmSnd || !bgm_ || ended_) return;
    // Stops the old channel first, or a second call would leave two playing.
    bgmStop();
    bgmChannel_ = bgm_->play(0, 100, frame_.bgmVolume);
}

void GameRun::bgmStop() {
    if (!bgmChannel_) return;
    bgmChannel_->stop();
    bgmChannel_.reset();
}

bool GameRun::musicPlaying() const { return bgmChannel_ && bgmChannel_->playing(); }

}  // namespace miniGame
