#include "PopupEnd.h"

#include "ButtonFace.h"
#include "Popup.h"
#include "PopupManage.h"
#include "Tamsel.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

using platform::Event;
using platform::events::CLICK;

PopupEnd::PopupEnd(Tamsel& tamsel) : tamsel_(tamsel) {
    // 1. Which question: quit on the top-level pages, home during a run.
    isEnd_ = !Tamsel::isRunPage(Tamsel::cur_page);
    // 2. The registry may refuse the id (popup flags): then nothing shows.
    popup_seq_ = tamsel_.popupManage->createPopup(1, popupID, tamsel_);
    if (popup_seq_ < 0) return;
    popup_ = tamsel_.popupManage->getPopup(popup_seq_);
    if (!popup_) return;
    // 3. Draw and arm.
    popup_->drawPopup();
    auto& content = *popup_->popup_mc;
    if (auto b = content.getChildByName("btn_yes")) b->addEventListener(CLICK, this, &PopupEnd::onYes);
    if (auto b = content.getChildByName("btn_no")) b->addEventListener(CLICK, this, &PopupEnd::onNo);
    if (auto b = content.getChildByName("btn_close")) b->addEventListener(CLICK, this, &PopupEnd::onNo);
    // The pressed face while a finger is on a button, as on every other box.
    for (const char* name : {"btn_yes", "btn_no", "btn_close"})
        if (auto b = content.find<platform::MovieClip>(name)) ButtonFace::arm(*b);
    // 4. The question.
    if (auto txt = content.find<platform::TextField>("txt"))
        txt->setText(isEnd_ ? "종료할건가요?" : "메인으로 이동할까요?");
    // 5. The leading genie, when there is one (none before the first login).
    if (Tamsel::genie_info) genie_ = Tamsel::genie_info->getBossGenie();
    if (genie_) {
        genie_mc_ = genie_->getGenieMc();
        if (genie_mc_) {
            genie_mc_->gotoAndStop(genie_->charID % 2 == 1 ? 4 : 5);
            genie_mc_->setScaleX(0.9);
            genie_mc_->setScaleY(0.9);
            genie_mc_->setMouseEnabled(false);
            genie_mc_->setMouseChildren(false);
            content.addChild(genie_mc_);
            // (502, 1146) is where the genie stands: the middle of its feet, on the question's
            // soft spot above the buttons (a picture placed by its corner would hide "no").
            const auto b = genie_mc_->getBounds(&content);
            genie_mc_->setX(genie_mc_->x() + GENIE_FEET_X - (b.x + b.width / 2));
            genie_mc_->setY(genie_mc_->y() + GENIE_FEET_Y - (b.y + b.height));
        }
    }
}

PopupEnd::~PopupEnd() { disarm(); }

void PopupEnd::disarm() {
    if (!popup_ || !popup_->popup_mc) return;
    auto& content = *popup_->popup_mc;
    if (auto b = content.getChildByName("btn_yes")) b->removeEventListener(CLICK, this, &PopupEnd::onYes);
    if (auto b = content.getChildByName("btn_no")) b->removeEventListener(CLICK, this, &PopupEnd::onNo);
    if (auto b = content.getChildByName("btn_close")) b->removeEventListener(CLICK, this, &PopupEnd::onNo);
    for (const char* name : {"btn_yes", "btn_no", "btn_close"})
        if (auto b = content.find<platform::MovieClip>(name)) ButtonFace::disarm(*b);
}

void PopupEnd::close() {
    if (!popup_) return;
    disarm();
    if (genie_mc_ && genie_mc_->parent()) genie_mc_->parent()->removeChild(genie_mc_.get());
    genie_mc_.reset();
    tamsel_.popupManage->deletePopup(popupID);
    platform::Runtime::current().release(std::move(popup_));
    popup_.reset();
}

void PopupEnd::end() { close(); }

void PopupEnd::onYes(Event& e) {
    e.currentTarget()->removeEventListener(CLICK, this, &PopupEnd::onYes);
    // Kept alive until this press has unwound: the page change below may drop this object.
    auto keep = weak_from_this().lock();
    if (isEnd_) {
        tamsel_.endApp();
    } else {
        tamsel_.changePage(Tamsel::MAIN_PAGE);
        end();
    }
    Tamsel::playTapSnd();
    if (keep) platform::Runtime::current().release(std::move(keep));
}

void PopupEnd::onNo(Event& e) {
    Tamsel::playTapSnd();
    e.currentTarget()->removeEventListener(CLICK, this, &PopupEnd::onNo);
    close();
}
