#include "Tamsel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PageRegistry.h"
#include "com/tavrin/air/file/FileManage.h"
#include "AlertPopup.h"
#include "PopupEnd.h"
#include "TamselEvent.h"
#include "account/Cookie.h"
#include "account/Friend_info.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "shell/PopupManage.h"

using platform::Event;

void Tamsel::resetClassState() {
    uid.clear();
    pass.clear();
    uIdx = 0;
    isLogout = false;
    isFirst = false;
    isTutorial = isTutorial_bean = isTutorial_valley = false;
    gapTime = 0;
    isBgmSnd = true;
    isEffectSnd = true;
    disableTime = 0;
    cur_page = next_page = before_page = 0;
    startLevel = startUnit = startRubyCoinIdx = 0;
    startFriendIdx = -1;
    pageY = 0;
    genie_info.reset();
    item_info.reset();
    friend_info.reset();
    friend_ar.clear();
    friendRecom_ar.clear();
    loginItem_ar.clear();
    notice_ar.clear();
    fileVersion_ar.clear();
    snd_tap.reset();
    snd_choice.reset();
    coin_ = 0;
    // The class-level lists of open boxes and toasts belong to the document before.
    AlertPopup::resetClassState();
    com::tavrin::Toast::resetClassState();
    FileManage::resetClassState();
}

void Tamsel::setCoin(std::int32_t plusCoin) {
    // Summed wide, so that no addition can wrap before the clamp.
    const std::int64_t sum = coin_ + static_cast<std::int64_t>(plusCoin);
    if (sum >= 10000000)
        coin_ = 9999999;
    else if (sum < 0)
        coin_ = 0;
    else
        coin_ = sum;
}

std::int32_t Tamsel::getCoin() { return static_cast<std::int32_t>(coin_); }
void Tamsel::initCoin() { coin_ = 0; }

void Tamsel::playTapSnd() {
    if (isEffectSnd && snd_tap) snd_tap->play(0, 1);
}

void Tamsel::playChoiceSnd() {
    if (isEffectSnd && snd_choice) snd_choice->play(0, 1);
}

Tamsel::Tamsel() {
    resetClassState();
    instance_ = this;
    setName("tamsel");
    startedAt_ = platform::Runtime::current().now();
    // 2. The page layer, then the side-menu layer above it.
    main_mc = platform::make<platform::MovieClip>();
    main_mc->setName("main_mc");
    addChild(main_mc);
    side_mc = platform::make<platform::MovieClip>();
    side_mc->setName("side_mc");
    addChild(side_mc);
    // 3. The shared models. 4. The registry, the progress model and the cookie counter.
    genie_info = std::make_shared<Genie_info>();
    item_info = std::make_shared<Item_info>();
    friend_info = std::make_shared<Friend_info>();
    popupManage = std::make_shared<PopupManage>(*this);
    jindo = std::make_shared<Jindo>(*this);
    cookie = std::make_shared<Cookie>(*this);
    // 5. The main music, silent for now.
    mainBgm_ = platform::Sound::fromSymbol("$snd_main_bgm");
}

Tamsel::~Tamsel() {
    auto& rt = platform::Runtime::current();
    rt.app().removeEventListener(platform::events::DEACTIVATE, this, &Tamsel::onDeactivate);
    rt.app().removeEventListener(platform::events::ACTIVATE, this, &Tamsel::onActivate);
    rt.stage().removeEventListener(platform::events::KEY_DOWN, this, &Tamsel::onKeyDown);
    if (instance_ == this) instance_ = nullptr;
}

void Tamsel::init() {
    auto& rt = platform::Runtime::current();
    // 6. The start-up page (it reads the settings line at once).
    changePage(INIT_PAGE);
    // 7. The guide art above both layers; it must never take a press.
    guide_mc = rt.assets().makeClip("Guide_m");
    guide_mc->setName("guide_mc");
    guide_mc->setMouseEnabled(false);
    guide_mc->setMouseChildren(false);
    addChild(guide_mc);
    // 8. The device listeners, for the life of the app.
    rt.app().addEventListener(platform::events::DEACTIVATE, this, &Tamsel::onDeactivate);
    rt.app().addEventListener(platform::events::ACTIVATE, this, &Tamsel::onActivate);
    rt.stage().addEventListener(platform::events::KEY_DOWN, this, &Tamsel::onKeyDown);
    // 9. The choice and tap sounds. 10. The main music.
    snd_choice = platform::Sound::fromSymbol("$v_snd_choice");
    snd_tap = platform::Sound::fromSymbol("$v_snd_tap");
    bgmPlay();
}

std::int32_t Tamsel::clock() const {
    return static_cast<std::int32_t>(platform::Runtime::current().now() - startedAt_);
}

void Tamsel::bgmPlay() {
    if (!isBgmSnd || isBgmPlaying || !mainBgm_) return;
    mainBgmChannel_ = mainBgm_->play(0, 100, mainBgm_volume);
    isBgmPlaying = true;
}

void Tamsel::bgmStop() {
    if (!mainBgmChannel_) return;
    mainBgmChannel_->stop();
    mainBgmChannel_.reset();
    isBgmPlaying = false;
}

void Tamsel::showLoading() {
    closeLoading();
    loading_mc = platform::Runtime::current().assets().makeClip("$m_loadingPage2");
    loading_mc->setName("loading_mc");
    addChild(loading_mc);
}

void Tamsel::closeLoading() {
    if (!loading_mc) return;
    if (loading_mc->parent()) loading_mc->parent()->removeChild(loading_mc.get());
    loading_mc.reset();
}

void Tamsel::endApp() {
    bgmStop();
    platform::Runtime::current().app().exit(0);
}

// ---- The page machine ----

std::uint32_t Tamsel::homeTab(std::uint32_t beforePage) {
    return PageRegistry::instance().descriptor(beforePage).homeTab;
}

bool Tamsel::isRunPage(std::uint32_t id) {
    return PageRegistry::instance().descriptor(id).kind == PageDescriptor::Kind::Run;
}

bool Tamsel::isCheckPage(std::uint32_t id) {
    return PageRegistry::instance().descriptor(id).kind == PageDescriptor::Kind::PackCheck;
}

void Tamsel::go(std::uint32_t page) {
    next_page = page;
    dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

void Tamsel::changePageListener(Event&) { changePage(next_page); }

void Tamsel::changePage(std::uint32_t page) {
    // 1. One "NextPage" listener, never two (adding it again is a no-op).
    addEventListener(TamselEvent::NEXT_PAGE, this, &Tamsel::changePageListener);
    // 2. Hand-over values from the live page, for the pairs that have them.
    HandOver handOver;
    if (page_) {
        const auto& from = PageRegistry::instance().descriptor(next_page).handOverFrom;
        if (std::find(from.begin(), from.end(), cur_page) != from.end()) {
            handOver = page_->handOver(next_page);
            handOver.given = true;
        }
    }
    // 3. The live page ends.
    endPage();
    // 4. and 5. Where the user came from, and where they are.
    if (!isCheckPage(cur_page)) before_page = cur_page;
    cur_page = page;
    // 6. The next page, or the pack check.
    const PageRegistry::Entry* entry = PageRegistry::instance().find(page);
    if (entry && entry->descriptor.kind == PageDescriptor::Kind::PackCheck) {
        if (entry->descriptor.stopsMainMusic) bgmStop();
        loadStudyFile();
        return;
    }
    if (!entry || !entry->build) {
        platform::trace("changePage: no page for id " + std::to_string(page));
        return;
    }
    const bool endOnLeave = entry->descriptor.endOnLeave;
    auto built = entry->build(*this, handOver);
    if (cur_page == page && !page_) {
        page_ = std::move(built);
    } else if (built) {
        // The page asked for another page while it was being built (from its own start):
        // it was never live, so it is ended here, as any page that is left.
        if (endOnLeave) built->end();
        platform::Runtime::current().release(std::move(built));
    }
}

void Tamsel::endPage() {
    if (page_) {
        auto leaving = std::move(page_);
        page_.reset();
        if (PageRegistry::instance().descriptor(cur_page).endOnLeave) leaving->end();
        // Destroyed only once the event that ended it has unwound.
        platform::Runtime::current().release(std::move(leaving));
    }
    // Leaving a run brings the main music back, also when its module was never built.
    if (isRunPage(cur_page)) bgmPlay();
}

// ---- Device events and the back key ----

void Tamsel::onDeactivate(Event&) {
    disableTime = clock();
    if (isRunPage(cur_page) && page_) page_->stop();
    bgmStop();
}

void Tamsel::onActivate(Event&) {
    // The device sends activations only after deactivations (the platform pairs them), so
    // disableTime always holds the last time the app went away.
    if (static_cast<std::int64_t>(clock()) - 600000 >= disableTime) {
        platform::trace("어플이 비활성 된지  10분이 초과되어 다시 시작합니다.");
        changePage(INIT_PAGE);
        bgmPlay();
        return;
    }
    if (isRunPage(cur_page)) {
        if (page_) page_->resume();
    } else {
        bgmPlay();
    }
}

void Tamsel::onKeyDown(Event& e) {
    auto& key = static_cast<platform::KeyboardEvent&>(e);
    if (key.keyCode() == platform::keys::ENTER) {
        if (page_ && PageRegistry::instance().descriptor(cur_page).takesEnter) page_->pressEnter();
        return;
    }
    if (key.keyCode() != platform::keys::BACK) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    const PageDescriptor& d = PageRegistry::instance().descriptor(cur_page);
    switch (d.back) {
        case PageDescriptor::Back::AskToQuit:
            if (popupEnd) popupEnd->end();
            popupEnd = std::make_shared<PopupEnd>(*this);
            break;
        case PageDescriptor::Back::GoTo: changePage(d.backTo); break;
        case PageDescriptor::Back::LeaveCheck:
            // Also when no check is running any more: nothing to stop, just go back.
            if (fileManage) {
                stopListeningToCheck();
                fileManage->stopLoadStudyFile();
                platform::Runtime::current().release(std::move(fileManage));
                fileManage.reset();
            }
            bgmPlay();
            changePage(before_page);
            break;
        case PageDescriptor::Back::Previous: changePage(before_page); break;
    }
}
