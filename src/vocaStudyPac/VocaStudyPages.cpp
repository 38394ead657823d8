/*
 * Registers the word-study run and the unit chooser with the page registry, each with a descriptor
 * and a function that builds it.
 */
#include "VocaStudyPages.h"

#include "VocaStudy.h"
#include "VocaStudyPage.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"

void registerVocaStudyPages() {
    auto& registry = PageRegistry::instance();
    using Back = PageDescriptor::Back;
    registry.add(Tamsel::VOCA_RUNNING, PageDescriptor::run(0.4),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     // Level and unit are read when the page is built, not at registration, so
                     // they carry the chooser's latest tap.
                     return std::make_shared<vocaStudyPac::VocaStudy>(tamsel, Tamsel::startLevel, Tamsel::startUnit);
                 });
    registry.add(Tamsel::VOCASTUDY_PAGE, PageDescriptor::page(Back::GoTo, Tamsel::MAIN_PAGE),
                 [](Tamsel& tamsel, const HandOver&) -> std::shared_ptr<Page> {
                     return std::make_shared<vocaStudyPac::VocaStudyPage>(tamsel);
                 });
}
