/*
 * Builds and runs the side menu: it shows the study level, login id, leading genie and favourite
 * snack, flips the two sound switches and sends taps on to other pages. The clip is kept while
 * hidden and refilled by the next open(); after end() has dropped it, open() builds a new one. The
 * tap handlers return at once while buttonsOn_ is false, so a tap that closes or leaves the menu
 * blocks those after it. Opening and closing are clip animations followed on ENTER_FRAME, by one
 * watcher at a time.
 */
#include "SideMenu.h"

#include <algorithm>

#include "HubUi.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/TamselEvent.h"

using platform::Event;
namespace ev = platform::events;

namespace {
// goMovePage() tells these buttons apart by the same names, so a name added here needs a branch
// there; without one its tap would only drop the menu.
constexpr const char* kEntries[] = {"btn_genieSet", "btn_cscenter", "btn_home", "btn_login", "btn_logout"};
constexpr const char* kSetPath = "./";
constexpr const char* kSetName = "set.dat";
}  // namespace

SideMenu::SideMenu(Tamsel& t) : tamsel(t) {
    // Copied before drawSideMenu(), which sets the two switch buttons from these fields.
    isBgm_ = Tamsel::isBgmSnd;
    isEffect_ = Tamsel::isEffectSnd;
    drawSideMenu();
}

// Only unhooks the frame watchers; taking the clip off the stage is the work of end().
SideMenu::~SideMenu() { stopWatching(); }

std::shared_ptr<platform::MovieClip> SideMenu::content() const { return hub::clipAt(menu_mc, "_mc"); }

SideMenu::State SideMenu::state() const {
    if (!menu_mc) return State::Dropped;
    if (!menu_mc->parent()) return State::Hidden;
    // Tested before the frame number, which would otherwise class a closing menu as Open or
    // Opening.
    if (closing_) return State::Closing;
    return menu_mc->currentFrame() >= OPEN_FRAME ? State::Open : State::Opening;
}

void SideMenu::drawSideMenu() {
    menu_mc = platform::Runtime::current().assets().makeClip("sideMenu_m");
    menu_mc->setName("sideMenu_m");
    menu_mc->gotoAndStop(1);
    buttonsOn_ = false;
    // Listeners belong to the built clip and stay on it while it is hidden, so open() does not add
    // them again.
    armButtons();
    drawSideContent();
}

void SideMenu::armButtons() {
    auto c = content();
    if (!c) return;
    for (const char* name : kEntries)
        if (auto b = hub::clipAt(c, name)) b->addEventListener(ev::CLICK, this, &SideMenu::goMovePage);
    if (auto b = hub::clipAt(c, "btn_close")) b->addEventListener(ev::CLICK, this, &SideMenu::btnClose);
    if (auto b = hub::clipAt(c, "btn_bgm")) b->addEventListener(ev::CLICK, this, &SideMenu::bgmOnOff);
    if (auto b = hub::clipAt(c, "btn_effectSnd")) b->addEventListener(ev::CLICK, this, &SideMenu::effectSndOnOff);
}

void SideMenu::drawSideContent() {
    auto c = content();
    if (!c) return;
    // 1. and 2. Study level and login id.
    const std::uint32_t level = tamsel.jindo ? tamsel.jindo->curStudyLevel : 0;
    // A level past the name table gives an empty text: with 5 names, level 4 is the last one
    // shown.
    hub::setText(c, "studyLevelName_txt", level < Tamsel::levelName_ar.size() ? Tamsel::levelName_ar[level] : "");
    hub::setText(c, "id_txt", Tamsel::uid);
    // 3. and 4. The leading genie; with none (a login without genies) its fields stay empty.
    genie = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
    // The menu clip is reused, so the genie from the last fill must come off first or two would
    // overlap.
    hub::detach(genie_mc);
    genie_mc.reset();
    std::uint32_t likeSnack = 0;
    if (genie) {
        hub::drawGenieTitle(c, *genie);
        genie_mc = genie->getGenieMc();
        hub::placeGenie(genie_mc, *c, GENIE_SCALE, GENIE_X, GENIE_Y);
        // 5. The bar never shows less than one percent, and the record keeps that value.
        hub::drawGenieExp(c, *genie);
        // 6. Stat stars.
        if (auto s = hub::clipAt(c, "star_0"))
            s->gotoAndStop(static_cast<int>(Genie_info::getGeniePoint(genie->charID, "dex")));
        // The stat value is itself the frame number: a value of 3 stops the clip on frame 3.
        if (auto s = hub::clipAt(c, "star_1"))
            s->gotoAndStop(static_cast<int>(Genie_info::getGeniePoint(genie->charID, "mana")));
        if (auto s = hub::clipAt(c, "star_2"))
            s->gotoAndStop(static_cast<int>(Genie_info::getGeniePoint(genie->charID, "phy")));
        likeSnack = Genie_info::getLikeSnack(genie->charID);
    } else {
        // Clears what an earlier fill of the same clip may have left.
        for (const char* f : {"genieName_txt", "genieLevel_txt", "genieLimitLevel_txt"}) hub::setText(c, f, "");
    }
    // 7. and 8. The favourite snack (a record with count 0 is made when none is owned).
    hub::detach(item_mc);
    item_mc.reset();
    item.reset();
    // likeSnack is still 0 when there is no leading genie, which leads to the plain "0" below.
    if (likeSnack != 0 && Tamsel::item_info) {
        item = Tamsel::item_info->getItem(likeSnack);
        hub::setText(c, "snackNum_txt", std::to_string(item->itemNum()));
        item_mc = Item_info::getItemMc(item->itemID);
        if (item_mc) {
            item_mc->setName("item_mc");
            // The icon is added on top of the content, so it must not catch taps meant for what
            // lies under it.
            item_mc->setMouseEnabled(false);
            item_mc->setMouseChildren(false);
            item_mc->setScaleX(SNACK_SCALE);
            item_mc->setScaleY(SNACK_SCALE);
            c->addChild(item_mc);
            hub::centreOn(*item_mc, SNACK_X, SNACK_Y);
        }
    } else {
        hub::setText(c, "snackNum_txt", "0");
    }
    // 9. Switches at rest. 10. Login or logout.
    if (auto b = hub::clipAt(c, "btn_bgm")) b->gotoAndStop(isBgm_ ? 10 : 5);
    // Frames 5 (off) and 10 (on) are the rest positions; a tap plays from frame 1 or 6 instead, to
    // show the change.
    if (auto b = hub::clipAt(c, "btn_effectSnd")) b->gotoAndStop(isEffect_ ? 10 : 5);
    if (auto b = hub::clipAt(c, "btn_login")) b->setVisible(Tamsel::isLogout);
    if (auto b = hub::clipAt(c, "btn_logout")) b->setVisible(!Tamsel::isLogout);
}

// The flag guards the handlers even if the content clip is absent; mouseChildren keeps taps from
// the buttons themselves.
void SideMenu::btnEnable(bool on) {
    buttonsOn_ = on;
    if (auto c = content()) c->setMouseChildren(on);
}

void SideMenu::open() {
    if (!menu_mc)
        drawSideMenu();
    else
        drawSideContent();
    Tamsel::playTapSnd();
    // When the menu is reopened while closing, the old watcher must go, or closeMenu() could
    // detach the menu just shown.
    stopWatching();
    closing_ = false;
    tamsel.side_mc->addChild(menu_mc);
    menu_mc->gotoAndPlay(1);
    addEventListener(ev::ENTER_FRAME, this, &SideMenu::watchOpening);
    // The buttons work during the opening animation.
    btnEnable(true);
}

// Only retires itself: state() works out Open from the frame, so nothing needs storing here.
void SideMenu::watchOpening(Event&) {
    if (!menu_mc || menu_mc->currentFrame() >= OPEN_FRAME)
        removeEventListener(ev::ENTER_FRAME, this, &SideMenu::watchOpening);
}

// Puts the menu away at once, without the closing animation, and keeps the clip for the next
// open().
void SideMenu::initSideMenu() {
    if (!menu_mc || !menu_mc->parent()) return;
    stopWatching();
    closing_ = false;
    menu_mc->gotoAndStop(1);
    hub::detach(menu_mc);
}

void SideMenu::stopWatching() {
    removeEventListener(ev::ENTER_FRAME, this, &SideMenu::watchOpening);
    removeEventListener(ev::ENTER_FRAME, this, &SideMenu::closeMenu);
}

void SideMenu::saveSwitch(const char* kind, bool on) {
    auto fileManage = std::make_shared<FileManage>();
    fileManage->saveSetFile(kSetPath, kSetName, kind, on ? "1" : "0");
    fileManage->end();
}

void SideMenu::bgmOnOff(Event&) {
    if (!buttonsOn_) return;
    isBgm_ = !isBgm_;
    if (auto b = hub::clipAt(content(), "btn_bgm")) b->gotoAndPlay(isBgm_ ? 6 : 1);
    Tamsel::isBgmSnd = isBgm_;
    saveSwitch("isBgm", isBgm_);
    if (isBgm_)
        tamsel.bgmPlay();
    else
        tamsel.bgmStop();
}

void SideMenu::effectSndOnOff(Event&) {
    if (!buttonsOn_) return;
    isEffect_ = !isEffect_;
    if (auto b = hub::clipAt(content(), "btn_effectSnd")) b->gotoAndPlay(isEffect_ ? 6 : 1);
    Tamsel::isEffectSnd = isEffect_;
    saveSwitch("isEffectSnd", isEffect_);
}

void SideMenu::goMovePage(Event& e) {
    if (!buttonsOn_) return;
    auto* obj = dynamic_cast<platform::DisplayObject*>(e.currentTarget());
    if (!obj) return;
    // A copy, because end() below lets go of the clip that owns the button.
    const std::string name = obj->name();
    btnEnable(false);
    Tamsel::playTapSnd();
    auto go = [this](std::uint32_t page) { tamsel.go(page); };
    if (name == "btn_genieSet") {
        // On the page already, no navigation starts, but end() still takes the menu away.
        if (Tamsel::cur_page != Tamsel::CS_SELGENIE_PAGE) go(Tamsel::CS_SELGENIE_PAGE);
    } else if (name == "btn_cscenter") {
        if (Tamsel::cur_page != Tamsel::CS_CONTACTUS_PAGE) go(Tamsel::CS_CONTACTUS_PAGE);
    } else if (name == "btn_home") {
        if (Tamsel::cur_page != Tamsel::MAIN_PAGE) go(Tamsel::MAIN_PAGE);
    } else if (name == "btn_login") {
        go(Tamsel::LOGIN_PAGE);
    } else if (name == "btn_logout") {
        // The login state in memory is cleared before go(), so the login page starts without the
        // old id.
        Tamsel::isLogout = true;
        Tamsel::uid.clear();
        Tamsel::pass.clear();
        auto fileManage = std::make_shared<FileManage>();
        // The held digest goes first, on its own: with it gone no automatic login can follow,
        // whatever happens to the rest of the write.
        fileManage->saveSetFile(kSetPath, kSetName, "pass", "");
        fileManage->saveSetFile(kSetPath, kSetName, "uid|pass", "|");
        fileManage->end();
        go(Tamsel::LOGIN_PAGE);
    }
    end();
}

void SideMenu::btnClose(Event&) {
    if (!buttonsOn_) return;
    Tamsel::playTapSnd();
    btnEnable(false);
    // Ends a still running opening watch, so a close tapped early leaves closeMenu() as the only
    // watcher.
    stopWatching();
    closing_ = true;
    menu_mc->gotoAndPlay("close");
    addEventListener(ev::ENTER_FRAME, this, &SideMenu::closeMenu);
}

void SideMenu::closeMenu(Event&) {
    // A missing clip counts as finished; otherwise the watcher would run on every frame without
    // end.
    if (menu_mc && menu_mc->currentFrame() < menu_mc->totalFrames()) return;
    removeEventListener(ev::ENTER_FRAME, this, &SideMenu::closeMenu);
    closing_ = false;
    // The built clip stays with the menu for the next open().
    hub::detach(menu_mc);
}

void SideMenu::end() {
    // Must come before menu_mc is released, since the buttons are reached through it.
    btnEnable(false);
    stopWatching();
    closing_ = false;
    hub::detach(item_mc);
    item_mc.reset();
    hub::detach(genie_mc);
    genie_mc.reset();
    hub::detach(menu_mc);
    menu_mc.reset();
}
