#pragma once
// The valley's gift boxes after a cleared unit of today's list: the shared gift popup (the end
// request first, under the overlay, the boxes closed until it is applied) with the valley's
// art, reward lists and draws.
#include <memory>

#include "miniGame/GiftPopup.h"

namespace platform {
class MovieClip;
}

namespace kingOfvalley {

class GamePage;
class Valley;

class PopupGift {
public:
    PopupGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc);
    void drawPopup() { popup_.drawPopup(); }
    void end() { popup_.end(); }
    miniGame::GiftBoxes& boxes() { return popup_.boxes(); }

private:
    miniGame::GiftPopup popup_;
};

}  // namespace kingOfvalley
