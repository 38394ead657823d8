#include "VocaFinalStudyPages.h"

#include <memory>

#include "VocaFinalStudy.h"
#include "VocaFinalStudyPage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerVocaFinalStudyPages() {
    using Back = PageDescriptor::Back;
    // The run, built once the study pack has been checked, with the level and unit handed over.
    PageRegistry::instance().add(Tamsel::VOCAFINAL_RUNNING, PageDescriptor::run(0.4),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<vocaFinalStudyPac::VocaFinalStudy>(
                                         tamsel, Tamsel::startLevel, Tamsel::startUnit);
                                 });
    // The review chooser: no page asks for it; its back key leads home, whose study tab opens.
    PageRegistry::instance().add(Tamsel::VOCAFINALSTUDY_PAGE, PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE),
                                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                                     return std::make_shared<vocaFinalStudyPac::VocaFinalStudyPage>(tamsel);
                                 });
}
