#include "Popup.h"

#include <algorithm>
#include <cmath>

#include "ButtonFace.h"
#include "PopupManage.h"
#include "Tamsel.h"
#include "TamselEvent.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/AssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/FileSystem.h"
#include "platform/Runtime.h"

using platform::Event;
using platform::MovieClip;
namespace ev = platform::events;

namespace {
struct Placement {
    const char* symbol;  // null: an empty clip at (0, 0)
    enum Kind { Centred, At, CentredAs } kind;
    double x, y;  // At: the position; CentredAs: the size to centre as
    bool raiseBg;  // the background goes to y -83 (a page clip under the top bar)
};

// The content of each popup id and where it stands on the background.
Placement placementOf(const std::string& id) {
    if (id == "10") return {nullptr, Placement::At, 0, 0, false};
    if (id == "211") return {"$m_popup_present_m", Placement::Centred, 0, 0, false};
    if (id == "311") return {"$m_popup_attend_m", Placement::Centred, 0, 0, false};
    if (id == "430") return {"$v_selFriend", Placement::At, 22, 50, false};
    if (id == "1000") return {"$m_popup_end_m", Placement::Centred, 0, 0, false};
    if (id == "1100") return {"$m_popup_guide_m", Placement::Centred, 0, 0, false};
    if (id == "1200") return {"$m_popup_snack_m", Placement::Centred, 0, 0, false};
    if (id == "1210") return {"$m_popup_item_m", Placement::Centred, 0, 0, false};
    if (id == "1300") return {"$m_popup_friendItemGet", Placement::Centred, 0, 0, false};
    if (id == "1310") return {"$m_popup_friendItemGet2", Placement::Centred, 0, 0, false};
    if (id == "1500") return {"$m_popup_useGenieItem", Placement::Centred, 0, 0, true};
    if (id == "1510") return {"$m_popup_useGenieItem2", Placement::CentredAs, 953, 807, true};
    platform::trace("Popup: no content is known for popup id " + id);
    return {nullptr, Placement::At, 0, 0, false};
}

// Between 0 and 20 from the edges, or less on a small background.
double margin(double bgSide, double btnSide) {
    const double m = std::trunc((bgSide / 2 - btnSide) / 2);
    return std::clamp(m, 0.0, 20.0);
}

void takeOff(const std::shared_ptr<platform::DisplayObjectContainer>& parent, const std::shared_ptr<MovieClip>& clip) {
    if (parent && clip && clip->parent() == parent.get()) parent->removeChild(clip.get());
}
}  // namespace

Popup::Popup(PopupManage& popupManage, platform::DisplayObjectContainer& parent, std::uint32_t kind,
             std::string popupID, std::vector<std::string> buttonLink_ar, std::string imageName, std::string imageLink)
    : popupManage_(&popupManage), kind_(kind), popupID_(std::move(popupID)), buttonLink_ar_(std::move(buttonLink_ar)),
      imageName_(std::move(imageName)), imageLink_(std::move(imageLink)) {
    if (auto self = parent.weak_from_this().lock())
        parent_mc_ = std::static_pointer_cast<platform::DisplayObjectContainer>(self);
    else
        platform::trace("Popup: the parent is not owned by a shared pointer; popup " + popupID_ + " cannot be shown");
    if (!imageName_.empty()) chkImage();
}

Popup::~Popup() {
    // Buttons may outlive this object on a parent that is still around: they must not call it.
    for (auto& b : buttonMc_ar_) {
        b->removeEventListener(ev::CLICK, this, &Popup::buttonClick);
        ButtonFace::disarm(*b);
    }
    dropFileManage();
}

void Popup::drawPopup() {
    if (drawn_ || removed_) return;
    auto parent = parent_mc_.lock();
    if (!parent) return;
    drawn_ = true;
    auto& assets = platform::Runtime::current().assets();
    const Placement place = placementOf(popupID_);

    // 1. The background at the parent's origin.
    popupBg_mc_ = assets.makeClip(popupID_ == "10" ? "popupFullBg_m" : "popupBg_m");
    popupBg_mc_->setName("popupBg_mc");
    popupBg_mc_->setX(0);
    popupBg_mc_->setY(0);
    const double bgW = popupBg_mc_->width(), bgH = popupBg_mc_->height();

    // 2. The content clip of the id, placed on the background.
    popup_mc = place.symbol ? assets.makeClip(place.symbol) : platform::make<MovieClip>();
    popup_mc->setName("popup_mc");
    switch (place.kind) {
        case Placement::At:
            popup_mc->setX(place.x);
            popup_mc->setY(place.y);
            break;
        case Placement::CentredAs:
            popup_mc->setX((bgW - place.x) / 2);
            popup_mc->setY((bgH - place.y) / 2);
            break;
        case Placement::Centred:
            popup_mc->setX((bgW - popup_mc->width()) / 2);
            popup_mc->setY((bgH - popup_mc->height()) / 2);
            break;
    }
    if (place.raiseBg) popupBg_mc_->setY(-83);

    // 3. Background, content, then the layer for the popup's own buttons.
    popupLayer_mc_ = platform::make<MovieClip>();
    popupLayer_mc_->setName("popupLayer_mc");
    parent->addChild(popupBg_mc_);
    parent->addChild(popup_mc);
    parent->addChild(popupLayer_mc_);

    // A picture that was ready before the popup was drawn.
    if (image_) placeImage(image_);
}

void Popup::makeButton(const std::string& align, const std::string& valign, const std::string& kind) {
    if (removed_) return;
    auto btn = platform::Runtime::current().assets().makeClip(kind == "close2" ? "btn_close2_m" : "btn_close_m");
    btn->setName("popupBtn_" + std::to_string(buttonMc_ar_.size()));
    buttonMc_ar_.push_back(btn);

    const double bgW = popupBg_mc_ ? popupBg_mc_->width() : double(Tamsel::STAGEWIDTH);
    const double bgH = popupBg_mc_ ? popupBg_mc_->height() : double(Tamsel::STAGEHEIGHT);
    const double w = btn->width(), h = btn->height();
    const double mx = margin(bgW, w), my = margin(bgH, h);
    if (align == "left")
        btn->setX(mx);
    else if (align == "center")
        btn->setX((bgW - w) / 2);
    else
        btn->setX(bgW - w - mx);
    if (valign == "top")
        btn->setY(my);
    else if (valign == "middle")
        btn->setY((bgH - h) / 2);
    else
        btn->setY(bgH - h - my);

    if (!popupLayer_mc_) {
        popupLayer_mc_ = platform::make<MovieClip>();
        popupLayer_mc_->setName("popupLayer_mc");
    }
    popupLayer_mc_->addChild(btn);
    ButtonFace::arm(*btn);
    btn->addEventListener(ev::CLICK, this, &Popup::buttonClick);
}

void Popup::buttonClick(Event& e) {
    auto* target = e.currentTarget();
    target->removeEventListener(ev::CLICK, this, &Popup::buttonClick);
    if (auto* mc = dynamic_cast<MovieClip*>(target)) ButtonFace::disarm(*mc);
    // The owner usually deletes this popup while it is being told.
    auto keep = shared_from_this();
    dispatchEvent(TamselEvent(TamselEvent::POPUP_CLOSE));
}

void Popup::removePopup() {
    if (removed_) return;
    removed_ = true;
    auto parent = parent_mc_.lock();
    takeOff(parent, popupBg_mc_);
    takeOff(parent, popup_mc);
    takeOff(parent, popupLayer_mc_);
    for (auto& b : buttonMc_ar_) {
        b->removeEventListener(ev::CLICK, this, &Popup::buttonClick);
        ButtonFace::disarm(*b);
    }
    // The clips may be in the middle of a press; they go once it has unwound.
    auto& rt = platform::Runtime::current();
    if (popupBg_mc_) rt.release(std::move(popupBg_mc_));
    if (popup_mc) rt.release(std::move(popup_mc));
    if (popupLayer_mc_) rt.release(std::move(popupLayer_mc_));
    buttonMc_ar_.clear();
    image_.reset();
    dropFileManage();
    parent_mc_.reset();
}

// ---- The picture ----

void Popup::chkImage() {
    // The name comes from the server: only a plain file name of the popup folder is used.
    if (!platform::isBareFileName(imageName_)) {
        platform::trace("Popup: picture name refused for popup " + popupID_);
        return;
    }
    fileManage_ = std::make_shared<FileManage>();
    fileManage_->addEventListener(FileManageEvent::GET_END, this, &Popup::chkImageEnd);
    // Answers within the call when the picture is already stored.
    fileManage_->loadFile(IMAGE_FOLDER, imageName_, Tamsel::POPUP_IMAGE_DOWN_URL);
}

void Popup::chkImageEnd(Event&) {
    dropFileManage();
    if (removed_) return;
    showImage();
}

void Popup::showImage() {
    // Decoded on the next tick, like every other completion; the popup may be gone by then.
    std::weak_ptr<int> alive = alive_;
    platform::Runtime::current().post([this, alive] {
        if (alive.expired() || removed_) return;
        const std::string path = FileManage::filePath(IMAGE_FOLDER, imageName_);
        std::optional<std::string> bytes;
        if (!path.empty()) bytes = platform::Runtime::current().files().read(path);
        auto data = bytes ? platform::BitmapData::decode(*bytes) : nullptr;
        if (!data) {
            // A stored file that is no picture, or one too large to show, would fail (or worse)
            // on every later start: it goes, and is fetched again the next time.
            const bool removed = bytes && platform::Runtime::current().files().remove(path);
            platform::trace("Popup: the picture of popup " + popupID_ + " could not be decoded" +
                            (removed ? "; the stored file was deleted" : ""));
            return;
        }
        placeImage(platform::make<platform::Bitmap>(data, true));
    });
}

void Popup::placeImage(std::shared_ptr<platform::Bitmap> bmp) {
    image_ = std::move(bmp);
    image_->setName("image");
    if (!popup_mc || !popupBg_mc_) return;  // placed when the popup is drawn
    image_->setX((popupBg_mc_->width() - image_->width()) / 2);
    image_->setY((popupBg_mc_->height() - image_->height()) / 2);
    popup_mc->addChild(image_);
}

void Popup::dropFileManage() {
    if (!fileManage_) return;
    fileManage_->removeEventListener(FileManageEvent::GET_END, this, &Popup::chkImageEnd);
    fileManage_->end();
    // It may be the one whose notification is being handled.
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(fileManage_));
    fileManage_.reset();
}
