/*
 * Lets the member pick a genie from a draggable strip, mark one of five faces, save both as leader
 * and stored face, or spend a level or limit item on the genie. A selection sets curGenieIdx_,
 * genie, genieID_ and genieFace_, which send() and the popups read. Replies write their result
 * into the shared Tamsel::genie_info and item_info, and drawGenie paints the panel from there.
 * buttonsOn_ is the page's lock: an item tap takes it, and it is held through popup, request and
 * reply until one of the exits gives it back.
 */
#include "CsSelGeniePage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GenieItemReply.h"
#include "HubUi.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
#include "shell/ButtonFace.h"
#include "shell/FlingScroller.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;

namespace {

platform::DisplayObject* asObject(platform::EventDispatcher* d) { return dynamic_cast<platform::DisplayObject*>(d); }

// The number at the end of a name such as "face_3" or "icon_12"; -1 when there is none.
std::int32_t suffixNumber(const std::string& name, const std::string& prefix) {
    // rfind from position 0 can match only at the start, so this is a plain prefix test.
    if (name.rfind(prefix, 0) != 0) return -1;
    const auto n = hub::strictCount(std::string_view(name).substr(prefix.size()), 0, 100000);
    return n ? static_cast<std::int32_t>(*n) : -1;
}

}  // namespace

// Frame 0 means no badge: a single item is shown by the button alone. Counts 2 to 8 map to frames
// 3 to 9, and 9 or more share frame 10, so 2 gives 3, 8 gives 9 and 50 gives 10.
int CsSelGeniePage::badgeFrame(std::int32_t count) {
    if (count <= 1) return 0;
    if (count <= 8) return count + 1;
    return 10;
}

// Turns a stat into a bar frame from 1 to 100, rounding down: 57.9 gives 57, 0.4 gives 1, 250
// gives 100. The limits are tested before the cast, because converting NaN or a huge double to int
// is undefined.
int CsSelGeniePage::barFrame(double stat) {
    if (!(stat >= 1)) return 1;  // also NaN
    if (stat >= 100) return 100;
    return static_cast<int>(std::floor(stat));
}

CsSelGeniePage::CsSelGeniePage(Tamsel& t) : tamsel(t), kit_(t) {
    page_mc = kit_.addClip("$m_csSelGeniePage", "csSelGenie_page");
    page_mc->setY(PAGE_Y);
    // The page clip sits under the top bar; boxes go back up to the stage's origin.
    kit_.setBoxParent(page_mc, 0, static_cast<std::int32_t>(-PAGE_Y));
    drawGnb();
    // drawPage calls drawGenie before drawList looks for the boss flag, so the first picture
    // depends on this index.
    if (Tamsel::genie_info) curGenieIdx_ = Tamsel::genie_info->bossGenie_idx;
}

CsSelGeniePage::~CsSelGeniePage() = default;

void CsSelGeniePage::drawGnb() {
    gNb_mc = platform::Runtime::current().assets().makeClip("gnb_subPage_m");
    gNb_mc->setName("gNb_mc");
    gNb_mc->gotoAndStop(13);
    // Cancels the page clip's own offset, since the bar is its child.
    gNb_mc->setY(-PAGE_Y);
    page_mc->addChild(gNb_mc);
    if (auto b = hub::clipAt(gNb_mc, "btn_menu")) b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onMenu);
    if (auto b = hub::clipAt(gNb_mc, "btn_back")) b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onBack);
}

// Hooks up the controls that exist in the page clip and skips those that are missing. The item
// buttons get no ButtonFace: drawGenie uses their frames to show whether an item is owned, so a
// press on them only plays a sound.
void CsSelGeniePage::armControls() {
    if (auto b = hub::clipAt(page_mc, "btn_save")) {
        b->addEventListener(ev::MOUSE_DOWN, this, &CsSelGeniePage::onSavePress);
        b->addEventListener(ev::MOUSE_OUT, this, &CsSelGeniePage::onSaveOut);
        b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onSave);
    }
    for (const char* name : {"btn_leftMove", "btn_rightMove"})
        if (auto b = hub::clipAt(page_mc, name)) {
            ButtonFace::arm(*b);
            b->addEventListener(ev::MOUSE_DOWN, this, &CsSelGeniePage::onArrowPress);
            b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onArrowTap);
        }
    for (const char* name : {"itemLv5_m", "itemLv10_m"})
        if (auto b = hub::clipAt(page_mc, name)) {
            b->addEventListener(ev::MOUSE_DOWN, this, &CsSelGeniePage::onItemPress);
            b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onItemTap);
        }
    for (int n = 1; n <= 5; ++n)
        if (auto b = hub::clipAt(page_mc, "face_" + std::to_string(n))) {
            b->addEventListener(ev::MOUSE_DOWN, this, &CsSelGeniePage::onFacePress);
            b->addEventListener(ev::CLICK, this, &CsSelGeniePage::onFaceTap);
        }
}

// Locks or unlocks the page. The control handlers test buttonsOn_ themselves; the strip is also
// cut off from the mouse, which stops drags as well as icon taps. The popup's close and use
// handlers do not test the flag, so they work while the page behind them is locked.
void CsSelGeniePage::setButtons(bool on) {
    buttonsOn_ = on;
    // The strip answers only while the buttons are on.
    if (list_mc) {
        list_mc->setMouseEnabled(on);
        list_mc->setMouseChildren(on);
    }
}

// The order matters. drawList ends up in markFace, which sets the frame of the picture drawGenie
// has made, and setButtons can reach the strip only once drawList has created it.
void CsSelGeniePage::drawPage() {
    if (!page_mc) return;
    armControls();
    drawGenie();
    drawList();
    setButtons(true);
}

void CsSelGeniePage::drawList() {
    auto mask = hub::clipAt(page_mc, "mask_mc");
    // The strip is made once; a later call empties and refills the same sprite. initX_ keeps its
    // resting x, which the arrow steps need as their origin.
    if (!list_mc) {
        list_mc = platform::make<platform::Sprite>();
        list_mc->setName("list_mc");
        initX_ = mask ? static_cast<std::int32_t>(mask->x()) : 0;
        list_mc->setX(initX_);
        list_mc->setY(mask ? mask->y() : 0);
        page_mc->addChild(list_mc);
        if (mask) list_mc->setMask(mask);
    }
    list_mc->removeChildren();
    list_ar.clear();
    const auto& genies = Tamsel::genie_info->genie_ar;
    auto& assets = platform::Runtime::current().assets();
    for (std::size_t i = 0; i < genies.size(); ++i) {
        const auto& g = genies[i];
        auto icon = assets.makeClip("$gnlevel_icon");
        // The name carries the list index, which onIconPress and onIconTap read back. list_ar is
        // filled in the same order as genie_ar, so one index serves both.
        icon->setName("icon_" + std::to_string(i));
        icon->setX(static_cast<double>(i) * CELL_WIDTH);
        icon->gotoAndStop(1);
        if (auto gi = hub::clipAt(icon, "genie_icon")) {
            gi->gotoAndStop(static_cast<int>(g->charID));
            if (auto face = hub::clipAt(gi, "_mc")) face->gotoAndStop(static_cast<int>(g->basicFace));
        }
        hub::setText(icon, "genie_level", "Level " + std::to_string(g->level));
        icon->addEventListener(ev::MOUSE_DOWN, this, &CsSelGeniePage::onIconPress);
        icon->addEventListener(ev::CLICK, this, &CsSelGeniePage::onIconTap);
        list_mc->addChild(icon);
        list_ar.push_back(icon);
    }
    // The leader is the first selection, with its stored face marked.
    for (std::size_t i = 0; i < genies.size(); ++i)
        if (genies[i]->boss == 1) {
            // The first genie flagged as boss wins. With no flag set, the index from the
            // constructor stays.
            curGenieIdx_ = static_cast<std::int32_t>(i);
            break;
        }
    // Skips an empty list or an index outside it. markFace comes after list_ar is filled and the
    // index is settled, because it also repaints the icon at that index.
    if (curGenieIdx_ >= 0 && static_cast<std::size_t>(curGenieIdx_) < genies.size()) {
        list_ar[curGenieIdx_]->gotoAndStop(2);
        genieID_ = static_cast<std::int32_t>(genies[curGenieIdx_]->charID);
        markFace(static_cast<std::int32_t>(genies[curGenieIdx_]->basicFace));
    }
    // A transparent rectangle under the icons: a press anywhere on the strip drags it.
    const double height = mask ? mask->height() : 300;
    // Cleared first, so a refill does not lay a second rectangle over the old one. It is drawn
    // before the width is read below, as it counts towards that width.
    list_mc->graphics().clear();
    if (!genies.empty()) {
        list_mc->graphics().beginFill(0xFFFFFF, 0);
        list_mc->graphics().drawRect(0, 0, static_cast<double>(genies.size()) * CELL_WIDTH, height);
        list_mc->graphics().endFill();
    }
    const double maskWidth = mask ? mask->width() : 0;
    // How far the strip reaches past its mask: 1000 wide under a mask of 600 gives 400. A strip
    // that fits gives zero or less; the scroller then gets 0 and onArrowTap does nothing.
    moveWidth_ = static_cast<std::int32_t>(list_mc->width() - maskWidth);
    // The old scroller is ended before it is replaced, so two of them do not drive the same strip.
    if (scroller_) scroller_->end();
    FlingScroller::Config config;
    config.negativeLimits = false;
    config.fling.minSpeed = 1;
    config.fling.divisor = 30;
    scroller_ = std::make_shared<FlingScroller>(list_mc, std::max(moveWidth_, 0), 0, config);
}

// Repaints the detail panel from the model for curGenieIdx_. It runs on entry, on a new selection
// and after a popup closes, which is how a changed level or item count reaches the screen. It does
// not touch the strip icons.
void CsSelGeniePage::drawGenie() {
    const auto& genies = Tamsel::genie_info->genie_ar;
    // Covers the unset index and an index past the end. The null genie left behind also stops the
    // save, face and item handlers, which test it.
    if (curGenieIdx_ < 0 || static_cast<std::size_t>(curGenieIdx_) >= genies.size()) {
        // No genie to show (a login without genies): the page stays empty.
        genie.reset();
        return;
    }
    genie = genies[curGenieIdx_];
    genieID_ = static_cast<std::int32_t>(genie->charID);
    // 1. Name, level and limit.
    hub::drawGenieTitle(page_mc, *genie);
    // 2. The picture in the stored face.
    hub::detach(genie_mc);
    // The old picture had to be detached before this assignment, or it would stay on the page with
    // genie_mc no longer pointing at it.
    genie_mc = genie->getGenieMc();
    hub::placeGenie(genie_mc, *page_mc, GENIE_SCALE, GENIE_X, GENIE_Y);
    // 3. Experience, never under one percent.
    hub::drawGenieExp(page_mc, *genie);
    // 4. Stat bars.
    if (auto b = hub::clipAt(page_mc, "genieDexBar_m")) b->gotoAndStop(barFrame(genie->dex));
    if (auto b = hub::clipAt(page_mc, "genieManaBar_m")) b->gotoAndStop(barFrame(genie->mana));
    if (auto b = hub::clipAt(page_mc, "geniePhyBar_m")) b->gotoAndStop(barFrame(genie->phy));
    // 5. The favourite snack, its background 20 px after the end of its text.
    const std::uint32_t snackID = Genie_info::getLikeSnack(genie->charID);
    auto snack = Tamsel::item_info->getItem(snackID);
    if (auto field = hub::textAt(page_mc.get(), "snackName_txt")) {
        // Set before the text, so the field grows to the right with its left edge fixed and its
        // width can place the background. A field at x 100 that becomes 150 wide puts the
        // background at 270.
        field->setAutoSize(platform::TextField::AutoSize::Left);
        field->setText(std::string(Item_info::getItemName(snackID)) + "(" + std::to_string(snack->itemNum()) + ")");
        if (auto bg = hub::clipAt(page_mc, "itemBg_m")) {
            bg->setX(field->x() + field->width() + 20);
            hub::detach(snack_mc);
            snack_mc = Item_info::getItemMc(snackID);
            if (snack_mc) {
                snack_mc->setName("snack_mc");
                snack_mc->setMouseEnabled(false);
                snack_mc->setMouseChildren(false);
                page_mc->addChild(snack_mc);
                // Measured in the page's coordinates, because the snack clip is a child of the
                // page and not of the background.
                const platform::Rect b = bg->getBounds(page_mc.get());
                // The icon fits inside its round background.
                const double fit = std::min(1.0, b.width * 0.9 / std::max(1.0, snack_mc->width()));
                // The icon is shrunk to 90 percent of the background's width but not enlarged:
                // with a background of 60, an icon 90 wide gets 54 / 90 = 0.6, and one 40 wide
                // stays at 1. The lower limit of 1 on the width prevents a division by zero for an
                // empty clip.
                snack_mc->setScaleX(fit);
                snack_mc->setScaleY(fit);
                hub::centreOn(*snack_mc, b.x + b.width / 2, b.y + b.height / 2);
            }
        }
    }
    // 6. The item buttons and their badges.
    itemLv5 = Tamsel::item_info->getItem(LEVEL_ITEM);
    itemLv10 = Tamsel::item_info->getItem(LIMIT_ITEM);
    // Picks the button frame by ownership and the badge by count. With four owned, the button
    // shows its usable frame and the badge frame 5; with one, the badge is hidden; with none, the
    // button shows its other frame and the badge is hidden too.
    auto drawItem = [&](const char* name, const std::shared_ptr<Item>& item, int usable, int none) {
        auto b = hub::clipAt(page_mc, name);
        if (!b) return;
        const std::int32_t n = item->itemNum();
        b->gotoAndStop(n > 0 ? usable : none);
        if (auto badge = hub::clipAt(b, "itemNum_m")) {
            const int f = n > 0 ? badgeFrame(n) : 0;
            badge->setVisible(f > 0);
            if (f > 0) badge->gotoAndStop(f);
        }
    };
    drawItem("itemLv5_m", itemLv5, 1, 2);
    drawItem("itemLv10_m", itemLv10, 3, 4);
}

// Marks a face for the current genie, with face 1 standing in for a number outside 1 to 5.
// genieFace_ is the value a save sends. curGenieIdx_ must already point at the right genie, since
// its icon is the one repainted.
void CsSelGeniePage::markFace(std::int32_t n) {
    if (n < 1 || n > 5) n = 1;
    for (int i = 1; i <= 5; ++i)
        if (auto b = hub::clipAt(page_mc, "face_" + std::to_string(i))) b->gotoAndStop(i == n ? 2 : 1);
    genieFace_ = n;
    // The strip icon and the picture show the mark; the model changes only with a save.
    if (curGenieIdx_ >= 0 && static_cast<std::size_t>(curGenieIdx_) < list_ar.size())
        if (auto face = hub::clipAt(list_ar[curGenieIdx_], "genie_icon._mc")) face->gotoAndStop(n);
    if (genie_mc) genie_mc->gotoAndStop(n);
}

// Moves the selection to icon i; an index outside the list is ignored.
void CsSelGeniePage::selectGenie(std::int32_t i) {
    const auto& genies = Tamsel::genie_info->genie_ar;
    if (i < 0 || static_cast<std::size_t>(i) >= genies.size()) return;
    // The face marked for the genie selected before is dropped: its icon shows its stored face.
    if (curGenieIdx_ >= 0 && static_cast<std::size_t>(curGenieIdx_) < list_ar.size() && curGenieIdx_ != i)
        if (auto face = hub::clipAt(list_ar[curGenieIdx_], "genie_icon._mc"))
            face->gotoAndStop(static_cast<int>(genies[curGenieIdx_]->basicFace));
    // The icon left behind had to be restored while the index still pointed at it. If genie 0 has
    // stored face 2 and an unsaved mark on 4, choosing genie 1 puts icon 0 back to 2. drawGenie
    // then needs the new index, and markFace follows it because it sets the frame of the new
    // picture.
    curGenieIdx_ = i;
    for (std::size_t k = 0; k < list_ar.size(); ++k) list_ar[k]->gotoAndStop(static_cast<std::int32_t>(k) == i ? 2 : 1);
    drawGenie();
    markFace(static_cast<std::int32_t>(genies[i]->basicFace));
    genieID_ = static_cast<std::int32_t>(genies[i]->charID);
}

// Kind 2 opens a box with an OK button, and buttonsOnOk says whether that OK unlocks the page.
// Other kinds open a plain box and ignore buttonsOnOk, so their callers must unlock the page
// themselves if they hold the lock.
void CsSelGeniePage::showBox(const std::string& text, std::uint32_t kind, bool buttonsOnOk) {
    if (kind != 2) {
        kit_.box(text);
        return;
    }
    if (auto open = okBox_.lock()) {
        // Listeners go before the old box is ended, so its closing cannot run the earlier callback
        // and unlock the page too soon.
        open->removeAllEventListeners();
        open->end();
    }
    okBox_ = kit_.okBox(text, [this, buttonsOnOk] {
        if (buttonsOnOk) setButtons(true);
    });
}

// ---- Controls ----

void CsSelGeniePage::onMenu(Event&) {
    if (buttonsOn_ && tamsel.sideMenu) tamsel.sideMenu->open();
}

void CsSelGeniePage::onBack(Event&) {
    if (!buttonsOn_) return;
    Tamsel::playTapSnd();
    // Locked before leaving, so a second tap stops at the test above.
    setButtons(false);
    tamsel.go(Tamsel::before_page);
}

void CsSelGeniePage::onSavePress(Event&) {
    if (!buttonsOn_) return;
    if (auto b = hub::clipAt(page_mc, "btn_save")) b->gotoAndStop(2);
    Tamsel::playTapSnd();
}

// Does not test the lock, so a button pressed just before the page locked still comes up again.
void CsSelGeniePage::onSaveOut(Event&) {
    if (auto b = hub::clipAt(page_mc, "btn_save")) b->gotoAndStop(1);
}

void CsSelGeniePage::onSave(Event&) {
    // The button comes up before the tests below, so it does not stay pressed when the save is
    // refused.
    if (auto b = hub::clipAt(page_mc, "btn_save")) b->gotoAndStop(1);
    if (!buttonsOn_ || !genie) return;
    // Nothing is sent without a login, and the mark on the face stays.
    if (Tamsel::isLogout) {
        showBox("로그인 후 이용해 주세요.", 1, false);
        return;
    }
    tamsel.showLoading();
    send(Tamsel::CS_SAVEGENIE_URL, "basicFace", std::to_string(genieFace_), &CsSelGeniePage::onSaveReply);
}

void CsSelGeniePage::onArrowPress(Event&) {
    if (buttonsOn_) Tamsel::playChoiceSnd();
}

void CsSelGeniePage::onArrowTap(Event& e) {
    // Nothing to step when the whole strip fits under its mask.
    if (!buttonsOn_ || moveWidth_ <= 0 || !list_mc) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    // The button's name tells stepStrip which way to go.
    hub::stepStrip(*list_mc, scroller_.get(), b->name(), CELL_WIDTH, initX_, moveWidth_);
}

void CsSelGeniePage::onItemPress(Event& e) {
    if (!buttonsOn_) return;
    auto* b = asObject(e.currentTarget());
    const auto& item = b && b->name() == "itemLv10_m" ? itemLv10 : itemLv5;
    if (item && item->itemNum() > 0) Tamsel::playTapSnd();
}

void CsSelGeniePage::onItemTap(Event& e) {
    if (!buttonsOn_ || !genie) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    const bool limitItem = b->name() == "itemLv10_m";
    const auto& item = limitItem ? itemLv10 : itemLv5;
    // Live only while one is owned.
    if (!item || item->itemNum() <= 0) return;
    // From here each way out must unlock: the OK of a box, the branch for a missing popup, the
    // popup's close button, or the end of the request that its use button starts.
    setButtons(false);
    selItemID_ = limitItem ? LIMIT_ITEM : LEVEL_ITEM;
    // A level item is refused once the level has reached the limit: level 30 with limit 30 stops
    // here, level 28 with limit 30 goes on. The limit item is the way to raise that ceiling, so it
    // is tested only against the highest limit.
    if (!limitItem && genie->level >= genie->limitLevel) {
        showBox("지니 레벨이 한계레벨에 도달했어요.", 2, true);
        return;
    }
    if (limitItem && genie->limitLevel >= Genie::MAX_LIMIT_LEVEL) {
        showBox("한계레벨은 100단계까지만 가능해요.", 2, true);
        return;
    }
    openItemPopup("1500");
    // Without a popup there is no close button to give the lock back, so it is done here.
    if (!popup_) {
        setButtons(true);
        return;
    }
    hub::setText(popup_->popup_mc, "notice_txt",
                 limitItem ? "지니 한계레벨을 10단계 올려줘요." : "지니 레벨을 5단계 올려줘요.");
    // Hooked up here and not in openItemPopup, which also opens the result popup, where only
    // closing is handled.
    if (auto use = hub::clipAt(popup_->popup_mc, "btn_use")) {
        ButtonFace::arm(*use);
        use->addEventListener(ev::CLICK, this, &CsSelGeniePage::onUseItem);
    }
}

void CsSelGeniePage::onFacePress(Event&) {
    if (buttonsOn_) Tamsel::playChoiceSnd();
}

void CsSelGeniePage::onFaceTap(Event& e) {
    if (!buttonsOn_ || !genie) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    const std::int32_t n = suffixNumber(b->name(), "face_");
    // This changes the mark alone; genie->basicFace waits for a successful save.
    if (n >= 1 && n <= 5) markFace(n);
}

void CsSelGeniePage::onIconPress(Event& e) {
    if (!buttonsOn_ || !list_mc) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    Tamsel::playChoiceSnd();
    // The strip's place and the icon are kept for onIconTap to compare. Pressing icon_2 with the
    // strip at -200 and releasing it at -250 is a drag and selects nothing.
    startX_ = list_mc->x();
    pressBtn_ = suffixNumber(b->name(), "icon_");
}

void CsSelGeniePage::onIconTap(Event& e) {
    if (!buttonsOn_ || !list_mc) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    const std::int32_t i = suffixNumber(b->name(), "icon_");
    // A tap selects only when the strip did not move under the finger.
    if (i < 0 || i != pressBtn_ || list_mc->x() != startX_) return;
    selectGenie(i);
}

// ---- Item popups ----

void CsSelGeniePage::fillPopupGenie(platform::MovieClip& content) {
    // genie must be set. The face shown is the marked one, not the stored one. For the result
    // popup the figures are already the new ones, because applyItem has changed the same genie by
    // then.
    if (auto icon = hub::clipAt(&content, "genie_icon")) {
        icon->gotoAndStop(genieID_);
        if (auto face = hub::clipAt(icon, "_mc")) face->gotoAndStop(genieFace_);
    }
    hub::setText(&content, "genieName_txt", Genie_info::getGenieName(genie->charID));
    hub::setText(&content, "genieLevel_txt", std::to_string(genie->level));
    hub::setText(&content, "genieLimitLevel_txt", std::to_string(genie->limitLevel));
}

// Keeps at most one item popup by removing the one before. When it fails, popup_ is null and
// popupID_ empty; callers test popup_ and must unlock the page themselves.
void CsSelGeniePage::openItemPopup(const char* id) {
    removeItemPopup();
    popupID_ = id;
    const std::int32_t index = tamsel.popupManage->createPopup(1, popupID_, *page_mc);
    if (index >= 0) popup_ = tamsel.popupManage->getPopup(index);
    if (popup_) popup_->drawPopup();
    if (!popup_ || !popup_->popup_mc) {
        // A popup without content is of no use here, but the registry already knows it, so it is
        // deleted there as well.
        if (popup_) tamsel.popupManage->deletePopup(popupID_);
        popup_.reset();
        popupID_.clear();
        return;
    }
    auto content = popup_->popup_mc;
    // The registry has raised the dim to the stage's top; the content goes up with it.
    content->setY(content->y() - PAGE_Y);
    fillPopupGenie(*content);
    if (auto close = hub::clipAt(content, "btn_close")) {
        ButtonFace::arm(*close);
        close->addEventListener(ev::CLICK, this, &CsSelGeniePage::closeItemPopup);
    }
}

// Does no harm when no popup is open, so callers need not test first. popupID_ is cleared last
// because deletePopup needs it. The lock is left as it is: closeItemPopup unlocks afterwards,
// while onUseItem keeps the page locked for the request.
void CsSelGeniePage::removeItemPopup() {
    if (popup_) {
        if (auto content = popup_->popup_mc) {
            if (auto close = hub::clipAt(content, "btn_close"))
                close->removeEventListener(ev::CLICK, this, &CsSelGeniePage::closeItemPopup);
            if (auto use = hub::clipAt(content, "btn_use"))
                use->removeEventListener(ev::CLICK, this, &CsSelGeniePage::onUseItem);
        }
        tamsel.popupManage->deletePopup(popupID_);
    }
    popup_.reset();
    popupID_.clear();
}

void CsSelGeniePage::closeItemPopup(Event&) {
    Tamsel::playTapSnd();
    if (popup_)
        if (auto close = hub::clipAt(popup_->popup_mc, "btn_close")) close->gotoAndStop(1);
    removeItemPopup();
    setButtons(true);
    // Redrawn for both popups: after a used item this is what brings the new level, limit and item
    // count into the panel.
    drawGenie();
}

void CsSelGeniePage::onUseItem(Event&) {
    if (!popup_ || !genie) return;
    Tamsel::playTapSnd();
    removeItemPopup();
    tamsel.showLoading();
    // Index and level are kept as they are at sending, so the reply is applied to this genie and
    // the gain is worked out from the level before the item.
    itemGenieIdx_ = curGenieIdx_;
    levelBefore_ = genie->level;
    send(Tamsel::CS_SAVEGENIE_USEITEM_URL, "itemID", std::to_string(selItemID_), &CsSelGeniePage::onItemReply);
}

// ---- Replies ----

void CsSelGeniePage::send(const char* url, const std::string& lastName, const std::string& lastValue,
                          void (CsSelGeniePage::*onReply)(const platform::XmlNode& root)) {
    // A request still out is dropped: only the last one is answered.
    kit_.cancelRequests();
    // Both requests share the first three fields; the last pair is basicFace for a save and itemID
    // for an item. The OK of the failure box unlocks the page, which the item request needs
    // because it was sent with the buttons off.
    kit_.request(
        {{"uIdx", std::to_string(Tamsel::uIdx)},
         {"uid", Tamsel::uid},
         {"charID", std::to_string(genieID_)},
         {lastName, lastValue}},
        url,
        [this, onReply](const platform::XmlNode& root) {
            // Taken down before the handler runs, so this holds for a refusal as well as a
            // success.
            tamsel.closeLoading();
            (this->*onReply)(root);
        },
        PageKit::Failure::box(PageKit::TRANSPORT_TEXT_SPACED, [this] { setButtons(true); }));
}

void CsSelGeniePage::onSaveReply(const platform::XmlNode& root) {
    const std::string rs = root.child("RS").text();
    if (rs == "true") {
        showBox(root.child("MSG").text(), 1, false);
        // Leader and face enter the shared model only after the server has accepted them; a
        // refusal leaves both as they were. No branch unlocks the buttons, since onSave does not
        // lock them.
        Tamsel::genie_info->changeBoss(curGenieIdx_);
        if (genie) genie->basicFace = static_cast<std::uint32_t>(genieFace_);
    } else if (rs == "false") {
        showBox(root.child("MSG").text(), 1, false);
    } else {
        showBox("", 2, false);
    }
}

bool CsSelGeniePage::applyItem(const platform::XmlNode& root) {
    const auto& genies = Tamsel::genie_info->genie_ar;
    // Returning false here means nothing has been changed, and onItemReply then treats the reply
    // as faulty.
    if (itemGenieIdx_ < 0 || static_cast<std::size_t>(itemGenieIdx_) >= genies.size()) return false;
    // The genie chosen when the item was sent, by its place in the list.
    Genie& target = *genies[itemGenieIdx_];
    if (selItemID_ == LEVEL_ITEM) {
        // The gain is kept for the result popup. The strip label is updated here because drawGenie
        // leaves the icons alone; the limit branch has no label to update, as the icons show only
        // the level.
        lastGain_ = hub::applyLevelItemReply(root, target, levelBefore_);
        if (static_cast<std::size_t>(itemGenieIdx_) < list_ar.size())
            hub::setText(list_ar[itemGenieIdx_], "genie_level", "Level " + std::to_string(target.level));
        Tamsel::item_info->useItem(LEVEL_ITEM, 1);
    } else {
        lastPlusLimit_ = hub::applyLimitItemReply(root, target);
        Tamsel::item_info->useItem(LIMIT_ITEM, 1);
    }
    return true;
}

void CsSelGeniePage::onItemReply(const platform::XmlNode& root) {
    const std::string rs = root.child("RS").text();
    if (rs == "false") {
        showBox(root.child("MSG").text(), 1, false);
        // The plain box has no callback, so the page is unlocked at once.
        setButtons(true);
        return;
    }
    // applyItem runs only when RS is "true", so other replies change neither the genie nor the
    // item count. The OK of this box unlocks the page.
    if (rs != "true" || !applyItem(root)) {
        showBox(PageKit::FAULTY_REPLY_TEXT, 2, true);
        return;
    }
    openItemPopup("1510");
    // The item has been spent even if the result popup cannot open, so the unlocking and redrawing
    // that its close button would do happen here.
    if (!popup_) {
        setButtons(true);
        drawGenie();
        return;
    }
    auto content = popup_->popup_mc;
    const bool levelItem = selItemID_ == LEVEL_ITEM;
    hub::setText(content, "notice_txt", levelItem ? "지니 레벨이 올라갔어요." : "지니 한계레벨이 올라갔어요.");
    // The popup has a field for each kind of gain, and the one not in use is hidden. A gain of 5
    // levels reads "(+5)"; the limit text is shown as applyLimitItemReply returned it.
    if (auto t = hub::textAt(content.get(), "plusLevel_txt")) {
        t->setVisible(levelItem);
        if (levelItem) t->setText("(+" + std::to_string(lastGain_) + ")");
    }
    if (auto t = hub::textAt(content.get(), "plusLimitLevel_txt")) {
        t->setVisible(!levelItem);
        if (!levelItem) t->setText(lastPlusLimit_);
    }
}

// The popup is removed and the scroller ended while the clips they work on still exist; the
// references are dropped last. With page_mc empty, a later drawPage returns at once.
void CsSelGeniePage::end() {
    tamsel.closeLoading();
    removeItemPopup();
    if (scroller_) {
        scroller_->end();
        scroller_.reset();
    }
    buttonsOn_ = false;
    kit_.end();
    page_mc.reset();
    list_mc.reset();
    list_ar.clear();
    genie_mc.reset();
    snack_mc.reset();
    gNb_mc.reset();
}
