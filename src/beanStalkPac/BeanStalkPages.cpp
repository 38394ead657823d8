#include "beanStalkPac/BeanStalkPages.h"

#include <memory>

#include "beanStalkPac/BeanStalk.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerBeanStalkPages() {
    using beanStalkPac::BeanStalk;
    PageRegistry::instance().add(Tamsel::BEAN_RUNNING, PageDescriptor::run(0.4).tab(2),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<BeanStalk>(tamsel, Tamsel::startLevel, Tamsel::startUnit);
                                 });
}
