#pragma once
// The valley's gift boxes after a cleared unit of today's list: the end request first, under
// the overlay, then the shared boxes with the valley's art, reward lists and draws. The boxes
// stay closed until the reply is applied; a failed end takes the overlay away and its box
// offers the same request again.
#include <memory>

#include "miniGame/GiftBoxes.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform

namespace kingOfvalley {

class GamePage;
class Valley;

class PopupGift : public platform::Lifetime {
public:
    PopupGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc);
    ~PopupGift();
    void drawPopup();
    void end();
    miniGame::GiftBoxes& boxes() { return boxes_; }

private:
    void onEndPage(platform::Event& e);
    void onEndFailed(platform::Event& e);

    Valley& valley_;
    PageKit kit_;
    miniGame::GiftBoxes boxes_;
};

}  // namespace kingOfvalley
