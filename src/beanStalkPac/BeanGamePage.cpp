/*
 * Fills the shared unit chooser with the beanstalk's symbols, level and progress accessors, and
 * registers a factory that builds the page for a given Tamsel. The page itself only forwards end()
 * to that chooser.
 */
#include "beanStalkPac/BeanGamePage.h"

#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace beanStalkPac {

namespace {
miniGame::ChooserGame beanChooser(Tamsel& tamsel) {
    miniGame::ChooserGame game;
    game.pageSymbol = "beanStalkPage_m";
    game.gnbFrame = 3;
    game.mapSymbol = "$beanstalkMap_";
    game.runPage = Tamsel::BEAN_RUNNING;
    game.curLevel = &Jindo::curBeanLevel;
    game.levelMember = &Jindo::beanLevelMember;
    game.today = &Jindo::getTodayBeanUnits;
    game.rows = &Jindo::getBeanJindo;
    // Holds the Tamsel by reference, so it has to outlive the chooser that keeps this handler.
    game.onTap = [&tamsel] { tamsel.go(Tamsel::BEANSTALK_FILECHECK); };
    return game;
}
}  // namespace

BeanGamePage::BeanGamePage(Tamsel& tamsel) : chooser_(tamsel, beanChooser(tamsel)) {
    // The beanstalk shows no hint from its chooser.
    Tamsel::isTutorial_bean = false;
}

// end() may already have been called by the page's owner, in which case the chooser gets a second
// end() here.
BeanGamePage::~BeanGamePage() { end(); }

void BeanGamePage::end() { chooser_.end(); }

}  // namespace beanStalkPac

void registerBeanGamePage() {
    PageRegistry::instance().add(Tamsel::BEANSTALK_PAGE,
                                 PageDescriptor::page(PageDescriptor::Back::GoTo, Tamsel::MAIN_PAGE).tab(2),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<beanStalkPac::BeanGamePage>(tamsel);
                                 });
}
