#pragma once
// The word study's two busy scenes, for the benchmark and for the test of its reference: the
// real level chooser (page 14) of a level with twelve units done, its map flung up and down
// every three seconds, and a pre-test quiz whose right option a child picks once the options
// have been live for a second (the run starts again when the quiz is over).
#include <memory>
#include <string>

#include "AppScene.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Jindo.h"
#include "platform/FakeTransport.h"
#include "platform/Harness.h"
#include "shell/PageRegistry.h"
#include "shell/Tamsel.h"
#include "vocaStudyPac/QuizPage.h"
#include "vocaStudyPac/VocaStudy.h"

namespace bench {

inline std::string vocaStudyStartReply() {
    // Ten colours, with their meanings.
    static const char* words[10][2] = {
        {"red", "빨간색"},   {"blue", "파란색"}, {"green", "초록색"}, {"yellow", "노란색"}, {"pink", "분홍색"},
        {"black", "검은색"}, {"white", "흰색"},  {"brown", "갈색"},   {"orange", "주황색"}, {"purple", "보라색"}};
    std::string s = "<DATA><RS>true</RS><MSG></MSG><head><uIdx>42</uIdx></head><wordList>";
    for (auto& w : words)
        s += std::string("<wordInfo><word>") + w[0] + "</word><mean>" + w[1] + "</mean><snd>" + w[0] +
            ".mp3</snd><sentence>I like my $" + w[0] + "^.</sentence><sentenceMean>나는 $" + w[1] +
            "^를 좋아한다</sentenceMean></wordInfo>";
    return s + "</wordList><SuccessRewardList/><FailRewardList/></DATA>";
}

enum class StudyScene { Chooser = 0, Quiz = 1 };

struct WordStudy {
    platform::Harness h;
    std::shared_ptr<Tamsel> doc;
    StudyScene scene;
    int sinceMove = 0;
    bool up = false;  // the map rests at its lowest reach: the first fling pulls it down

    explicit WordStudy(StudyScene s) : scene(s) {
        doc = startSignedIn(h, std::make_shared<Genie>(11, 4, 1, 3, 5, 600, 20.7, 15.7, 30.7, 30));
        Tamsel::isLogout = false;
        Tamsel::initCoin();
        Tamsel::setCoin(1000);
        doc->jindo->initJindo();
        for (std::uint32_t unit = 1; unit <= 12; ++unit)
            doc->jindo->setVocaStudy(1, unit, 1 + unit % 3, 261101 + unit, 10, 0, unit % 4, 0, 1);
        doc->jindo->curStudyLevel = 1;
        h.net().on(vocaStudyPac::VocaStudy::VOCASTUDY_START).reply(200, vocaStudyStartReply());
        if (scene == StudyScene::Chooser) {
            doc->changePage(Tamsel::MAIN_PAGE);
            doc->changePage(Tamsel::VOCASTUDY_PAGE);
            h.frames(2);
        } else {
            startQuiz();
        }
    }

    ~WordStudy() { PageRegistry::instance().clear(); }
    WordStudy(const WordStudy&) = delete;
    WordStudy& operator=(const WordStudy&) = delete;

    vocaStudyPac::VocaStudy* run() const { return dynamic_cast<vocaStudyPac::VocaStudy*>(doc->currentPage().get()); }
    vocaStudyPac::QuizPage* quiz() const {
        return run() ? dynamic_cast<vocaStudyPac::QuizPage*>(run()->currentPage().get()) : nullptr;
    }
    // Taps `path` once it takes a tap (at most 10 s of frames).
    void tapSoon(const std::string& path) {
        for (int i = 0; i < 300 && !h.tap(path); ++i) h.frames(1);
    }
    // Taps the button of the popup over the page once there is one.
    void nextStep() {
        for (int i = 0; i < 300; ++i, h.frames(1)) {
            for (const char* b : {"step_mc.bgPaper_m.btn_start", "step_mc.bgPaper_m._mc.btn_start"}) {
                if (!h.find(b)) continue;
                h.frames(2);
                return tapSoon(b);
            }
        }
    }
    // A run of level 1, unit 13, through the start popup and a check list of known words to
    // the first pre-test.
    void startQuiz() {
        doc->changePage(Tamsel::MAIN_PAGE);
        h.frames(1);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 13;
        Tamsel::startRubyCoinIdx = 2;
        doc->changePage(Tamsel::VOCA_RUNNING);
        h.frames(1);
        tapSoon("vocaStudy_mc.page_m.btn_start");
        nextStep();
        h.frames(8);
        for (int i = 0; i < 10; ++i)
            tapSoon("vocaStudy_mc.page_m.content_m._mc.sel_" + std::to_string(i) + "._mc.btn_know");
        tapSoon("vocaStudy_mc.page_m.bgPaper_m.btn_ok");
        nextStep();
        h.frames(3);
    }
    bool ready() const {
        return scene == StudyScene::Chooser ? Tamsel::cur_page == Tamsel::VOCASTUDY_PAGE
                                            : run() && run()->curPage() == vocaStudyPac::VocaStudy::PRETEST1_PAGE;
    }

    // The child's move before a frame: a fling of the map every three seconds, or the option
    // that shows the current word's meaning once the options have been live for a second.
    void input() {
        ++sinceMove;
        if (scene == StudyScene::Chooser) {
            if (sinceMove < 90) return;
            h.swipe(540, up ? 1500 : 700, 540, up ? 700 : 1500, 150);
            up = !up;
            sinceMove = 0;
            return;
        }
        auto* q = quiz();
        if (!q || run()->curPage() != vocaStudyPac::VocaStudy::PRETEST1_PAGE) {
            startQuiz();
            sinceMove = 0;
            return;
        }
        if (!q->clockRunning()) sinceMove = 0;
        if (sinceMove < 30) return;
        for (int slot = 0; slot < 3; ++slot)
            if (q->randEx_ar[static_cast<std::size_t>(slot)] == q->curWordSeq)
                h.tap("vocaStudy_mc.page_m.content_m._mc.ex_" + std::to_string(slot));
        sinceMove = 0;
    }
};

}  // namespace bench
