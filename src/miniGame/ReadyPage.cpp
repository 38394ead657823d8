#include "miniGame/ReadyPage.h"

#include <algorithm>

#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "hub/HubUi.h"
#include "platform/Event.h"
#include "platform/MovieClip.h"
#include "shell/Tamsel.h"

namespace ev = platform::events;

namespace miniGame {

namespace {
// Item 16 is never counted as owned: picking it always costs its coins.
constexpr std::uint32_t kNeverOwnedSlot = 5;
}  // namespace

bool ReadyPage::Slot::picked() const {
    return button && static_cast<std::uint32_t>(button->currentFrame()) == PICKED_FRAME;
}

ReadyPage::ReadyPage(Tamsel& tamsel, ReadyGame game) : tamsel_(tamsel), game_(std::move(game)), kit_(tamsel) {}

ReadyPage::~ReadyPage() { end(); }

std::shared_ptr<platform::MovieClip> ReadyPage::child(const std::string& path) const {
    return hub::clipAt(page_mc, path);
}

// The digits of `value` from the ones slot upward, digit d at frame d + frameOfZero; the
// slots above the number at the zero's frame. A number wider than the slots shows the largest
// they hold.
void ReadyPage::drawDigits(const std::string& holder, std::uint32_t places, std::int64_t value,
                           std::uint32_t frameOfZero) {
    std::int64_t most = 1;
    for (std::uint32_t i = 0; i < places; ++i) most *= 10;
    if (value < 0) value = 0;
    if (value >= most) value = most - 1;
    for (std::uint32_t i = 0; i < places; ++i) {
        if (auto slot = child(holder + ".num_" + std::to_string(i)))
            slot->gotoAndStop(static_cast<int>(value % 10 + frameOfZero));
        value /= 10;
    }
}

void ReadyPage::draw() {
    if (drawn_ || kit_.ended()) return;
    drawn_ = true;
    page_mc = kit_.addClip(game_.pageSymbol, "gameReady_m", game_.container.get());
    page_mc->setX(0);
    page_mc->setY(0);
    kit_.setBoxParent(page_mc);
    if (auto gnb = child("gnb_m")) {
        gnb->gotoAndStop(static_cast<int>(game_.gnbFrame));
        kit_.button(hub::clipAt(gnb, "btn_menu"), this, &ReadyPage::onMenu);
        kit_.button(hub::clipAt(gnb, "btn_back"), this, &ReadyPage::onBack);
    }
    if (auto title = child("textLevelUnit_m")) title->gotoAndStop(static_cast<int>(game_.level));
    drawDigits("textLevelUnit_m", 4, game_.unit, 1);

    for (std::uint32_t s = 0; s < SLOTS; ++s) {
        Slot& slot = slots_[s];
        slot.button = child("item_" + std::to_string(s));
        if (s != kNeverOwnedSlot && Tamsel::item_info)
            slot.haveNum =
                static_cast<std::uint32_t>(std::clamp(Tamsel::item_info->getItem(FIRST_ITEM + s)->itemNum(), 0, 10));
        if (!slot.button) continue;
        slot.button->gotoAndStop(static_cast<int>(slot.haveNum + 1));
        // The frames are the item's states, so no pressed look: a plain tap.
        kit_.listen(slot.button, ev::CLICK, this, &ReadyPage::onItem);
    }

    if (auto coinButton = child("btn_buyCoin")) {
        coinButton->setVisible(false);
        kit_.button(coinButton, this, &ReadyPage::onBuy);
    }
    drawDigits("coin_m.coin", 5, 0, 2);

    const std::uint32_t charID = Tamsel::genie_info ? Tamsel::genie_info->getBossCharID() : 1;
    if (auto snack = child("snack_m")) snack->gotoAndStop(static_cast<int>(charID < 1 ? 1 : charID));
    snackID_ = Genie_info::getLikeSnack(charID);
    const bool fewSnacks = !Tamsel::item_info ||
        Tamsel::item_info->getItem(snackID_)->itemNum() < static_cast<std::int32_t>(SNACKS_NEEDED);
    if (auto snackButton = child("btn_buySnack")) {
        snackButton->setVisible(fewSnacks);
        if (fewSnacks) kit_.button(snackButton, this, &ReadyPage::onBuy);
    }
    if (auto start = child("btn_start")) {
        start->gotoAndStop(2);
        kit_.listen(start, ev::CLICK, this, &ReadyPage::onStart);
    }
}

// Works while the page is locked as well: the picks are only read at the start.
void ReadyPage::onItem(platform::Event& e) {
    Slot* slot = nullptr;
    std::uint32_t seq = 0;
    for (std::uint32_t s = 0; s < SLOTS; ++s)
        if (slots_[s].button && e.currentTarget() == slots_[s].button.get()) slot = &slots_[s], seq = s;
    if (!slot) return;
    Tamsel::playChoiceSnd();
    const bool nowPicked = !slot->picked();
    slot->button->gotoAndStop(static_cast<int>(nowPicked ? PICKED_FRAME : slot->haveNum + 1));
    if (slot->haveNum == 0) needCoin_ += nowPicked ? PRICE[seq] : -PRICE[seq];
    if (auto coinButton = child("btn_buyCoin")) coinButton->setVisible(Tamsel::getCoin() < needCoin_);
    drawDigits("coin_m.coin", 5, needCoin_, 2);
}

void ReadyPage::onStart(platform::Event&) {
    if (!isButtonEnabled_) return;
    Tamsel::playTapSnd();
    const bool fewCoins = Tamsel::getCoin() < needCoin_;
    const bool fewSnacks = !Tamsel::item_info ||
        Tamsel::item_info->getItem(snackID_)->itemNum() < static_cast<std::int32_t>(SNACKS_NEEDED);
    if (fewCoins || fewSnacks) {
        kit_.box(fewCoins && fewSnacks ? TEXT_BOTH : fewCoins ? TEXT_COIN : TEXT_SNACK);
        return;
    }
    isButtonEnabled_ = false;
    if (auto start = child("btn_start")) start->gotoAndStop(1);
    if (game_.useItem)
        for (std::uint32_t s = 0; s < SLOTS; ++s)
            if (slots_[s].picked()) game_.useItem->push_back(FIRST_ITEM + s);
    // The run ends this page inside the call: nothing of it is touched after.
    if (game_.moveOn) game_.moveOn();
}

// The snack and coin buttons both open the coin gacha (on its snack tab); no sound.
void ReadyPage::onBuy(platform::Event&) {
    if (!isButtonEnabled_) return;
    leave(Tamsel::GAMBLE_PAGE);
}

void ReadyPage::onMenu(platform::Event&) {
    if (!isButtonEnabled_) return;
    // The menu plays the tap sound itself.
    if (tamsel_.sideMenu) tamsel_.sideMenu->open();
}

void ReadyPage::onBack(platform::Event&) {
    if (!isButtonEnabled_) return;
    Tamsel::playTapSnd();
    leave(Tamsel::before_page);
}

void ReadyPage::leave(std::uint32_t page) {
    isButtonEnabled_ = false;
    kit_.go(page);
}

void ReadyPage::end() { kit_.end(); }

}  // namespace miniGame
