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
    registry.add(Tamsel::SELGENIE_PAGE, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<SelGenie>(t);
        p->drawPage();
        return p;
    });
    registry.add(Tamsel::INIT_PAGE, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<InitApp>(t);
        p->start();
        return p;
    });
    registry.add(Tamsel::SERVICE_INTRO_PAGE,
                 [](Tamsel& t, const HandOver&) { return std::make_shared<ServiceIntro>(t); });
    registry.add(Tamsel::LOGIN_PAGE, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<LoginPage>(t);
        p->start();
        return p;
    });
    registry.add(Tamsel::MEMBER_AGREE_PAGE, [](Tamsel& t, const HandOver&) {
        auto p = std::make_shared<MemberAgree>(t);
        p->drawPage();
        return p;
    });
    registry.add(Tamsel::MEMBER_REG_PAGE, [](Tamsel& t, const HandOver& h) {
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
    registry.add(
        Tamsel::NOTICEEVENT_PAGE, [](Tamsel& t, const HandOver&) { return std::make_shared<NoticeEvent>(t); },
        false);
}
