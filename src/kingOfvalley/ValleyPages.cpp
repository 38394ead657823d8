/*
 * Hooks the valley game up to the page machine and to its own root. Both registrations store
 * factories, so no page is built here. The running page creates a Valley, which gets its start,
 * battle and end pages from the builders set on the class, while the unit chooser is a page of its
 * own.
 */
#include "kingOfvalley/ValleyPages.h"

#include <memory>

#include "kingOfvalley/EndPage.h"
#include "kingOfvalley/GamePage.h"
#include "kingOfvalley/StartPage.h"
#include "kingOfvalley/Valley.h"
#include "kingOfvalley/ValleyGamePage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerValleyPages() {
    using kingOfvalley::Valley;
    // Set on the class, not on one root, so each builder receives the Valley it is to serve.
    Valley::setPageBuilder(Valley::START_PAGE, [](Valley& root) -> std::shared_ptr<kingOfvalley::RunPage> {
        return std::make_shared<kingOfvalley::StartPage>(root);
    });
    Valley::setPageBuilder(Valley::GAME_PAGE, [](Valley& root) -> std::shared_ptr<kingOfvalley::RunPage> {
        return std::make_shared<kingOfvalley::GamePage>(root);
    });
    Valley::setPageBuilder(Valley::END_PAGE, [](Valley& root) -> std::shared_ptr<kingOfvalley::RunPage> {
        return std::make_shared<kingOfvalley::EndPage>(root);
    });
    // The start level and unit are read when the factory runs, so they must be set before this
    // page is opened.
    PageRegistry::instance().add(Tamsel::VALLEY_RUNNING, PageDescriptor::run(0.6).tab(1),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<Valley>(tamsel, Tamsel::startLevel, Tamsel::startUnit);
                                 });
    PageRegistry::instance().add(Tamsel::VALLEY_PAGE,
                                 PageDescriptor::page(PageDescriptor::Back::GoTo, Tamsel::MAIN_PAGE).tab(1),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<kingOfvalley::ValleyGamePage>(tamsel);
                                 });
}
