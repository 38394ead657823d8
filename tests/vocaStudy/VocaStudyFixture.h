#pragma once
// A word-study run on the headless harness: the document with the word-study pages (stand-ins
// for the others), a member with a leading genie, a fake service that answers the start with
// ten words and the end with coins, and a child's moves: tap by name, pick the option that
// shows a text, let frames pass until something is there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "com/tavrin/Toast.h"
#include "platform/FakeTransport.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"
#include "shell/ShellFixture.h"
#include "vocaStudyPac/QuizPage.h"
#include "vocaStudyPac/StudyData.h"
#include "vocaStudyPac/VocaStudy.h"
#include "vocaStudyPac/VocaStudyPages.h"

namespace vocatest {

using vocaStudyPac::VocaStudy;

inline std::string wordsXml() {
    static const char* words[10][3] = {{"apple", "사과", "I like $apples^ very much."},
                                       {"book", "책", "This is my $book^."},
                                       {"cat", "고양이", "The $cat^ is sleeping."},
                                       {"dog", "개", "A $dog^ runs."},
                                       {"egg", "달걀", "I eat an $egg^."},
                                       {"fish", "물고기", "$Fish^ swim."},
                                       {"grape", "포도", "Purple $grapes^ are sweet."},
                                       {"house", "집", "My $house^ is big."},
                                       {"ice", "얼음", "The $ice^ is cold."},
                                       {"juice", "주스", "I drink $juice^ now."}};
    std::string s = "<wordList>";
    for (auto& w : words)
        s += std::string("<wordInfo><word>") + w[0] + "</word><mean>" + w[1] + "</mean><snd>" + w[0] +
            ".mp3</snd><sentence>" + w[2] + "</sentence><sentenceMean>나는 $" + w[1] +
            "^를 좋아한다</sentenceMean></wordInfo>";
    return s + "</wordList>";
}

inline std::string startXml(std::uint32_t uIdx = 42,
                            const std::string& rewards =
                                "<SuccessRewardList><REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD>"
                                "<REWARD><KIND>2</KIND><NUM>2</NUM></REWARD></SuccessRewardList>"
                                "<FailRewardList><REWARD><KIND>1</KIND><NUM>500</NUM></REWARD></FailRewardList>") {
    return "<DATA><RS>true</RS><MSG></MSG><head><uIdx>" + std::to_string(uIdx) + "</uIdx></head>" + wordsXml() +
        rewards + "</DATA>";
}

inline const char* endXml() {
    return "<DATA><RS>true</RS><MSG></MSG><studyMin>3</studyMin><getCookie>30</getCookie><endDate>261226</endDate>"
           "<getCoin>3000</getCoin></DATA>";
}

// A child's moves through the quizzes of a study run, on any harness whose document is running
// one: tap by name, pick the option that shows a text, let frames pass until something is
// there. The run says where its quiz page is and what its options show.
struct QuizDriver {
    explicit QuizDriver(platform::Harness& harness) : h(harness) {}
    virtual ~QuizDriver() = default;
    platform::Harness& h;
    Tamsel& document() const { return *Tamsel::instance(); }

    // The run's inner page id (-100 without a run), the quiz page of it and its clip's path.
    virtual std::int32_t inner() const = 0;
    virtual vocaStudyPac::QuizPage* quiz() const = 0;
    virtual std::string quizPath() const = 0;
    // The options show meanings (the prompt is the word), else words.
    virtual bool optionsShowMeanings() const = 0;
    virtual const vocaStudyPac::WordRecord& words() const = 0;

    // Frames pass until `done` holds (at most `limit`).
    bool until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    bool tapWhenThere(const std::string& path, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (h.tap(path)) return true;
            h.frames(1);
        }
        ADD_FAILURE() << "could not tap " << path << ": " << h.lastError();
        return false;
    }
    platform::DisplayObjectPtr node(const std::string& path) const {
        if (auto o = h.find(path)) return o;
        return document().find("main_mc." + path);
    }
    std::string text(const std::string& path) const {
        auto t = std::dynamic_pointer_cast<platform::TextField>(node(path));
        return t ? t->text() : "<none " + path + ">";
    }
    std::string optionPath(int slot) const { return quizPath() + ".content_m._mc.ex_" + std::to_string(slot); }
    // The slot of the option that shows `text`, -1 when none does.
    int slotShowing(const std::string& shown) const {
        for (int s = 0; s < 3; ++s)
            for (const char* f : {"txt_k7", "txt_k12", "txt_k20", "txt_e13", "txt_e18"})
                if (text(optionPath(s) + "." + f) == shown) return s;
        return -1;
    }
    // The right answer's text of the quiz's current word.
    std::string rightText() const {
        const auto w = static_cast<std::size_t>(quiz()->curWordSeq);
        return optionsShowMeanings() ? words().mean_ar[w] : words().word_ar[w];
    }
    bool pick(int slot) { return slot >= 0 && tapWhenThere(optionPath(slot)); }
    bool pickRight() { return pick(slotShowing(rightText())); }
    bool pickWrong() {
        const int right = slotShowing(rightText());
        for (int s = 0; s < 3; ++s)
            if (s != right && !isSpent(s)) return pick(s);
        return false;
    }
    // An option picked wrong before for the current word.
    bool isSpent(int slot) const {
        auto o = std::dynamic_pointer_cast<platform::MovieClip>(node(optionPath(slot)));
        return o && o->currentFrame() > 30;
    }
    // Out of the result screen to the page it names: the reward boxes opened first.
    void leaveResult() {
        auto out = [&] {
            auto o = node("voca_result.bgPaper_m.btn_out");
            return o && o->visible();
        };
        ASSERT_TRUE(until([&] { return node("voca_result.bgPaper_m.title_m") != nullptr; }));
        h.frames(60);
        for (int b = 0; b < 6 && !out(); ++b) {
            h.tap("voca_result.content_m._mc.box_m.box_" + std::to_string(b));
            h.frames(90);
        }
        ASSERT_TRUE(until(out, 2000));
        ASSERT_TRUE(tapWhenThere("voca_result.bgPaper_m.btn_out"));
        h.frames(2);
    }
    // Every word of the quiz answered at once (fast): right, unless `miss` says to miss it
    // first (then right on the retry, or the next word in the one-try quizzes).
    void answerAll(const std::function<bool(std::int32_t word)>& miss = {}) {
        const std::int32_t page = inner();
        while (inner() == page && quiz() && quiz()->curSeq < quiz()->totalSeq) {
            auto* q = quiz();
            if (miss && q->falseNum == 0 && miss(q->curWordSeq)) {
                ASSERT_TRUE(pickWrong()) << h.lastError();
            } else {
                ASSERT_TRUE(pickRight()) << h.lastError();
            }
            h.frames(40);  // the mark plays to its end
        }
    }
};

// The word-study run's quizzes.
struct RunDriver : QuizDriver {
    using QuizDriver::QuizDriver;
    std::shared_ptr<VocaStudy> run() const { return std::dynamic_pointer_cast<VocaStudy>(document().currentPage()); }
    std::int32_t inner() const override { return run() ? run()->curPage() : -100; }
    vocaStudyPac::QuizPage* quiz() const override {
        return run() ? dynamic_cast<vocaStudyPac::QuizPage*>(run()->currentPage().get()) : nullptr;
    }
    std::string quizPath() const override { return "vocaStudy_mc.page_m"; }
    bool optionsShowMeanings() const override {
        return inner() == VocaStudy::PRETEST1_PAGE || inner() == VocaStudy::TEST1_PAGE;
    }
    const vocaStudyPac::WordRecord& words() const override { return run()->studydata->words; }
    // Taps the button of the popup over the page once it is live.
    bool nextStep() {
        for (int i = 0; i < 300; ++i) {
            for (const char* b :
                 {"step_mc.bgPaper_m.btn_start", "step_mc.bgPaper_m._mc.btn_start", "step_mc.bgPaper_m._mc.btn_next"})
                if (node(b)) {
                    h.frames(2);
                    return tapWhenThere(b);
                }
            h.frames(1);
        }
        ADD_FAILURE() << "no popup button";
        return false;
    }
};

// A member signed in with a leading genie and 1000 coins, as the study runs' tests want.
inline void signInMember() {
    Tamsel::uid = "kid01";
    Tamsel::uIdx = 42;
    Tamsel::isLogout = false;
    Tamsel::genie_info->setGenies({std::make_shared<Genie>(11, 4, 1, 3, 5, 600, 20.7, 15.7, 30.7, 30)});
    Tamsel::initCoin();
    Tamsel::setCoin(1000);
}

// The document asks for the run page `runPage` of `level`, `unit` from `from` in a reward mode.
inline void askForRun(Tamsel& doc, platform::Harness& h, std::uint32_t runPage, std::uint32_t level, std::uint32_t unit,
                      std::uint32_t mode, std::uint32_t from) {
    doc.changePage(from);
    h.frames(1);
    Tamsel::startLevel = level;
    Tamsel::startUnit = unit;
    Tamsel::startRubyCoinIdx = mode;
    doc.changePage(runPage);
    h.frames(1);
}

struct VocaStudyFixture : shelltest::ShellFixture, RunDriver {
    using RunDriver::h;
    VocaStudyFixture() : RunDriver(shelltest::ShellFixture::h) {
        registerVocaStudyPages();
        start();
        signInMember();
    }
    ~VocaStudyFixture() {
        AlertPopup::resetClassState();
        com::tavrin::Toast::resetClassState();
    }

    // A run of `level`, `unit` asked for by `from` in a reward mode, with the given replies.
    void startRun(std::uint32_t level, std::uint32_t unit, std::uint32_t mode = 2,
                  std::uint32_t from = Tamsel::MAIN_PAGE) {
        askForRun(*doc, h, Tamsel::VOCA_RUNNING, level, unit, mode, from);
    }
};

}  // namespace vocatest
