#pragma once
// What a game root gives the shared ready and result pages of its run: its class-level state
// and reward lists, read the same way for the valley and the beanstalk. The games add their
// art, top bar, genie and home page.
#include <cstdint>
#include <functional>
#include <memory>

#include "account/Genie_info.h"
#include "miniGame/ReadyPage.h"
#include "miniGame/ResultPage.h"
#include "platform/MovieClip.h"
#include "shell/Tamsel.h"

namespace miniGame {

// The ready page's run state; `moveOn` dispatches the run's next-page event.
template <class Root>
ReadyGame readyGameOf(Root&, const std::shared_ptr<platform::MovieClip>& container, std::function<void()> moveOn) {
    ReadyGame game;
    game.container = container;
    game.level = static_cast<std::uint32_t>(Root::level);
    game.unit = static_cast<std::uint32_t>(Root::unit);
    game.useItem = &Root::useItem_ar;
    game.moveOn = std::move(moveOn);
    return game;
}

// The result page's run state; `bestScore` from the run's end reply.
template <class Root>
ResultGame resultGameOf(Root& root, const std::shared_ptr<platform::MovieClip>& container, std::uint32_t bestScore) {
    ResultGame game;
    game.container = container;
    game.isClear = Root::isClear;
    game.getStar = Root::getStar;
    game.score = &Root::score;
    game.useItem = Root::useItem_ar;
    game.successKind = root.successRewardKind_ar;
    game.successNum = root.successRewardNum_ar;
    game.failKind = root.failRewardKind_ar;
    game.failNum = root.failRewardNum_ar;
    game.bestScore = bestScore;
    game.beforeLevel = Root::beforeLevel;
    game.beforePerExp = Root::beforePerExp;
    game.nextLevel = Root::nextLevel;
    game.nextPerExp = Root::nextPerExp;
    game.rewardMode = Tamsel::startRubyCoinIdx;
    return game;
}

// Puts a game genie of the leader, pleased or sad, at (540, 1650) of the page's holder.
template <class GameGenie>
std::function<void()> placeLeader(platform::MovieClip& holder, bool cleared) {
    auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
    if (!boss) return {};
    auto genie = std::make_shared<GameGenie>(*boss, nullptr);
    genie->addChildMc(holder);
    genie->setXY(540, 1650);
    genie->situation(cleared ? "success" : "fail");
    return [genie] { genie->end(); };
}

}  // namespace miniGame
