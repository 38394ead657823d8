#include "beanStalkPac/BeanStalkPages.h"

#include <memory>

#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/EndPage.h"
#include "beanStalkPac/GamePage.h"
#include "beanStalkPac/PopupGift.h"
#include "beanStalkPac/StartPage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerBeanStalkPages() {
    using beanStalkPac::BeanStalk;
    BeanStalk::setPageBuilder(BeanStalk::START_PAGE, [](BeanStalk& root) -> std::shared_ptr<beanStalkPac::RunPage> {
        return std::make_shared<beanStalkPac::StartPage>(root);
    });
    BeanStalk::setPageBuilder(BeanStalk::GAME_PAGE, [](BeanStalk& root) -> std::shared_ptr<beanStalkPac::RunPage> {
        return std::make_shared<beanStalkPac::GamePage>(root);
    });
    BeanStalk::setPageBuilder(BeanStalk::END_PAGE, [](BeanStalk& root) -> std::shared_ptr<beanStalkPac::RunPage> {
        return std::make_shared<beanStalkPac::EndPage>(root);
    });
    // A cleared unit of today's list hands over to the gift boxes, which post the end.
    beanStalkPac::GamePage::setGiftBuilder(
        [](beanStalkPac::GamePage& page, BeanStalk& root) -> std::unique_ptr<beanStalkPac::GiftHandOff> {
            return std::make_unique<beanStalkPac::PopupGift>(page, root);
        });
    PageRegistry::instance().add(Tamsel::BEAN_RUNNING, PageDescriptor::run(0.4).tab(2),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<BeanStalk>(tamsel, Tamsel::startLevel, Tamsel::startUnit);
                                 });
}
