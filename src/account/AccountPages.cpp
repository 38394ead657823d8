#include "AccountPages.h"

#include <memory>

#include "InitApp.h"
#include "LoginPage.h"
#include "MemberAgree.h"
#include "MemberReg.h"
#include "NoticeEvent.h"
#include "SelGenie.h"
#include "ServiceIntro.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerAccountPages() {
    auto& registry = PageRegistry::instance();
    using Back = PageDescriptor::Back;
    // The pages of the way in answer the back key with the question whether to close the app.
    const auto quits = PageDescriptor::page(Back::AskToQuit);
    registry.add(Tamsel::SELGENIE_PAGE, PageDescriptor::page(), [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<SelGenie>(t);
        p->drawPage();
        return p;
    });
    registry.add(Tamsel::INIT_PAGE, quits, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<InitApp>(t);
        p->start();
        return p;
    });
    registry.add(Tamsel::SERVICE_INTRO_PAGE, quits,
                 [](Tamsel& t, const HandOver&) { return std::make_shared<ServiceIntro>(t); });
    registry.add(Tamsel::LOGIN_PAGE, quits, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<LoginPage>(t);
        p->start();
        return p;
    });
    registry.add(Tamsel::MEMBER_AGREE_PAGE, PageDescriptor::page(), [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<MemberAgree>(t);
        p->drawPage();
        return p;
    });
    registry.add(Tamsel::MEMBER_REG_PAGE, PageDescriptor(quits).takesHandOverFrom({Tamsel::SELGENIE_PAGE}),
                 [](Tamsel& t, const HandOver& h) {
                     auto p = std::make_shared<MemberReg>(t);
                     // Only the genie choice hands a genie on; without it the form keeps the choice
                     // page's own defaults rather than sending character 0.
                     if (h.given && h.first > 0 && h.second > 0)
                         p->setGenie(static_cast<std::uint32_t>(h.first), static_cast<std::uint32_t>(h.second));
                     else
                         p->setGenie(4, 3);
                     p->drawPage();
                     return p;
                 });
    // The notice page is dropped without end() when it is left.
    auto notice = quits;
    notice.endOnLeave = false;
    registry.add(Tamsel::NOTICEEVENT_PAGE, notice,
                 [](Tamsel& t, const HandOver&) { return std::make_shared<NoticeEvent>(t); });
}
