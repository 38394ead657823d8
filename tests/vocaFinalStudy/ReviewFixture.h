#pragma once
// A review run on the headless harness: the word-study fixture (document, member with a
// leading genie, the fake service's replies, the child's waits) with the review's pages, and
// readers of the review's container.
#include <memory>
#include <string>

#include "platform/MovieClip.h"
#include "shell/PageRegistry.h"
#include "vocaFinalStudyPac/VocaFinalStudy.h"
#include "vocaFinalStudyPac/VocaFinalStudyPages.h"
#include "vocaStudy/VocaStudyFixture.h"

namespace reviewtest {

using vocaFinalStudyPac::VocaFinalStudy;
using vocatest::startXml;

struct ReviewFixture : vocatest::VocaStudyFixture {
    ReviewFixture() {
        registerVocaFinalStudyPages();
        auto& registry = PageRegistry::instance();
        registry.add(Tamsel::VOCAFINAL_RUNNING, registry.descriptor(Tamsel::VOCAFINAL_RUNNING),
                     [](Tamsel& t, const HandOver&) -> std::shared_ptr<Page> {
                         return std::make_shared<VocaFinalStudy>(t, Tamsel::startLevel, Tamsel::startUnit);
                     });
    }

    // A review of `level`, `unit` asked for by `from` in a reward mode.
    void startReview(std::uint32_t level, std::uint32_t unit, std::uint32_t mode = 2,
                     std::uint32_t from = Tamsel::MAIN_PAGE) {
        doc->changePage(from);
        h.frames(1);
        Tamsel::startLevel = level;
        Tamsel::startUnit = unit;
        Tamsel::startRubyCoinIdx = mode;
        doc->changePage(Tamsel::VOCAFINAL_RUNNING);
        h.frames(1);
    }
    std::shared_ptr<VocaFinalStudy> review() const {
        return std::dynamic_pointer_cast<VocaFinalStudy>(doc->currentPage());
    }
    // Objects of the review's container, hidden or not.
    platform::DisplayObjectPtr node(const std::string& path) const {
        if (auto o = h.find(path)) return o;
        return doc->find("main_mc.study_mc." + path);
    }
    std::shared_ptr<platform::MovieClip> clip(const std::string& path) const {
        return std::dynamic_pointer_cast<platform::MovieClip>(node(path));
    }
    int frame(const std::string& path) const {
        auto c = clip(path);
        return c ? c->currentFrame() : -1;
    }
    std::string text(const std::string& path) const {
        auto t = std::dynamic_pointer_cast<platform::TextField>(node(path));
        return t ? t->text() : "<none " + path + ">";
    }
};

}  // namespace reviewtest
