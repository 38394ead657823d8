/*
 * Sets up the shared gift popup for the valley by handing it the run's reward lists, a random draw
 * that goes through the game page, and a step onward that dispatches the valley's next-page event.
 */
#include "kingOfvalley/PopupGift.h"

#include "com/tavrin/LoadingEvent.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/Valley.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace kingOfvalley {

namespace {
// The two callbacks hold references to the game page and the valley, so both must outlive their
// use by the popup.
miniGame::GiftGame valleyGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc) {
    miniGame::GiftGame game;
    game.parent = std::move(p_mc);
    game.mode = Tamsel::startRubyCoinIdx;
    game.successKind = valley.successRewardKind_ar;
    game.successNum = valley.successRewardNum_ar;
    game.randRange = [&gamePage](std::int32_t lo, std::int32_t hi) { return gamePage.randRange(lo, hi); };
    game.moveOn = [&valley] { valley.dispatchEvent(LoadingEvent(LoadingEvent::VALLEY_NEXT_PAGE)); };
    return game;
}
}  // namespace

PopupGift::PopupGift(GamePage& gamePage, Valley& valley, std::shared_ptr<platform::MovieClip> p_mc)
    : popup_(valley.tamsel, valleyGift(gamePage, valley, std::move(p_mc)), [&valley] {
          // The end exchange is made when the popup calls this function, and is kept in the valley
          // so that Valley::endExchange() can end it.
          valley.enddata = std::make_shared<EndData>(valley);
          return std::static_pointer_cast<miniGame::GameEnd>(valley.enddata);
      }) {}

}  // namespace kingOfvalley
