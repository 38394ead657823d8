/*
 * Collects the run's figures, art symbols and genie placement into one ResultGame at construction,
 * then passes draw and end on to the shared result page. The best score is copied at that moment,
 * with 0 when there is no end data.
 */
#include "kingOfvalley/EndPage.h"

#include "kingOfvalley/EndData.h"
#include "kingOfvalley/ValleyGenie.h"
#include "miniGame/RunPages.h"

namespace kingOfvalley {

namespace {
miniGame::ResultGame valleyGame(Valley& valley) {
    miniGame::ResultGame game =
        miniGame::resultGameOf(valley, valley.valley_mc, valley.enddata ? valley.enddata->bestScore : 0);
    game.clearSymbol = "$v_resultPage_m";
    game.overSymbol = "$v_resultPageOver_m";
    game.levelUpSymbol = "$v_popup_levelUp";
    game.homePage = Tamsel::VALLEY_PAGE;
    game.placeGenie = miniGame::placeLeader<ValleyGenie>;
    return game;
}
}  // namespace

EndPage::EndPage(Valley& valley) : result_(valley.tamsel, valleyGame(valley)) {}

void EndPage::draw() { result_.drawPage(); }

void EndPage::end() { result_.end(); }

}  // namespace kingOfvalley
