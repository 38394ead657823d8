#pragma once
// The gift popup of a typing game run (the valley and the beanstalk share it): the end request
// is sent first, under the loading overlay, while the boxes are drawn (and, where the game has
// one, their intro plays); the boxes take taps only once the reply has been applied. A failed
// end takes the overlay away and leaves the boxes closed; the end's own box offers the same
// request again. Ending the popup ends the request, the boxes and an overlay it left up.
#include <functional>
#include <memory>

#include "miniGame/GiftBoxes.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
}
class Tamsel;

namespace miniGame {

class GameEnd;

class GiftPopup : public platform::Lifetime {
public:
    // `postEnd` makes the run's end exchange (kept on the root, where the result page reads
    // it) without sending it.
    GiftPopup(Tamsel& tamsel, GiftGame game, std::function<std::shared_ptr<GameEnd>()> postEnd);
    ~GiftPopup();
    GiftPopup(const GiftPopup&) = delete;
    GiftPopup& operator=(const GiftPopup&) = delete;

    void drawPopup();
    // Starts the boxes' intro.
    void showPopup() { boxes_.showPopup(); }
    void end();

    GiftBoxes& boxes() { return boxes_; }

private:
    void onEndPage(platform::Event& e);
    void onEndFailed(platform::Event& e);

    Tamsel& tamsel_;
    PageKit kit_;
    GiftBoxes boxes_;
    std::function<std::shared_ptr<GameEnd>()> postEnd_;
    std::shared_ptr<GameEnd> endData_;
};

}  // namespace miniGame
