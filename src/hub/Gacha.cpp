/*
 * A draw here is a meeting of two signals, the server's reply and the machine's timer, and
 * whichever comes second starts the reveal. onStart makes the checks, startGacha takes the coins
 * and starts both, and completionSignal counts them. reveal then plays the effect, watchEffect
 * waits for its last frame, and openResult shows what the reply stored. The buttons stay off from
 * startGacha until closeResult or abandonDraw, and drawing_ makes late replies and timers
 * harmless. drawPage must run after construction, because it picks the frame, fills the strip and
 * turns the buttons on.
 */
#include "Gacha.h"

#include <algorithm>
#include <limits>

#include "GachaPrize.h"
#include "HubUi.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/Timer.h"
#include "shell/AlertPopup.h"
#include "shell/FlingScroller.h"
#include "shell/Popup.h"
#include "shell/PopupGuide.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;
using com::tavrin::PexorUtil;

namespace {

// The rows are indexed by SNACK, ITEM and GENIE, so their order must match those constants. Row 1,
// for example, costs 10000, rests on frame 3, draws on frame 4 and opens popup "1210".
const Gacha::TabInfo kTabs[3] = {
    {5000, 1, 2, "1200"},
    {10000, 3, 4, "1210"},
    {70000, 5, 6, "1210"},
};

// The index of a name is also its tab number: onTabTap stores the loop index straight into
// subPageNum_.
constexpr const char* kTabButtons[3] = {"btn_snack", "btn_item", "btn_genie"};

// Where the reveal effect bursts (the machine's outlet) and where the strip's cells put their
// icon and count, in page-clip and cell coordinates.
constexpr double EFFECT_X = 598, EFFECT_Y = 385;
constexpr double CELL_ICON_X = 97, CELL_ICON_Y = 100;
constexpr double CELL_COUNT_Y = 190;
// Result popups: a snack icon's distance left of its line, the jackpot's height on the popup.
constexpr double RESULT_ICON_GAP = 120;
constexpr double JACKPOT_Y = 90;

// Gives null when the dispatcher is not a display object; the tap handlers then return without
// acting.
platform::DisplayObject* asObject(platform::EventDispatcher* d) { return dynamic_cast<platform::DisplayObject*>(d); }

}  // namespace

// A tab above 2 falls back to the snack row, so the table is never read past its end.
const Gacha::TabInfo& Gacha::tabInfo(std::uint32_t tab) { return kTabs[tab > 2 ? 0 : tab]; }

Gacha::Gacha(Tamsel& t) : tamsel(t), kit_(t) {
    page_mc = kit_.addClip("$m_gachaPage", "gacha_page");
    page_mc->setX(PAGE_X);
    page_mc->setY(PAGE_Y);
    // The page clip is displaced; boxes and their dim go back to the stage's origin.
    kit_.setBoxParent(page_mc, static_cast<std::int32_t>(-PAGE_X), static_cast<std::int32_t>(-PAGE_Y));
    drawGnb();
}

Gacha::~Gacha() = default;

void Gacha::drawGnb() {
    gNb_mc = platform::Runtime::current().assets().makeClip("gnb_subPage_m");
    gNb_mc->setName("gNb_mc");
    gNb_mc->gotoAndStop(5);
    // At the top left of the stage.
    gNb_mc->setX(-PAGE_X);
    // The page's own offset is cancelled: -58 + 58 = 0 across and 630 - 630 = 0 down.
    gNb_mc->setY(-PAGE_Y);
    page_mc->addChild(gNb_mc);
    if (auto b = hub::clipAt(gNb_mc, "btn_menu")) b->addEventListener(ev::CLICK, this, &Gacha::onMenu);
    if (auto b = hub::clipAt(gNb_mc, "btn_back")) b->addEventListener(ev::CLICK, this, &Gacha::onBack);
}

// Stores the tab without drawing it; the page changes at the next drawPage.
void Gacha::setSubPageNum(std::uint32_t tab) { subPageNum_ = tab > 2 ? 0 : tab; }

// Children that live on some frames only are made anew when the frame changes: they are
// looked up and armed again after every change (arming twice is harmless).
void Gacha::armControls() {
    // page_mc is empty once end() has run.
    if (!page_mc) return;
    for (const char* name : kTabButtons)
        if (auto b = hub::clipAt(page_mc, name)) {
            b->addEventListener(ev::MOUSE_DOWN, this, &Gacha::onTabPress);
            b->addEventListener(ev::CLICK, this, &Gacha::onTabTap);
        }
    if (auto b = hub::clipAt(page_mc, "btn_start")) b->addEventListener(ev::CLICK, this, &Gacha::onStart);
    for (const char* name : {"btn_guide_snack", "btn_guide_coin"})
        if (auto b = hub::clipAt(page_mc, name)) {
            b->addEventListener(ev::MOUSE_DOWN, this, &Gacha::onGuidePress);
            b->addEventListener(ev::CLICK, this, &Gacha::onGuideTap);
        }
    for (const char* name : {"btn_leftMove", "btn_rightMove"})
        if (auto b = hub::clipAt(page_mc, name)) {
            b->addEventListener(ev::MOUSE_DOWN, this, &Gacha::onArrowPress);
            b->addEventListener(ev::CLICK, this, &Gacha::onArrowTap);
        }
}

void Gacha::updateCoinText() { hub::setText(page_mc, "coin_txt", PexorUtil::insertComma(Tamsel::getCoin())); }

// Sets a flag and nothing else: the clips still get their events, so each handler has to test
// buttonsOn_ itself.
void Gacha::setButtons(bool on) { buttonsOn_ = on; }

void Gacha::drawPage() {
    if (!page_mc) return;
    const TabInfo& tab = tabInfo(subPageNum_);
    updateCoinText();
    // The frame has to change before armControls, which looks up the buttons that exist on the new
    // frame.
    page_mc->gotoAndStop(tab.idleFrame);
    armControls();
    if (auto start = hub::clipAt(page_mc, "btn_start")) {
        start->gotoAndPlay(1);
        // Frames count from 1 and tabs from 0, so the genie tab, 2, shows frame 3.
        if (auto face = hub::clipAt(start, "_mc")) face->gotoAndStop(static_cast<int>(subPageNum_) + 1);
    }
    // Picks one of the rare prizes at random, out of two for items and three for genies; the snack
    // tab leaves the clip as it is.
    if (auto rare = hub::clipAt(page_mc, "rareItem_m")) {
        if (subPageNum_ == ITEM)
            rare->gotoAndStop(PexorUtil::randRange(1, 2));
        else if (subPageNum_ == GENIE)
            rare->gotoAndStop(PexorUtil::randRange(1, 3));
    }
    // Runs before the buttons go on, so isFull_ already belongs to this tab when the start button
    // can be used.
    drawBottom();
    setButtons(true);
}

// Rebuilds the strip from the models and works out isFull_ and moveWidth_ on the way. Call it
// after anything that changes the tab or what is owned, since onStart and onArrowTap rely on those
// two values.
void Gacha::drawBottom() {
    isFull_ = false;
    auto mask = hub::clipAt(page_mc, "mask_m");
    // The strip sprite is made once and refilled later. Its resting x is taken from the mask and
    // kept in initX_, to which each redraw returns it.
    if (!bottomList_mc) {
        bottomList_mc = platform::make<platform::Sprite>();
        bottomList_mc->setName("bottomList_mc");
        initX_ = mask ? static_cast<std::int32_t>(mask->x()) : 0;
        bottomList_mc->setY(mask ? mask->y() : 0);
        page_mc->addChild(bottomList_mc);
        if (mask) bottomList_mc->setMask(mask);
    }
    // A new scroller for the new content; the last sample carries over, as a drag does.
    std::int32_t offsetX = 0, saveX = 0;
    if (scroller_) {
        offsetX = scroller_->offsetX;
        saveX = scroller_->saveX;
        // The old scroller is ended before the strip is moved and emptied, so that two scrollers
        // never drive the same sprite.
        scroller_->end();
        platform::Runtime::current().release(std::move(scroller_));
        scroller_.reset();
    }
    bottomList_mc->setX(initX_);
    bottomList_mc->removeChildren();
    bottomList_mc->graphics().clear();
    auto& assets = platform::Runtime::current().assets();

    std::size_t n = 0;
    // Appends one cell at the next free place. The place is used up even when there is no icon, so
    // a count stays in its own cell. Genies pass counted = false and get no numbers.
    auto addCell = [&](const std::shared_ptr<platform::MovieClip>& icon, int have, int max, bool counted) {
        const double x = static_cast<double>(n) * CELL_WIDTH;
        if (icon) {
            icon->setName("icon_" + std::to_string(n));
            bottomList_mc->addChild(icon);
            hub::centreOn(*icon, x + CELL_ICON_X, CELL_ICON_Y);
        }
        if (counted) {
            auto num = assets.makeClip("$m_gacha_numTxt");
            num->setName("num_" + std::to_string(n));
            // Frame 2 marks a kind that has reached its limit, frame 1 one with room left.
            num->gotoAndStop(have >= max ? 2 : 1);
            hub::setText(num, "have_num", std::to_string(have));
            hub::setText(num, "max_num", std::to_string(max));
            bottomList_mc->addChild(num);
            // The width is read after the texts are set, then centred in the cell: a count 95 wide
            // starts (195 - 95) / 2 = 50 from the cell's left edge.
            num->setX(x + (CELL_WIDTH - num->width()) / 2);
            num->setY(CELL_COUNT_Y);
        }
        ++n;
    };

    if (subPageNum_ == SNACK || subPageNum_ == ITEM) {
        const bool snack = subPageNum_ == SNACK;
        auto& info = *Tamsel::item_info;
        const int limit = static_cast<int>(snack ? Item_info::snackLimit : Item_info::itemLimit);
        hub::setText(page_mc, snack ? "snack_totalNum_txt" : "item_totalNum_txt",
                     std::to_string(snack ? info.getTotalSnackNum() : info.getTotalItemNum()));
        for (const auto& it : snack ? info.getSnackList() : info.getItemList()) {
            const int have = it->itemNum();
            addCell(Item_info::getItemMc(it->itemID), have, limit, true);
            // One kind is enough to mark the whole tab as full. Snacks count as full before the
            // limit is reached: with a limit of 100, 91 would be full and 90 not. Items are full
            // at the limit itself.
            if (snack ? have > limit - 10 : have >= limit) isFull_ = true;
        }
    } else {
        const auto& genies = Tamsel::genie_info->genie_ar;
        hub::setText(page_mc, "genie_totalNum_txt", std::to_string(genies.size()));
        for (const auto& g : genies) {
            auto icon = assets.makeClip("$gn_icon");
            // The character's id is the frame number of its icon, and the clip inside shows the
            // face saved as its basic one.
            icon->gotoAndStop(static_cast<int>(g->charID));
            if (auto face = hub::clipAt(icon, "_mc")) face->gotoAndStop(static_cast<int>(g->basicFace));
            addCell(icon, 0, 0, false);
        }
        // For genies being full is final: onStart refuses the draw, where the other two tabs ask
        // first.
        isFull_ = genies.size() >= Tamsel::genie_info->genieTotalNum;
    }
    // A transparent rectangle under the cells: a press anywhere on the strip drags it.
    const double height = mask ? mask->height() : 300;
    if (n > 0) {
        bottomList_mc->graphics().beginFill(0xFFFFFF, 0);
        bottomList_mc->graphics().drawRect(0, 0, static_cast<double>(n) * CELL_WIDTH, height);
        bottomList_mc->graphics().endFill();
    }
    // Measured after the rectangle is drawn, so the empty space around the icons counts as part of
    // the strip.
    const double stripWidth = bottomList_mc->width();
    const double maskWidth = mask ? mask->width() : stripWidth;
    // How far the strip can travel. Five cells are 975 wide; behind a mask of 600 that gives 375 +
    // 20 = 395. A strip that fits gives 0, which also switches off the arrows.
    moveWidth_ = stripWidth > maskWidth ? static_cast<std::int32_t>(stripWidth - maskWidth) + STRIP_MARGIN : 0;

    FlingScroller::Config config;
    config.negativeLimits = false;
    config.fling.minSpeed = 1;
    config.fling.divisor = 30;
    scroller_ = std::make_shared<FlingScroller>(bottomList_mc, moveWidth_, 0, config);
    scroller_->offsetX = offsetX;
    scroller_->saveX = saveX;
}

// Kind 3 is a question with an answer to wait for; other kinds are plain messages handed to the
// kit.
void Gacha::showBox(const std::string& text, std::uint32_t kind) {
    // A new box ends the question still open.
    closeQuestion();
    if (kind != 3) {
        kit_.showBox(text, kind);
        return;
    }
    // Asked once: yes starts the draw without checking again.
    question_ = kit_.askBox(text, [this] {
        // The answer can come later than the question, so the flag is tested again: with the
        // buttons off, a yes starts nothing.
        if (buttonsOn_) startGacha();
    });
}

// ---- Controls ----

void Gacha::onMenu(Event&) {
    if (!buttonsOn_) return;
    if (tamsel.sideMenu) tamsel.sideMenu->open();
}

void Gacha::onBack(Event&) {
    if (!buttonsOn_) return;
    Tamsel::playTapSnd();
    // Turned off before leaving, so a second tap on this page does nothing.
    setButtons(false);
    tamsel.go(Tamsel::MAIN_PAGE);
}

// The sound belongs to the press and the change of tab to the tap, so a press that slides off is
// heard but changes nothing.
void Gacha::onTabPress(Event&) {
    if (buttonsOn_) Tamsel::playChoiceSnd();
}

void Gacha::onTabTap(Event& e) {
    if (!buttonsOn_) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (b->name() != kTabButtons[i]) continue;
        // A tap on the tab already shown is ignored, which keeps the strip where the member
        // scrolled it.
        if (i == subPageNum_) return;
        subPageNum_ = i;
        drawPage();
        return;
    }
}

void Gacha::onGuidePress(Event&) {
    if (buttonsOn_) Tamsel::playTapSnd();
}

void Gacha::onGuideTap(Event& e) {
    if (!buttonsOn_) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    // One guide at a time: the one before is ended before its pointer is replaced.
    if (popupGuide_) popupGuide_->end();
    popupGuide_ = std::make_shared<PopupGuide>(tamsel, b->name() == "btn_guide_snack" ? 3 : 1);
}

void Gacha::onArrowPress(Event&) {
    if (buttonsOn_) Tamsel::playChoiceSnd();
}

void Gacha::onArrowTap(Event& e) {
    if (!buttonsOn_ || moveWidth_ <= 0 || !bottomList_mc) return;
    auto* b = asObject(e.currentTarget());
    if (!b) return;
    hub::stepStrip(*bottomList_mc, scroller_.get(), b->name(), CELL_WIDTH, initX_, moveWidth_);
}

// The checks run in the order login, coins, room, and the first that fails shows its box and
// stops. No coins have moved and the buttons are still on at that point, so the member can simply
// try again.
void Gacha::onStart(Event&) {
    if (!buttonsOn_) return;
    isEndGacha_ = false;
    Tamsel::playChoiceSnd();
    if (Tamsel::isLogout) {
        showBox("로그인 후 이용해 주세요.", 1);
        return;
    }
    // Having exactly the cost is enough: 5000 coins pay for a snack draw.
    if (Tamsel::getCoin() < tabInfo(subPageNum_).cost) {
        showBox("코인이 부족합니다.", 1);
        return;
    }
    if (isFull_) {
        if (subPageNum_ == GENIE) {
            showBox("더 이상 뽑을 수 있는 지니가 없어요.", 1);
            return;
        }
        const std::string text = subPageNum_ == SNACK ? "같은 종류의 간식은 " + std::to_string(Item_info::snackLimit) +
                "개 까지만 저장할 수 있어요. 간식을 뽑으실 건가요?"
                                                      : "같은 종류의  아이템은 " +
                std::to_string(Item_info::itemLimit) + "개 까지만 저장할 수 있어요. 아이템을 뽑으실 건가요?";
        showBox(text, 3);
        return;
    }
    startGacha();
}

// question_ is weak, so a box that has already gone gives null here and there is nothing to do.
// The listeners are taken off before end(), so that closing the box this way does not count as an
// answer.
void Gacha::closeQuestion() {
    auto question = question_.lock();
    question_.reset();
    if (!question) return;
    question->removeAllEventListeners();
    question->end();
}

// ---- The draw ----

void Gacha::startGacha() {
    const TabInfo& tab = tabInfo(subPageNum_);
    setButtons(false);
    isEndGacha_ = false;
    drawing_ = true;
    // The reply, the reveal and the popup read this copy, so they stay with the tab that was paid
    // for.
    drawTab_ = subPageNum_;
    page_mc->gotoAndStop(tab.drawFrame);
    armControls();
    if (auto m = hub::clipAt(page_mc, "machine_m")) m->gotoAndPlay(1);
    if (auto start = hub::clipAt(page_mc, "btn_start")) {
        start->gotoAndPlay(1);
        if (auto face = hub::clipAt(start, "_mc")) face->gotoAndStop(static_cast<int>(subPageNum_) + 1);
    }
    // The coins go at once (the counter stays within its range); what was really taken is
    // what a refusal gives back.
    const std::int32_t before = Tamsel::getCoin();
    // setCoin takes a signed change, not a new total. From 12000 coins a snack draw leaves 7000
    // and drawCost_ becomes 5000; the difference is measured so that a refund never exceeds what
    // was taken.
    Tamsel::setCoin(-tab.cost);
    drawCost_ = before - Tamsel::getCoin();
    updateCoinText();
    kit_.cancel(timeoutID_);
    timeoutID_ = kit_.after(static_cast<double>(MACHINE_MS), [this] { onTimer(); });
    // Drops requests still running, so that an older reply cannot be taken for this draw's.
    kit_.cancelRequests();
    kit_.request(
        {{"uIdx", std::to_string(Tamsel::uIdx)}, {"uid", Tamsel::uid}, {"kind", std::to_string(drawTab_)}},
        Tamsel::GACHA_URL, [this](const platform::XmlNode& root) { onSaveEnd(root); }, PageKit::Failure::call([this] {
            if (drawing_) abandonDraw(PageKit::TRANSPORT_TEXT_SPACED, Cost::GiveBack);
        }));
}

// The timer has fired, so its handle is dropped first. After an abandoned draw drawing_ is false
// and the signal is not passed on.
void Gacha::onTimer() {
    timeoutID_.reset();
    if (drawing_) completionSignal();
}

// The one way out of a draw without a reveal. The timer goes first, so it cannot report for a draw
// that is over, and the buttons come back last.
void Gacha::abandonDraw(const std::string& text, Cost cost) {
    kit_.cancel(timeoutID_);
    drawing_ = false;
    isEndGacha_ = false;
    // A refusal or a failed transfer: the draw did not happen (or its outcome is unknown and
    // the server keeps the account), so the device gives the coins back until the next login
    // says otherwise. A reply that did not refuse means the server drew and took the coins.
    if (cost == Cost::GiveBack && drawCost_ > 0) Tamsel::setCoin(drawCost_);
    // Cleared after the refund, so the same coins cannot be given back twice.
    drawCost_ = 0;
    updateCoinText();
    showBox(text, 1);
    setButtons(true);
}

// Sorts the reply into three cases: no RS keeps the cost, RS "false" refunds it and shows the
// server's own message, and anything else is taken as a draw and must yield a valid prize. The
// models change only in that last case.
void Gacha::onSaveEnd(const platform::XmlNode& root) {
    if (!drawing_) return;
    const platform::XmlNode rs = root.child("RS");
    if (!rs.exists()) {
        abandonDraw(PageKit::FAULTY_REPLY_TEXT, Cost::Keep);
        return;
    }
    if (rs.text() == "false") {
        abandonDraw(root.child("MSG").text(), Cost::GiveBack);
        return;
    }
    const auto prize = hub::readGachaPrize(root, drawTab_);
    // Stays false when the prize could not be read or a genie is already owned; both end as a
    // faulty reply.
    bool ok = false;
    if (prize && drawTab_ == SNACK)
        ok = applySnacks(*prize);
    else if (prize && drawTab_ == ITEM)
        ok = applyItem(*prize);
    else if (prize)
        ok = applyGenie(*prize);
    if (!ok) {
        abandonDraw(PageKit::FAULTY_REPLY_TEXT, Cost::Keep);
        return;
    }
    // A reply after 1 s waits here for the timer at 4 s; one after 6 s finds the timer's signal
    // already counted and reveals at once.
    completionSignal();
}

// Keeps both kinds for openResult and adds them to the stock now, while the strip goes on showing
// the old counts until the effect ends.
bool Gacha::applySnacks(const hub::GachaPrize& prize) {
    snackID_ar = prize.snackIDs;
    snackNum_ar = prize.snackNums;
    for (std::size_t i = 0; i < 2; ++i)
        Tamsel::item_info->plusItem(static_cast<std::uint32_t>(snackID_ar[i]), snackNum_ar[i]);
    return true;
}

bool Gacha::applyItem(const hub::GachaPrize& prize) {
    itemID_ = prize.itemID;
    itemNum_ = prize.itemNum;
    // Some items stand for coins: these go to the coin counter and not into the stock. itemID_ is
    // kept either way, because the popup names the item by it.
    if (const std::int32_t coins = Item_info::coinValue(static_cast<std::uint32_t>(itemID_)); coins > 0)
        Tamsel::setCoin(coins);
    else
        Tamsel::item_info->plusItem(static_cast<std::uint32_t>(itemID_), itemNum_);
    return true;
}

// The search for a duplicate comes before any change, so a rejected genie leaves the list and
// genieID_ untouched.
bool Gacha::applyGenie(const hub::GachaPrize& prize) {
    const std::uint32_t charID = prize.charID;
    auto& genies = Tamsel::genie_info->genie_ar;
    // Every character is owned once at most: a second one is not a draw the server made.
    for (const auto& g : genies)
        if (g && g->charID == charID) return false;
    genieID_ = static_cast<std::int32_t>(charID);
    genies.push_back(std::make_shared<Genie>(
        0, charID, 0, 3, 1, 0, Genie_info::getGenieDefault(charID, "phy"), Genie_info::getGenieDefault(charID, "mana"),
        Genie_info::getGenieDefault(charID, "dex"), Genie_info::getLimitLevel(charID)));
    return true;
}

// The first call only raises the flag, the second reveals. It does not matter which of the reply
// and the timer comes first, but each may call just once per draw.
void Gacha::completionSignal() {
    if (!isEndGacha_) {
        isEndGacha_ = true;
        return;
    }
    kit_.cancel(timeoutID_);
    reveal();
}

// From here the draw can no longer be abandoned: drawing_ is false, so a late failure is ignored,
// and drawCost_ is 0, so nothing is left to refund. The buttons stay off until the result is
// closed.
void Gacha::reveal() {
    drawing_ = false;
    drawCost_ = 0;
    revealing_ = true;
    const TabInfo& tab = tabInfo(drawTab_);
    page_mc->gotoAndStop(tab.idleFrame);
    armControls();
    if (auto m = hub::clipAt(page_mc, "machine_m")) m->gotoAndStop(1);
    if (auto start = hub::clipAt(page_mc, "btn_start")) start->gotoAndStop(1);
    // The effect clip is made at the first reveal, then hidden and played again for later ones.
    if (!gacha_ef) {
        gacha_ef = platform::Runtime::current().assets().makeClip("$m_gacha_item_ef");
        gacha_ef->setName("gacha_ef");
        // The effect lies over the page and must not catch presses meant for what is below.
        gacha_ef->setMouseEnabled(false);
        gacha_ef->setMouseChildren(false);
        gacha_ef->setX(EFFECT_X);
        gacha_ef->setY(EFFECT_Y);
    }
    gacha_ef->setVisible(true);
    page_mc->addChild(gacha_ef);
    gacha_ef->gotoAndPlay(1);
    addEventListener(ev::ENTER_FRAME, this, &Gacha::watchEffect);
}

// Runs on each frame until the effect reaches its last one. Removing the listener first makes sure
// that the result opens once.
void Gacha::watchEffect(Event&) {
    if (gacha_ef && gacha_ef->currentFrame() < gacha_ef->totalFrames()) return;
    removeEventListener(ev::ENTER_FRAME, this, &Gacha::watchEffect);
    revealing_ = false;
    if (gacha_ef) gacha_ef->setVisible(false);
    // The models already changed when the reply came; the counter and the strip are brought up to
    // date only now, so they do not give the result away during the effect.
    updateCoinText();
    openResult();
    drawBottom();
}

// Builds the popup from the values the apply methods stored, so it must follow a successful reply.
// Icons are placed relative to the popup's own text fields, and a field that is absent just leaves
// its icon out.
void Gacha::openResult() {
    const TabInfo& tab = tabInfo(drawTab_);
    popupID_ = tab.resultPopup;
    const std::int32_t index = tamsel.popupManage->createPopup(1, popupID_, tamsel);
    if (index >= 0) popup_ = tamsel.popupManage->getPopup(index);
    if (popup_) popup_->drawPopup();
    auto content = popup_ ? popup_->popup_mc : nullptr;
    if (!content) {
        // No result window (hidden by the flags): the page simply becomes idle again.
        removeResultPopup();
        // closeResult wants an event but does not read it. popup_ is empty by now, so it plays no
        // sound and just brings the buttons and the machine back.
        Event dummy("close");
        closeResult(dummy);
        return;
    }
    // Scales before centring, since the centre depends on the final size. Each icon is also noted
    // in popupIcons_, from which removeResultPopup takes it off again.
    auto addIcon = [&](const std::shared_ptr<platform::MovieClip>& icon, double cx, double cy, double scale) {
        if (!icon) return;
        icon->setMouseEnabled(false);
        icon->setMouseChildren(false);
        icon->setScaleX(scale);
        icon->setScaleY(scale);
        content->addChild(icon);
        hub::centreOn(*icon, cx, cy);
        popupIcons_.push_back(icon);
    };
    // A snack's icon stands left of its line, on the line's middle.
    auto iconBefore = [&](const std::shared_ptr<platform::MovieClip>& icon, const char* field) {
        // For a line at x 300, y 200 and 40 high, the icon's centre lands at 180, 220.
        if (auto t = hub::textAt(content.get(), field))
            addIcon(icon, t->x() - RESULT_ICON_GAP, t->y() + t->height() / 2, 0.9);
    };
    // An item's or genie's icon stands between the title and the name.
    auto iconAboveName = [&](const std::shared_ptr<platform::MovieClip>& icon, double scale) {
        auto title = hub::textAt(content.get(), "title_txt");
        auto name = hub::textAt(content.get(), "name_txt");
        if (!title || !name) return;
        // Halfway between the title's lower edge and the name's top: a title at 100 with height 40
        // and a name at 260 give (140 + 260) / 2 = 200.
        addIcon(icon, name->x() + name->width() / 2, (title->y() + title->height() + name->y()) / 2, scale);
    };
    if (drawTab_ == SNACK) {
        hub::setText(content, "txt_1",
                     std::string(Item_info::getItemName(static_cast<std::uint32_t>(snackID_ar[0]))) + " " +
                         std::to_string(snackNum_ar[0]) + "개");
        hub::setText(content, "txt_2",
                     std::string(Item_info::getItemName(static_cast<std::uint32_t>(snackID_ar[1]))) + " " +
                         std::to_string(snackNum_ar[1]) + "개");
        iconBefore(Item_info::getItemMc(static_cast<std::uint32_t>(snackID_ar[0])), "txt_1");
        iconBefore(Item_info::getItemMc(static_cast<std::uint32_t>(snackID_ar[1])), "txt_2");
        // Only the first snack's count decides: 8 or more plays the jackpot, whatever the second
        // count is.
        if (snackNum_ar[0] > 7) playJackpot();
    } else if (drawTab_ == ITEM) {
        // 18 and 19 are the level items used on the genie page; they get the rare title, the first
        // box frame and the jackpot.
        const bool rare = itemID_ == 18 || itemID_ == 19;
        iconAboveName(Item_info::getItemMc(static_cast<std::uint32_t>(itemID_)), 1.3);
        hub::setText(content, "title_txt", rare ? "희귀 아이템을 뽑았어요." : "아래의 아이템을 뽑았어요.");
        if (auto b = hub::clipAt(content, "box_title")) b->gotoAndStop(rare ? 1 : 2);
        hub::setText(content, "name_txt", Item_info::getItemName(static_cast<std::uint32_t>(itemID_)));
        if (rare) playJackpot();
    } else {
        auto icon = platform::Runtime::current().assets().makeClip("$gn_icon");
        icon->gotoAndStop(genieID_);
        if (auto face = hub::clipAt(icon, "_mc")) face->gotoAndStop(1);
        iconAboveName(icon, 1.4);
        if (auto b = hub::clipAt(content, "box_title")) b->gotoAndStop(3);
        // These three characters count as rare, which changes the title and plays the jackpot but
        // not the box frame.
        const bool rare = genieID_ == 3 || genieID_ == 5 || genieID_ == 6;
        hub::setText(content, "title_txt", rare ? "희귀 지니를 뽑았어요." : "아래의 지니를 뽑았어요.");
        hub::setText(content, "name_txt", Genie_info::getGenieName(static_cast<std::uint32_t>(genieID_)));
        if (rare) playJackpot();
    }
    if (auto close = hub::clipAt(content, "btn_close")) close->addEventListener(ev::CLICK, this, &Gacha::closeResult);
}

// Needs the open popup as its parent and does nothing without one. removeResultPopup takes the
// clip off again.
void Gacha::playJackpot() {
    if (!popup_ || !popup_->popup_mc) return;
    auto content = popup_->popup_mc;
    jackpot_mc = platform::Runtime::current().assets().makeClip("$m_jackpot");
    jackpot_mc->setName("jackpot_mc");
    jackpot_mc->setMouseEnabled(false);
    jackpot_mc->setMouseChildren(false);
    content->addChild(jackpot_mc);
    // Over the popup's title, so that the result itself stays readable.
    jackpot_mc->setScaleX(0.7);
    jackpot_mc->setScaleY(0.7);
    jackpot_mc->setX(content->width() / 2);
    jackpot_mc->setY(JACKPOT_Y);
    jackpot_mc->gotoAndPlay(1);
}

// Can be called in any state, also when no popup was opened. The icons and the jackpot are
// detached before the popup is deleted, so they do not go down with it.
void Gacha::removeResultPopup() {
    for (auto& icon : popupIcons_) hub::detach(icon);
    popupIcons_.clear();
    hub::detach(jackpot_mc);
    jackpot_mc.reset();
    if (popup_) {
        if (auto close = hub::clipAt(popup_->popup_mc, "btn_close"))
            close->removeEventListener(ev::CLICK, this, &Gacha::closeResult);
        tamsel.popupManage->deletePopup(popupID_);
    }
    popup_.reset();
}

void Gacha::closeResult(Event&) {
    if (popup_) Tamsel::playTapSnd();
    removeResultPopup();
    // The draw ends here: until now the buttons had been off since startGacha.
    setButtons(true);
    if (auto m = hub::clipAt(page_mc, "machine_m")) m->gotoAndPlay(1);
    if (auto start = hub::clipAt(page_mc, "btn_start")) {
        start->gotoAndPlay(1);
        if (auto face = hub::clipAt(start, "_mc")) face->gotoAndStop(static_cast<int>(subPageNum_) + 1);
    }
}

// drawing_ goes first, so that a reply or timer arriving during the teardown is ignored. The
// scroller is ended while its strip still exists, and the clips are let go after the kit has
// ended. With page_mc empty, a later drawPage returns at once.
void Gacha::end() {
    drawing_ = false;
    removeResultPopup();
    if (scroller_) {
        scroller_->end();
        scroller_.reset();
    }
    if (popupGuide_) {
        popupGuide_->end();
        popupGuide_.reset();
    }
    removeEventListener(ev::ENTER_FRAME, this, &Gacha::watchEffect);
    setButtons(false);
    kit_.end();
    page_mc.reset();
    bottomList_mc.reset();
    gacha_ef.reset();
    gNb_mc.reset();
}
