/*
 * Fills a description of the gift game with the beanstalk's symbols, container and reward lists,
 * and hands it to the shared popup along with a callback that makes the end request. The callbacks
 * hold the game page and the root by reference, so both must outlive the popup.
 */
#include "beanStalkPac/PopupGift.h"

#include <string>

#include "beanStalkPac/EndData.h"
#include "com/tavrin/LoadingEvent.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;

namespace beanStalkPac {

namespace {
miniGame::GiftGame beanGift(GamePage& gamePage, BeanStalk& beanStalk) {
    miniGame::GiftGame game;
    game.boxSymbol = "$b_popup_gift_change_ani";
    game.rewardSymbol = "$b_popup_reward_ani";
    game.parent = beanStalk.bean_mc;
    game.mode = Tamsel::startRubyCoinIdx;
    game.successKind = beanStalk.successRewardKind_ar;
    game.successNum = beanStalk.successRewardNum_ar;
    game.randRange = [&gamePage](std::int32_t lo, std::int32_t hi) { return gamePage.randRange(lo, hi); };
    game.playSnd = [&gamePage](const std::string& name) { gamePage.playSnd(name); };
    game.introEnded = [&gamePage] { gamePage.endVisible(); };
    game.moveOn = [&beanStalk] { beanStalk.dispatchEvent(LoadingEvent(LoadingEvent::BEANSTALK_NEXT_PAGE)); };
    return game;
}
}  // namespace

PopupGift::PopupGift(GamePage& gamePage, BeanStalk& beanStalk)
    : popup_(beanStalk.tamsel, beanGift(gamePage, beanStalk), [&beanStalk] {
          // The root stores the request before it is returned, so the root and the popup's caller
          // share ownership of the same object.
          beanStalk.enddata = std::make_shared<EndData>(beanStalk);
          return std::static_pointer_cast<miniGame::GameEnd>(beanStalk.enddata);
      }) {}

}  // namespace beanStalkPac
