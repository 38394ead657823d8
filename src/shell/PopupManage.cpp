/*
 * Keeps the open popups in one list, in creation order, and shares ownership of each with whoever
 * fetched it. An owner calls createPopup, fetches the object by the returned index and draws it,
 * then closes it by id. Removal takes a popup out of the list first, then off its parent, and
 * hands the last reference held here to the runtime.
 */
#include "PopupManage.h"

#include "Popup.h"
#include "Tamsel.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/Runtime.h"

PopupManage::PopupManage(Tamsel&) : fileManage_(std::make_shared<FileManage>()) {}

PopupManage::~PopupManage() {
    // The document is going away with its children: nothing is taken off anything.
    popup_ar_.clear();
}

std::int32_t PopupManage::createPopup(std::uint32_t kind, const std::string& popupID,
                                      platform::DisplayObjectContainer& parent, std::vector<std::string> buttonLink_ar,
                                      const std::string& imageName, const std::string& imageLink) {
    // Only an explicit "1" shows the popup (a missing entry reads as "1").
    if (fileManage_->getPopupStatus(popupID) != "1") return -1;
    auto popup = std::make_shared<Popup>(*this, parent, kind, popupID, std::move(buttonLink_ar), imageName, imageLink);
    popup_ar_.push_back(std::move(popup));
    return static_cast<std::int32_t>(popup_ar_.size() - 1);
}

// Accepts the -1 of a refused createPopup and gives null. With two popups open, deleting the first
// moves the second from index 1 to 0, and getPopup(1) is then null.
std::shared_ptr<Popup> PopupManage::getPopup(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= popup_ar_.size()) return nullptr;
    return popup_ar_[static_cast<std::size_t>(index)];
}

void PopupManage::deletePopup(const std::string& popupID) {
    for (auto it = popup_ar_.begin(); it != popup_ar_.end(); ++it) {
        if ((*it)->getPopupID() != popupID) continue;
        auto popup = std::move(*it);
        popup_ar_.erase(it);
        popup->removePopup();
        // Often called from the popup's own close notification.
        platform::Runtime::current().release(std::move(popup));
        return;
    }
}

void PopupManage::allClosePopup() {
    // The list is emptied before the first removal, so it never shows a half-removed popup.
    auto open = std::move(popup_ar_);
    popup_ar_.clear();
    for (auto& popup : open) {
        popup->removePopup();
        platform::Runtime::current().release(std::move(popup));
    }
}
