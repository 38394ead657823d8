#pragma once
// A review run on the headless harness: the document with the study pages, a member with a
// leading genie, the fake service's replies (those of word study), the child's moves through
// the three tests (the word-study quiz driver on the review's pages), and readers of the
// review's container.
#include <memory>
#include <string>

#include "platform/MovieClip.h"
#include "shell/PageRegistry.h"
#include "vocaFinalStudyPac/VocaFinalStudy.h"
#include "vocaFinalStudyPac/VocaFinalStudyPages.h"
#include "vocaStudy/VocaStudyFixture.h"

namespace reviewtest {

using vocaFinalStudyPac::VocaFinalStudy;
using vocatest::endXml;
using vocatest::startXml;

// The review's quizzes: each test's clip of its own in the run's container.
struct ReviewDriver : vocatest::QuizDriver {
    using QuizDriver::QuizDriver;
    std::shared_ptr<VocaFinalStudy> review() const {
        return std::dynamic_pointer_cast<VocaFinalStudy>(document().currentPage());
    }
    std::int32_t inner() const override { return review() ? VocaFinalStudy::run.curPage : -100; }
    vocaStudyPac::QuizPage* quiz() const override {
        auto r = review();
        return r ? dynamic_cast<vocaStudyPac::QuizPage*>(r->page(VocaFinalStudy::run.curPage).get()) : nullptr;
    }
    std::string quizPath() const override { return "study_mc.final_test" + std::to_string(inner() - 1); }
    bool optionsShowMeanings() const override { return inner() == VocaFinalStudy::TEST2_PAGE; }
    const vocaStudyPac::WordRecord& words() const override { return review()->studydata->words; }

    // The test's next or result button, tapped once it takes presses.
    bool tapEndButton(const std::string& name) {
        if (!until([&] { return quiz() && quiz()->endButtonLive(); })) {
            ADD_FAILURE() << "no live button on page " << inner();
            return false;
        }
        return tapWhenThere(quizPath() + "." + name);
    }
    // Waits until the run stands on `page` (its opening under way).
    bool reach(std::int32_t page) {
        return until([&] { return inner() == page; });
    }
};

struct ReviewFixture : shelltest::ShellFixture, ReviewDriver {
    using ReviewDriver::h;
    ReviewFixture() : ReviewDriver(shelltest::ShellFixture::h) {
        registerVocaStudyPages();
        registerVocaFinalStudyPages();
        start();
        vocatest::signInMember();
    }
    ~ReviewFixture() {
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A review of `level`, `unit` asked for by `from` in a reward mode.
    void startReview(std::uint32_t level, std::uint32_t unit, std::uint32_t mode = 2,
                     std::uint32_t from = Tamsel::MAIN_PAGE) {
        vocatest::askForRun(*doc, h, Tamsel::VOCAFINAL_RUNNING, level, unit, mode, from);
    }
    // Objects of the review's container, hidden or not.
    platform::DisplayObjectPtr node(const std::string& path) const {
        if (auto o = QuizDriver::node(path)) return o;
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
