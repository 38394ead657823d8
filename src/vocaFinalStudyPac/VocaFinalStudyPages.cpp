#include "VocaFinalStudyPages.h"

#include <memory>

#include "VocaFinalStudyPage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerVocaFinalStudyPages() {
    using Back = PageDescriptor::Back;
    // The review chooser: no page asks for it; its back key leads home, whose study tab opens.
    PageRegistry::instance().add(Tamsel::VOCAFINALSTUDY_PAGE, PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<vocaFinalStudyPac::VocaFinalStudyPage>(tamsel);
                                 });
}
