#include "NoticeEvent.h"

#include "AccountUi.h"
#include "shell/Popup.h"
#include "shell/PopupManage.h"

using platform::Event;
namespace ui = account_ui;

NoticeEvent::NoticeEvent(Tamsel& tamsel) : tamsel_(tamsel) { drawPage(); }

NoticeEvent::~NoticeEvent() {
    // Dropped without end(): a popup still open (a restart closes it right after) must not
    // call back into this object.
    if (popup_) popup_->removeEventListener(TamselEvent::POPUP_CLOSE, this, &NoticeEvent::removePage);
}

void NoticeEvent::drawPage() {
    if (Tamsel::notice_ar.empty() || !tamsel_.popupManage) {
        ui::goPage(tamsel_, Tamsel::MAIN_PAGE);
        return;
    }
    const Notice& notice = Tamsel::notice_ar.front();
    popup_seq = tamsel_.popupManage->createPopup(2, popupID, tamsel_, {}, notice.image, notice.link);
    if (popup_seq >= 0) popup_ = tamsel_.popupManage->getPopup(popup_seq);
    if (!popup_) {
        // Hidden by the popup flags: straight on to the home page.
        ui::goPage(tamsel_, Tamsel::MAIN_PAGE);
        return;
    }
    popup_->drawPopup();
    popup_->makeButton("right", "top", "close2");
    popup_->addEventListener(TamselEvent::POPUP_CLOSE, this, &NoticeEvent::removePage);
}

void NoticeEvent::removePage(Event&) {
    if (!popup_) return;
    popup_->removeEventListener(TamselEvent::POPUP_CLOSE, this, &NoticeEvent::removePage);
    tamsel_.popupManage->deletePopup(popupID);
    ui::drop(popup_);
    ui::goPage(tamsel_, Tamsel::MAIN_PAGE);
}
