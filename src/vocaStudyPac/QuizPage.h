#pragma once
// The frame of the timed three-option quizzes: the paper intro (live at its frame 13), the
// options with their genie pictures, picking and the mark with its cues, the score board and
// its roll, the score and combo pop-ups, progress, hearts, the 100 ms clock with its warning
// and time-out, pause, the speak button and the prompt (an English word, a Korean meaning or a
// sentence with a blank). Each quiz is this frame with its parameters and its end of list;
// the review test's three tests are the same frame with the review's parameters.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PageClock.h"
#include "RunPage.h"
#include "RunUi.h"
#include "Scoring.h"
#include "SentenceView.h"
#include "shell/PageKit.h"

namespace platform {
class Timer;
class SoundChannel;
}  // namespace platform

namespace vocaStudyPac {

class QuizHost;

struct QuizParams {
    enum class Prompt { Word, Meaning, Sentence };
    Prompt prompt = Prompt::Word;
    std::uint32_t clockStart = 99, warning = 50, before = 100;
    int speedBadge = 2, timeOutBadge = 1;
    bool retries = false;  // a word stays until right or passed (after a time-out, without a clock)
    bool hearts = false;  // a heart per wrong pick, time-out and pass
    bool pass = true;
    bool speak = true;
    bool talkAtFirstMiss = true;  // the talk box at the page's first miss
    bool scoresOnlyFirstCycle = false;  // picks score only on the first flash-card cycle
    bool timeOutEndsWord = false;  // with retries: a time-out still ends the word after its badge
    bool endButtons = false;  // the page ends with its own next or result button (hidden until then)
    ScoreRule rule;
};

class QuizPage : public PausablePage {
public:
    // The frame from which a next or result button takes presses.
    static constexpr int END_BUTTON_LIVE = 10;

    void drawPage() override;
    void end() override;

    // State, for the tests.
    std::uint32_t time() const { return clock_.time(); }
    std::uint32_t comboNum = 0, falseNum = 0, curSeq = 0, totalSeq = 0;
    std::int32_t curWordSeq = -1;
    std::vector<std::int32_t> wrongWord_ar;
    std::array<std::int32_t, 3> randEx_ar{}, randGenie_ar{};
    const std::vector<std::int32_t>& order() const { return rand_ar; }
    bool clockRunning() const { return interval_m != nullptr; }
    bool endButtonLive() const { return endButtonLive_; }

protected:
    QuizPage(QuizHost& host, QuizParams params, std::shared_ptr<platform::MovieClip> page,
             std::vector<std::int32_t> input, std::int32_t pageId);
    // The end of the list: the member writes the run's lists and lays its popup or shows its
    // button.
    virtual void finish() = 0;
    // Brings `btn_next` (or, with `result`, `btn_result`) in: it takes presses from its frame
    // 10; a release over it runs `onRelease` once (the result button plays on from frame 11).
    void showEndButton(bool result, std::function<void()> onRelease);
    // The shown button takes one more release (after a refused end request).
    void rearmEndButton();

    QuizHost& host_;
    QuizParams params_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> p_mc;
    std::vector<std::int32_t> input_;

private:
    void liveCue();
    void drawNextPage();
    void writePrompt(std::int32_t word);
    void drawOption(int slot);
    void setOptionsLive(bool live);
    void onOption(int slot);
    void chkOX();
    void onMark(int frame, int last);
    void reTry();
    void nextWord();
    void onPass(platform::Event& e);
    void setPass(int frame, bool live);
    void missed(bool countsHeart);
    void applyScore(const PickScore& s, bool showBadge);
    void startClock();
    void reStartClock();
    void drawSecond();
    void drawClock();
    void timeOut();
    void initDrawScore();
    void drawScoreNum();
    void drawComboNum();
    void initDrawHeart();
    void removeHeart();
    void playWordSound();
    void enableSpeakBtn(const char* status);
    void drawSentence();
    void removeSentence();
    bool scoring() const;
    std::string optionText(std::int32_t word) const;
    std::shared_ptr<platform::MovieClip> option(int slot) const;

    std::int32_t pageId_;
    std::vector<std::int32_t> rand_ar;
    PageClock clock_;
    std::shared_ptr<platform::Timer> interval_m;
    std::shared_ptr<platform::SoundChannel> sndChannel;
    std::array<bool, 3> isFalse_{};
    int selectEx = 0;
    bool isTrue = false, optionsLive_ = false, passLive_ = false, speakLive_ = false, done_ = false;
    std::int32_t showScore = 0;
    SentenceView sentence_;
    Watch roll_, mark_, badge_;
    std::shared_ptr<platform::MovieClip> endButton_;
    std::function<void()> onEndButton_;
    bool endButtonLive_ = false;
};

}  // namespace vocaStudyPac
