/*
 * Adapts the shared ready page to the valley and passes draw and end straight on to it.
 */
#include "kingOfvalley/StartPage.h"

#include "com/tavrin/LoadingEvent.h"
#include "miniGame/RunPages.h"

namespace kingOfvalley {

namespace {
miniGame::ReadyGame valleyGame(Valley& valley) {
    miniGame::ReadyGame game = miniGame::readyGameOf(valley, valley.valley_mc, [&valley] {
        valley.dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::VALLEY_NEXT_PAGE));
    });
    // Set on the result of readyGameOf(), so these values replace whatever it put in the two
    // fields.
    game.pageSymbol = "$v_gameReady";
    game.gnbFrame = 2;
    return game;
}
}  // namespace

StartPage::StartPage(Valley& valley) : ready_(valley.tamsel, valleyGame(valley)) {}

void StartPage::draw() { ready_.draw(); }

void StartPage::end() { ready_.end(); }

}  // namespace kingOfvalley
