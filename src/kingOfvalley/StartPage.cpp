#include "kingOfvalley/StartPage.h"

#include "com/tavrin/LoadingEvent.h"

namespace kingOfvalley {

namespace {
miniGame::ReadyGame valleyGame(Valley& valley) {
    miniGame::ReadyGame game;
    game.pageSymbol = "$v_gameReady";
    game.gnbFrame = 2;
    game.container = valley.valley_mc;
    game.level = static_cast<std::uint32_t>(Valley::level);
    game.unit = static_cast<std::uint32_t>(Valley::unit);
    game.useItem = &Valley::useItem_ar;
    game.moveOn = [&valley] {
        valley.dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::VALLEY_NEXT_PAGE));
    };
    return game;
}
}  // namespace

StartPage::StartPage(Valley& valley) : ready_(valley.tamsel, valleyGame(valley)) {}

void StartPage::draw() { ready_.draw(); }

void StartPage::end() { ready_.end(); }

}  // namespace kingOfvalley
