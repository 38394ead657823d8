#include "NoticeEvent.h"

#include "shell/Popup.h"
#include "shell/PopupManage.h"
#include "shell/Tamsel.h"
#include "shell/TamselEvent.h"
#include "platform/Runtime.h"

using platform::Event;

NoticeEvent::NoticeEvent(Tamsel& tamsel) : tamsel_(tamsel), kit_(tamsel) { drawPage(); }

// Dropped without end(): the kit, going with the page, stops listening to a popup still open
// (a restart closes it right after).
NoticeEvent::~NoticeEvent() = default;

void NoticeEvent::drawPage() {
    if (Tamsel::notice_ar.empty() || !tamsel_.popupManage) {
        kit_.go(Tamsel::MAIN_PAGE);
        return;
    }
    const Notice& notice = Tamsel::notice_ar.front();
    popup_seq = tamsel_.popupManage->createPopup(2, popupID, tamsel_, {}, notice.image, notice.link);
    if (popup_seq >= 0) popup_ = tamsel_.popupManage->getPopup(popup_seq);
    if (!popup_) {
        // Hidden by the popup flags: straight on to the home page.
        kit_.go(Tamsel::MAIN_PAGE);
        return;
    }
    popup_->drawPopup();
    popup_->makeButton("right", "top", "close2");
    kit_.listen(popup_, TamselEvent::POPUP_CLOSE, this, &NoticeEvent::removePage);
}

void NoticeEvent::removePage(Event&) {
    if (!popup_) return;
    kit_.unlisten(popup_, TamselEvent::POPUP_CLOSE, this, &NoticeEvent::removePage);
    tamsel_.popupManage->deletePopup(popupID);
    platform::releaseLater(popup_);
    kit_.go(Tamsel::MAIN_PAGE);
}
