/*
 * Takes the shared ready page's description from the root's run state, sets the beanstalk's symbol
 * and top bar frame on it, and forwards drawing and ending to that page. The next-page callback
 * refers to the root, which must outlive it.
 */
#include "beanStalkPac/StartPage.h"

#include "com/tavrin/LoadingEvent.h"
#include "miniGame/RunPages.h"

namespace beanStalkPac {

namespace {
miniGame::ReadyGame beanGame(BeanStalk& beanStalk) {
    miniGame::ReadyGame game = miniGame::readyGameOf(beanStalk, beanStalk.bean_mc, [&beanStalk] {
        beanStalk.dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::BEANSTALK_NEXT_PAGE));
    });
    game.pageSymbol = "$b_gameReady";
    game.gnbFrame = 3;
    return game;
}
}  // namespace

StartPage::StartPage(BeanStalk& beanStalk) : ready_(beanStalk.tamsel, beanGame(beanStalk)) {}

void StartPage::draw() { ready_.draw(); }

void StartPage::end() { ready_.end(); }

}  // namespace beanStalkPac
