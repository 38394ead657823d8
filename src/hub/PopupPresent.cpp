#include "PopupPresent.h"

#include "HubUi.h"
#include "account/Item_info.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"
#include "platform/Timer.h"
#include "shell/ButtonFace.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"

using platform::Event;
namespace ev = platform::events;

PopupPresent::PopupPresent(Tamsel& tamsel) : tamsel_(tamsel), kit_(tamsel) {
    snd_talk_ = platform::Sound::fromSymbol("$snd_talk");
    makePopup();
}

// The owner ends the popup; a popup dropped without end() only stops its steps (the kit goes
// with it).
PopupPresent::~PopupPresent() = default;

std::size_t PopupPresent::slotCount() const {
    std::size_t n = 0;
    while (content_ && hub::clipAt(content_, "icon_" + std::to_string(n) + "._mc")) ++n;
    return n;
}

void PopupPresent::makePopup() {
    auto reward = hub::firstLoginReward();
    if (!reward) return;
    reward_ = *reward;
    if (reward_.kind == "1")
        popupID_ = "211";
    else if (reward_.kind == "2")
        popupID_ = "311";
    else
        return;
    // An item the tables do not know has no name and no icon: nothing to show.
    if (!Item_info::getItemMc(reward_.itemId)) {
        platform::trace("PopupPresent: no item " + std::to_string(reward_.itemId));
        popupID_.clear();
        return;
    }
    const std::int32_t index = tamsel_.popupManage->createPopup(1, popupID_, tamsel_);
    if (index < 0) return;
    popup_ = tamsel_.popupManage->getPopup(index);
    if (!popup_) return;
    popup_->drawPopup();
    content_ = popup_->popup_mc;
    if (!content_) {
        tamsel_.popupManage->deletePopup(popupID_);
        popup_.reset();
        return;
    }
    if (popupID_ == "311")
        hub::setText(content_, "txt", std::string(Item_info::getItemName(reward_.itemId)) + " (0개)");
    if (auto ok = hub::clipAt(content_, "btn_ok")) {
        ButtonFace::arm(*ok);
        ok->addEventListener(ev::CLICK, this, &PopupPresent::removePopup);
    }
    content_->gotoAndPlay(1);
    drawItem_popup(0);
}

void PopupPresent::drawItem_popup(std::size_t i) {
    if (i == 0) itemMc_ar_.clear();
    // The art has a fixed number of slots; a larger count fills them all and then shows
    // the whole count in the text.
    const std::size_t slots = slotCount();
    const std::size_t count = static_cast<std::size_t>(reward_.itemNum);
    if (i >= count || i >= slots) {
        if (popupID_ == "311" && count > slots && i == slots && content_)
            hub::setText(content_, "txt",
                         std::string(Item_info::getItemName(reward_.itemId)) + " (" + std::to_string(count) + "개)");
        return;
    }
    auto slot = hub::clipAt(content_, "icon_" + std::to_string(i));
    auto holder = hub::clipAt(content_, "icon_" + std::to_string(i) + "._mc");
    auto icon = Item_info::getItemMc(reward_.itemId);
    if (slot && holder && icon) {
        holder->addChild(icon);
        // A little smaller than the slot, centred on (76, 90), whatever the icon's own origin.
        icon->setScaleX(ICON_SCALE);
        icon->setScaleY(ICON_SCALE);
        hub::centreOn(*icon, 76, 90);
        itemMc_ar_.push_back(icon);
        slot->gotoAndPlay(1);
    }
    if (Tamsel::isEffectSnd && snd_talk_) kit_.play(snd_talk_, 0, 1);
    if (popupID_ == "311")
        hub::setText(content_, "txt",
                     std::string(Item_info::getItemName(reward_.itemId)) + " (" + std::to_string(i + 1) + "개)");
    nextStep_ = i + 1;
    kit_.cancel(intervalId_);
    intervalId_ = kit_.after(STEP_MS, [this] { onStep(); });
}

void PopupPresent::onStep() {
    intervalId_.reset();
    drawItem_popup(nextStep_);
}

void PopupPresent::removeIcons() {
    for (auto& icon : itemMc_ar_) hub::detach(icon);
    itemMc_ar_.clear();
}

void PopupPresent::removePopup(Event&) {
    Tamsel::playTapSnd();
    if (auto ok = hub::clipAt(content_, "btn_ok")) {
        ok->removeEventListener(ev::CLICK, this, &PopupPresent::removePopup);
        ButtonFace::disarm(*ok);
    }
    kit_.cancel(intervalId_);
    // The reward has been seen: the next home page shows no popup.
    Tamsel::loginItem_ar.clear();
    removeIcons();
    if (popup_) tamsel_.popupManage->deletePopup(popupID_);
    popup_.reset();
    content_.reset();
}

void PopupPresent::end() {
    kit_.end();
    removeIcons();
    if (auto ok = hub::clipAt(content_, "btn_ok")) ok->removeEventListener(ev::CLICK, this, &PopupPresent::removePopup);
    if (popup_ && popup_->popup_mc && tamsel_.popupManage) tamsel_.popupManage->deletePopup(popupID_);
    popup_.reset();
    content_.reset();
}
