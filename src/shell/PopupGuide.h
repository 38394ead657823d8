#pragma once
// The help guide (popup "1100"): one window with three guide pages, switched by three tabs,
// opened on the page the opener asks for (1 coins, 3 snacks, 4 friends). Its owner keeps the
// object and calls end() when it goes away itself.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"

class Tamsel;
class Popup;

class PopupGuide : public platform::EventDispatcher {
public:
    static constexpr const char* popupID = "1100";

    // Opens the guide at once on page `kind` (1, 3 or 4); shows nothing when the popup flags
    // hide "1100".
    PopupGuide(Tamsel& tamsel, std::uint32_t kind);
    ~PopupGuide() override;

    // Closes the guide if it is still open; otherwise does nothing.
    void end();

    std::uint32_t kind() const { return kind_; }
    bool isOpen() const { return popup_ != nullptr; }
    const std::shared_ptr<Popup>& popup() const { return popup_; }

private:
    void makePopup();
    void drawBtnSel();
    void btn_sel(platform::Event& e);
    void removePopup(platform::Event& e);
    void disarm();
    std::shared_ptr<platform::MovieClip> child(const char* name) const;

    Tamsel& tamsel_;
    std::shared_ptr<Popup> popup_;
    std::uint32_t kind_;
};
