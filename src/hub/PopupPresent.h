#pragma once
// The login reward popup: a present ("211") or an attendance reward ("311") for the first
// login reward, its item's icon appearing once per piece, one every 500 ms, each with a
// little sound. It only shows: the items themselves came with the login reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LoginReward.h"
#include "platform/EventDispatcher.h"
#include "platform/MovieClip.h"
#include "shell/PageKit.h"

namespace platform {
class Timer;
class Sound;
}  // namespace platform
class Tamsel;
class Popup;

class PopupPresent : public platform::EventDispatcher {
public:
    static constexpr std::int64_t STEP_MS = 500;
    static constexpr double ICON_SCALE = 0.85;

    // Shows the popup for the first reward at once (nothing for another kind, an unknown item
    // or a hidden popup id).
    explicit PopupPresent(Tamsel& tamsel);
    ~PopupPresent() override;

    // Closes the popup if it is still open and stops the icon steps; the reward list is kept,
    // so the popup comes back with the next home page.
    void end();

    const std::string& popupID() const { return popupID_; }
    bool isOpen() const { return popup_ != nullptr; }
    // Icons shown so far.
    std::size_t shownIcons() const { return itemMc_ar_.size(); }

private:
    void makePopup();
    void drawItem_popup(std::size_t i);
    void onStep();
    void removePopup(platform::Event& e);
    void removeIcons();
    // The slots the content clip offers (icon_0, icon_1, ...).
    std::size_t slotCount() const;

    Tamsel& tamsel_;
    // Its step timer and talk sounds.
    PageKit kit_;
    hub::LoginReward reward_;
    std::string popupID_;
    std::shared_ptr<Popup> popup_;
    std::shared_ptr<platform::MovieClip> content_;
    std::vector<std::shared_ptr<platform::MovieClip>> itemMc_ar_;
    std::shared_ptr<platform::Timer> intervalId_;
    std::shared_ptr<platform::Sound> snd_talk_;
    std::size_t nextStep_ = 0;
};
