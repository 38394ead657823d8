#pragma once
// The beanstalk's gift boxes after a cleared unit of today's list: the shared gift popup (the
// end request first, under the overlay, the boxes closed until it is applied) with the
// beanstalk's art in the run's container, an intro of clouds over the game whose last frame
// hides the genie and the stalk, and the three reward sounds through the game page's player.
#include <memory>

#include "beanStalkPac/GamePage.h"
#include "miniGame/GiftPopup.h"

namespace beanStalkPac {

class PopupGift : public GiftHandOff {
public:
    PopupGift(GamePage& gamePage, BeanStalk& beanStalk);
    void drawPopup() override { popup_.drawPopup(); }
    void showPopup() override { popup_.showPopup(); }
    void end() override { popup_.end(); }
    miniGame::GiftBoxes& boxes() { return popup_.boxes(); }

private:
    miniGame::GiftPopup popup_;
};

}  // namespace beanStalkPac
