#pragma once
// The popup registry of the document: makes popup windows by id when the popup flags allow
// them, keeps the open ones in the order they were made, and removes them by id.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"

class Tamsel;
class Popup;
class FileManage;

class PopupManage {
public:
    explicit PopupManage(Tamsel& tamsel);
    ~PopupManage();
    PopupManage(const PopupManage&) = delete;
    PopupManage& operator=(const PopupManage&) = delete;

    // A new popup for `popupID` on `parent`, appended to the list, when the popup flags give
    // the id exactly "1"; its index, or -1 when the flags hide it. It is not drawn yet.
    std::int32_t createPopup(std::uint32_t kind, const std::string& popupID, platform::DisplayObjectContainer& parent,
                             std::vector<std::string> buttonLink_ar = {}, const std::string& imageName = "",
                             const std::string& imageLink = "");
    // The popup at `index` (null outside the list). Indices shift down when an earlier popup
    // is removed: owners keep the object, not the index.
    std::shared_ptr<Popup> getPopup(std::int32_t index) const;
    // Removes the first open popup with this id; nothing when none is open.
    void deletePopup(const std::string& popupID);
    // Removes every open popup, first to last, without telling their owners.
    void allClosePopup();

    const std::vector<std::shared_ptr<Popup>>& popup_ar() const { return popup_ar_; }

private:
    std::vector<std::shared_ptr<Popup>> popup_ar_;
    std::shared_ptr<FileManage> fileManage_;
};
