#pragma once
// One open popup window: its background, the content clip of its id (which the owner fills
// and arms), a layer for its own close buttons, and an optional picture fetched into the
// storage folder "./popup/" and shown centred on the background. Made only by
// PopupManage::createPopup; sends "POPUP_CLOSE" when one of its own close buttons is pressed
// (it never removes itself). The parent is held weakly: a popup on a page clip must not
// reach into that clip once the page has dropped it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

namespace platform {
class Bitmap;
}
class PopupManage;
class FileManage;

class Popup : public platform::EventDispatcher {
public:
    // Where popup pictures are stored.
    static constexpr const char* IMAGE_FOLDER = "./popup/";

    Popup(PopupManage& popupManage, platform::DisplayObjectContainer& parent, std::uint32_t kind, std::string popupID,
          std::vector<std::string> buttonLink_ar = {}, std::string imageName = "", std::string imageLink = "");
    ~Popup() override;

    // Puts the background, the content clip and the button layer on the parent.
    void drawPopup();
    // Adds a close button ("close": btn_close_m, "close2": btn_close2_m) aligned to the
    // background ("left" / "center" / right, "top" / "middle" / bottom).
    void makeButton(const std::string& align, const std::string& valign, const std::string& kind);
    const std::string& getPopupID() const { return popupID_; }
    // Takes the background, content and button layer off the parent and drops them.
    void removePopup();

    // The content clip, for the owner to fill and arm (null before drawPopup and after
    // removePopup).
    std::shared_ptr<platform::MovieClip> popup_mc;

    std::uint32_t kind() const { return kind_; }
    const std::string& imageName() const { return imageName_; }
    const std::string& imageLink() const { return imageLink_; }
    const std::vector<std::string>& buttonLink_ar() const { return buttonLink_ar_; }
    const std::shared_ptr<platform::MovieClip>& popupBg_mc() const { return popupBg_mc_; }
    const std::shared_ptr<platform::MovieClip>& popupLayer_mc() const { return popupLayer_mc_; }
    const std::vector<std::shared_ptr<platform::MovieClip>>& buttonMc_ar() const { return buttonMc_ar_; }
    // The picture once it is shown (null before, and when there is none).
    const std::shared_ptr<platform::Bitmap>& image() const { return image_; }
    bool isDrawn() const { return drawn_; }
    bool isRemoved() const { return removed_; }

private:
    void chkImage();
    void chkImageEnd(platform::Event& e);
    void showImage();
    void placeImage(std::shared_ptr<platform::Bitmap> bmp);
    void buttonClick(platform::Event& e);
    void dropFileManage();

    PopupManage* popupManage_;
    std::weak_ptr<platform::DisplayObjectContainer> parent_mc_;
    std::uint32_t kind_;
    std::string popupID_;
    std::vector<std::string> buttonLink_ar_;
    std::string imageName_;
    std::string imageLink_;
    std::shared_ptr<platform::MovieClip> popupBg_mc_;
    std::shared_ptr<platform::MovieClip> popupLayer_mc_;
    std::vector<std::shared_ptr<platform::MovieClip>> buttonMc_ar_;
    std::shared_ptr<FileManage> fileManage_;
    std::shared_ptr<platform::Bitmap> image_;
    // Lives as long as this popup; late picture work holds it weakly and gives up once it is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool drawn_ = false;
    bool removed_ = false;
};
