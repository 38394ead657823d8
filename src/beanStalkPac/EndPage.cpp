#include "beanStalkPac/EndPage.h"

#include "beanStalkPac/BeanStalkGenie.h"
#include "beanStalkPac/EndData.h"
#include "miniGame/RunPages.h"

namespace beanStalkPac {

namespace {
miniGame::ResultGame beanGame(BeanStalk& beanStalk) {
    miniGame::ResultGame game =
        miniGame::resultGameOf(beanStalk, beanStalk.bean_mc, beanStalk.enddata ? beanStalk.enddata->bestScore : 0);
    game.clearSymbol = "$b_resultPage_m";
    game.overSymbol = "$b_resultPageOver_m";
    game.levelUpSymbol = "$b_popup_levelUp";
    game.homePage = Tamsel::BEANSTALK_PAGE;
    // The main music and the sounds of other pages are not this page's to stop.
    game.endStopsAllSounds = false;
    game.placeGenie = miniGame::placeLeader<BeanStalkGenie>;
    return game;
}
}  // namespace

EndPage::EndPage(BeanStalk& beanStalk) : result_(beanStalk.tamsel, beanGame(beanStalk)) {}

void EndPage::draw() { result_.drawPage(); }

void EndPage::end() { result_.end(); }

}  // namespace beanStalkPac
