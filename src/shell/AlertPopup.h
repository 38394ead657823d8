#pragma once
// The app's modal message box: a text and one of three button sets over the dim background.
//   kind 1: a close button; the box closes itself and tells nobody.
//   kind 2: an OK button sending "btn_ok"; the owner ends the box.
//   kind 3: yes and no buttons sending "btn_yes" and "btn_no"; the owner ends the box.
// Boxes are made by makeText and shown at once; the class-level list owns every open box
// until its end(). The box holds its parent weakly: a page may be discarded while a box it
// showed is still open, and such a box must never reach into the gone parent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayObjectContainer.h"
#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

namespace platform {
class TextField;
}

class AlertPopup : public platform::EventDispatcher {
public:
    // Shows `text` in a box of `kind` (1, 2 or 3) centred on the stage, over a dim background
    // placed at the parent's origin. The parent must be owned by a shared pointer (every
    // display object is).
    static std::shared_ptr<AlertPopup> makeText(platform::DisplayObjectContainer& parent, const std::string& text,
                                                std::uint32_t kind);

    // The open boxes in the order they were made (the class-level list).
    static const std::vector<std::shared_ptr<AlertPopup>>& alertPopup_ar();
    // Forgets every box without touching any parent (a new document, a test).
    static void resetClassState();

    AlertPopup(platform::DisplayObjectContainer& parent, std::string text, std::uint32_t kind);
    ~AlertPopup() override;

    // Move the box and its background together (owners whose clip is displaced from the
    // stage origin move them back by the displacement).
    void moveX(std::int32_t dx);
    void moveY(std::int32_t dy);

    // Takes the box off its parent and out of the list; a second call does nothing.
    void end();

    // The box's position in the class-level list.
    std::uint32_t alertPopup_seq = 0;

    std::uint32_t kind() const { return kind_; }
    const std::string& str() const { return str_; }
    bool isOpen() const { return open_; }
    const std::shared_ptr<platform::MovieClip>& popupBg_mc() const { return popupBg_mc_; }
    const std::shared_ptr<platform::MovieClip>& alertPopup_mc() const { return alertPopup_mc_; }

private:
    void drawAlertPopup(platform::DisplayObjectContainer& parent);
    // Shortens the message so that its field is `excess` pixels lower.
    static void cutMessage(platform::TextField& txt, double excess);
    // The box keeps this far from the top and the bottom of the stage.
    static constexpr double kStageMargin = 40;
    // The message keeps this far from the top and the bottom of the box's white panel.
    static constexpr double kPanelMargin = 8;
    void arm(const char* button, void (AlertPopup::*handler)(platform::Event&));
    void disarm(const char* button, void (AlertPopup::*handler)(platform::Event&));
    void btnCloseHandler(platform::Event& e);
    void btnOkHandler(platform::Event& e);
    void btnYesHandler(platform::Event& e);
    void btnNoHandler(platform::Event& e);
    void send(const char* type);

    std::weak_ptr<platform::DisplayObjectContainer> parent_mc_;
    std::shared_ptr<platform::MovieClip> popupBg_mc_;
    std::shared_ptr<platform::MovieClip> alertPopup_mc_;
    std::string str_;
    std::uint32_t kind_ = 1;
    bool open_ = false;
};
