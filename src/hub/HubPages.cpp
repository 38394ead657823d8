/*
 * Gives the page registry one builder for each hub page. A builder makes the page, passes in what
 * it needs to know, draws it and returns it, so a page is already drawn when the registry gets it.
 * The home page and the gacha take a starting tab; the other two are drawn without one.
 */
#include "HubPages.h"

#include <memory>

#include "CsContactPage.h"
#include "CsSelGeniePage.h"
#include "Gacha.h"
#include "MainPage.h"
#include "SideMenu.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerHubPages() {
    auto& registry = PageRegistry::instance();
    using Back = PageDescriptor::Back;
    registry.add(Tamsel::MAIN_PAGE, PageDescriptor::page(Back::AskToQuit),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     // One side menu for the life of the app, made with the first home page.
                     if (!tamsel.sideMenu) tamsel.sideMenu = std::make_shared<SideMenu>(tamsel);
                     auto page = std::make_shared<MainPage>(tamsel);
                     // The page visited before decides which banner the home page opens on.
                     page->drawPage(Tamsel::homeTab(Tamsel::before_page));
                     return page;
                 });
    registry.add(Tamsel::GAMBLE_PAGE,
                 PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE).tab(3).takesHandOverFrom({Tamsel::MAIN_PAGE}),
                 [](Tamsel& tamsel, const HandOver& handOver) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<Gacha>(tamsel);
                     // MainPage::handOver puts the chosen machine, 0 to 2, in first; without a
                     // hand-over the snack machine, 0, is used. It is set before drawPage so that
                     // the first drawing already has it.
                     page->setSubPageNum(handOver.given ? static_cast<std::uint32_t>(handOver.first) : 0);
                     page->drawPage();
                     return page;
                 });
    registry.add(Tamsel::CS_SELGENIE_PAGE, PageDescriptor::page(),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<CsSelGeniePage>(tamsel);
                     page->drawPage();
                     return page;
                 });
    registry.add(Tamsel::CS_CONTACTUS_PAGE, PageDescriptor::page(),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<CsContactPage>(tamsel);
                     page->drawPage();
                     return page;
                 });
}
