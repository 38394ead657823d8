/*
 * Opens popup "1100" through the popup registry, turns its content clip to the frame held in kind_
 * and arms the close button and the tabs. A tab press changes kind_, then redraws the tab faces
 * and turns the content to match. The close button and the owner both finish in end(), while the
 * destructor only takes the listeners off.
 */
#include "PopupGuide.h"

#include "ButtonFace.h"
#include "Popup.h"
#include "PopupManage.h"
#include "Tamsel.h"
#include "platform/Runtime.h"

using platform::Event;
namespace ev = platform::events;

namespace {
// The tabs and the guide page (content frame) each one shows.
struct Tab {
    const char* name;
    std::uint32_t page;
};
// The number in a name is not its frame: btn_sel_2 shows frame 3, and no tab leads to frame 2.
constexpr Tab kTabs[] = {{"btn_sel_0", 1}, {"btn_sel_2", 3}, {"btn_sel_3", 4}};
}  // namespace

PopupGuide::PopupGuide(Tamsel& tamsel, std::uint32_t kind) : tamsel_(tamsel), kind_(kind) { makePopup(); }

PopupGuide::~PopupGuide() { disarm(); }

std::shared_ptr<platform::MovieClip> PopupGuide::child(const char* name) const {
    // The content clip is null once the popup has been removed, even by the registry itself, so
    // callers must accept null.
    if (!popup_ || !popup_->popup_mc) return nullptr;
    return std::dynamic_pointer_cast<platform::MovieClip>(popup_->popup_mc->getChildByName(name));
}

void PopupGuide::makePopup() {
    const std::int32_t index = tamsel_.popupManage->createPopup(1, popupID, tamsel_);
    if (index < 0) return;  // hidden by the popup flags: the guide stays idle
    popup_ = tamsel_.popupManage->getPopup(index);
    if (!popup_) return;
    popup_->drawPopup();
    if (!popup_->popup_mc) {
        popup_.reset();
        return;
    }
    popup_->popup_mc->gotoAndStop(static_cast<int>(kind_));
    if (auto close = child("btn_close")) {
        ButtonFace::arm(*close);
        close->addEventListener(ev::CLICK, this, &PopupGuide::removePopup);
    }
    for (const auto& tab : kTabs)
        if (auto b = child(tab.name)) b->addEventListener(ev::CLICK, this, &PopupGuide::btn_sel);
    drawBtnSel();
}

void PopupGuide::drawBtnSel() {
    for (const auto& tab : kTabs)
        if (auto b = child(tab.name)) b->gotoAndStop(tab.page == kind_ ? 2 : 1);
}

void PopupGuide::btn_sel(Event& e) {
    Tamsel::playChoiceSnd();
    for (const auto& tab : kTabs) {
        auto b = child(tab.name);
        if (b && b.get() == e.currentTarget()) kind_ = tab.page;
    }
    drawBtnSel();
    if (popup_ && popup_->popup_mc) popup_->popup_mc->gotoAndStop(static_cast<int>(kind_));
}

void PopupGuide::disarm() {
    if (auto close = child("btn_close")) {
        close->removeEventListener(ev::CLICK, this, &PopupGuide::removePopup);
        ButtonFace::disarm(*close);
    }
    for (const auto& tab : kTabs)
        if (auto b = child(tab.name)) b->removeEventListener(ev::CLICK, this, &PopupGuide::btn_sel);
}

void PopupGuide::removePopup(Event&) {
    Tamsel::playTapSnd();
    end();
}

void PopupGuide::end() {
    if (!popup_) return;
    // Must come before deletePopup, which empties popup_mc: child() would then find no button to
    // take the listeners off.
    disarm();
    tamsel_.popupManage->deletePopup(popupID);
    popup_.reset();
}
