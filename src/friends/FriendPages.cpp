/*
 * Gives the page registry a descriptor and a factory for each friend page. A factory makes the
 * page and then calls its load or draw step before handing it over. That second step matters:
 * FriendPage and FriendSendPage stay locked until it has drawn them. The search and note writing
 * pages also take a value from the page before, used only when handOver.given is set.
 */
#include "FriendPages.h"

#include <memory>

#include "FriendAllowPage.h"
#include "FriendBanPage.h"
#include "FriendFindPage.h"
#include "FriendNotePage.h"
#include "FriendPage.h"
#include "FriendSendPage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

namespace {
constexpr std::uint32_t FRIENDS_TAB = 4;
}

void registerFriendPages() {
    using Back = PageDescriptor::Back;
    // The registry is one shared instance, so this has to run before a friend page is asked for.
    auto& registry = PageRegistry::instance();
    // The one friend page registered with a tab. Its back target is the same as that of
    // FriendPage::backPage.
    registry.add(Tamsel::FRIEND_PAGE, PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE).tab(FRIENDS_TAB),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<FriendPage>(tamsel);
                     // "start" draws from the models when they are already loaded, so coming back
                     // to the hub does not load again.
                     page->loadFriendData("start");
                     return page;
                 });
    registry.add(Tamsel::FRIEND_ALLOW_PAGE, PageDescriptor::page(),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<FriendAllowPage>(tamsel);
                     page->drawPage();
                     return page;
                 });
    // Built as a variable because takesEnter is a plain field, set after the chained calls.
    PageDescriptor find = PageDescriptor::page().takesHandOverFrom({Tamsel::MAIN_PAGE, Tamsel::FRIEND_PAGE});
    find.takesEnter = true;
    registry.add(Tamsel::FRIEND_FIND_PAGE, find, [](Tamsel& tamsel, const HandOver& handOver) -> std::shared_ptr<Page> {
        // From any other page there is no kind: the page opens as the search.
        auto page = std::make_shared<FriendFindPage>(tamsel, handOver.given ? handOver.firstText : std::string());
        page->drawPage();
        return page;
    });
    registry.add(Tamsel::FRIEND_BAN_PAGE, PageDescriptor::page(),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<FriendBanPage>(tamsel);
                     page->drawPage();
                     return page;
                 });
    // Back is fixed to the hub, whichever page opened the inbox.
    registry.add(Tamsel::FRIEND_NOTE_PAGE, PageDescriptor::page(Back::GoTo, Tamsel::FRIEND_PAGE),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     auto page = std::make_shared<FriendNotePage>(tamsel);
                     page->drawPage();
                     return page;
                 });
    registry.add(Tamsel::FRIEND_SEND_PAGE,
                 PageDescriptor::page().takesHandOverFrom({Tamsel::FRIEND_PAGE, Tamsel::FRIEND_NOTE_PAGE}),
                 [](Tamsel& tamsel, const HandOver& handOver) -> std::shared_ptr<Page> {
                     // Without a hand-over the uIdx is 0. If getFriend finds nobody for it, the
                     // page draws without a name and without its send button.
                     auto page = std::make_shared<FriendSendPage>(tamsel, handOver.given ? handOver.first : 0);
                     page->drawPage();
                     return page;
                 });
}
