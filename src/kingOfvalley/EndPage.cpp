#include "kingOfvalley/EndPage.h"

#include "account/Genie_info.h"
#include "kingOfvalley/EndData.h"
#include "kingOfvalley/ValleyGenie.h"
#include "platform/MovieClip.h"
#include "shell/Tamsel.h"

namespace kingOfvalley {

namespace {
miniGame::ResultGame valleyGame(Valley& valley) {
    miniGame::ResultGame game;
    game.clearSymbol = "$v_resultPage_m";
    game.overSymbol = "$v_resultPageOver_m";
    game.levelUpSymbol = "$v_popup_levelUp";
    game.container = valley.valley_mc;
    game.isClear = Valley::isClear;
    game.getStar = Valley::getStar;
    game.score = &Valley::score;
    game.useItem = Valley::useItem_ar;
    game.successKind = valley.successRewardKind_ar;
    game.successNum = valley.successRewardNum_ar;
    game.failKind = valley.failRewardKind_ar;
    game.failNum = valley.failRewardNum_ar;
    game.bestScore = valley.enddata ? valley.enddata->bestScore : 0;
    game.beforeLevel = Valley::beforeLevel;
    game.beforePerExp = Valley::beforePerExp;
    game.nextLevel = Valley::nextLevel;
    game.nextPerExp = Valley::nextPerExp;
    game.rewardMode = Tamsel::startRubyCoinIdx;
    game.homePage = Tamsel::VALLEY_PAGE;
    game.placeGenie = [](platform::MovieClip& holder, bool cleared) -> std::function<void()> {
        auto boss = Tamsel::genie_info ? Tamsel::genie_info->getBossGenie() : nullptr;
        if (!boss) return {};
        auto genie = std::make_shared<ValleyGenie>(*boss, nullptr);
        genie->addChildMc(holder);
        genie->setXY(540, 1650);
        genie->situation(cleared ? "success" : "fail");
        return [genie] { genie->end(); };
    };
    return game;
}
}  // namespace

EndPage::EndPage(Valley& valley) : result_(valley.tamsel, valleyGame(valley)) {}

void EndPage::draw() { result_.drawPage(); }

void EndPage::end() { result_.end(); }

}  // namespace kingOfvalley
