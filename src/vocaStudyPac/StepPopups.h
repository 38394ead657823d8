#pragma once
// The step popups of a word-study run: laid over the page that has just finished, they sum
// up the step, let the genie speak and offer one button that leads on. They share one
// choreography (StepPopup): the paper intro (the button goes live at its frame 13), the change
// box (the course sound at its frame 50, the talk box at its last frame), one click. The two
// that can end the run send the end request first; a refused end gives the button back for
// one more send.
#include <memory>
#include <string>

#include "RunPage.h"
#include "RunUi.h"
#include "shell/PageKit.h"

namespace platform {
class Sound;
}

namespace vocaStudyPac {

class VocaStudy;

class StepPopup : public RunPage {
public:
    void drawPage() override;
    void end() override;

protected:
    StepPopup(VocaStudy& root, std::string symbol);
    // Filled by each popup before the timelines start.
    virtual void fill() {}
    // The situation whose face the genie takes, and whether it shows at paper frame 8.
    virtual const char* genieKind() const { return "hope"; }
    virtual bool genieEarly() const { return false; }
    // The talk text at the change box's last frame; nothing when the box keeps the art's.
    virtual bool hasTalk() const { return true; }
    virtual std::string talkText() { return ""; }
    virtual bool setsTalkText() const { return false; }
    // The paper whose frames are the cues, and the button with its frame (0: the art's).
    virtual std::shared_ptr<platform::MovieClip> paper();
    virtual std::shared_ptr<platform::MovieClip> liveButton();
    virtual int buttonFrame() const = 0;
    // Change-box cues; the default plays the course sound at 50 and opens the talk at the end.
    virtual bool changeBoxCue(int frame, int last);
    // The click: the next page, or 0 for the end request.
    virtual std::int32_t nextPage() const = 0;

    void openTalk();
    void sendEnd();
    void fillWordSlots(const std::vector<std::int32_t>& words, const std::vector<std::int32_t>& missed);
    // The words asked, each as right or missed, with the count line "n개의 단어 중 m개를 맞혔어요."
    void showAskedAndRight(const std::vector<std::int32_t>& asked, const std::vector<std::int32_t>& rights);
    void showAskedAndMissed(const std::vector<std::int32_t>& asked, const std::vector<std::int32_t>& missed);

    VocaStudy& root_;
    PageKit kit_;
    std::string symbol_;
    std::shared_ptr<platform::MovieClip> move_mc;
    std::string talkLine_;

private:
    void onClick(platform::Event& e);
    bool armed_ = false;
};

class Start_end : public StepPopup {
public:
    explicit Start_end(VocaStudy& root);

private:
    void fill() override;
    bool genieEarly() const override { return true; }
    bool setsTalkText() const override { return true; }
    std::string talkText() override { return talkLine_; }
    int buttonFrame() const override { return 1; }
    std::int32_t nextPage() const override;
};

class Check_end : public StepPopup {
public:
    explicit Check_end(VocaStudy& root);

private:
    void fill() override;
    bool genieEarly() const override { return true; }
    bool setsTalkText() const override { return true; }
    std::string talkText() override;
    int buttonFrame() const override;
    std::int32_t nextPage() const override;
};

class Pretest1_end : public StepPopup {
public:
    explicit Pretest1_end(VocaStudy& root);

private:
    void fill() override;
    int buttonFrame() const override;
    std::int32_t nextPage() const override;
};

class Pretest2_end : public StepPopup {
public:
    explicit Pretest2_end(VocaStudy& root);

private:
    void fill() override;
    int buttonFrame() const override { return 4; }
    std::int32_t nextPage() const override;
};

class Pretest2_end_perfect : public StepPopup {
public:
    explicit Pretest2_end_perfect(VocaStudy& root);
    std::int32_t addScore() const { return addScore_; }

private:
    void fill() override;
    const char* genieKind() const override { return "perfect"; }
    bool setsTalkText() const override { return true; }
    std::string talkText() override { return talkLine_; }
    int buttonFrame() const override { return 0; }
    bool changeBoxCue(int frame, int last) override;
    std::int32_t nextPage() const override { return 0; }

    std::shared_ptr<platform::Sound> snd_perfect;
    std::int32_t addScore_ = 0;
};

class FlashCard_end : public StepPopup {
public:
    explicit FlashCard_end(VocaStudy& root);

private:
    void fill() override;
    bool hasTalk() const override { return false; }
    int buttonFrame() const override { return 5; }
    bool changeBoxCue(int frame, int last) override;
    std::int32_t nextPage() const override;
    Watch hearts_;
};

class Test1_end : public StepPopup {
public:
    explicit Test1_end(VocaStudy& root);

private:
    void fill() override;
    bool setsTalkText() const override { return true; }
    std::string talkText() override;
    int buttonFrame() const override;
    std::int32_t nextPage() const override;
};

class Test2_end : public StepPopup {
public:
    explicit Test2_end(VocaStudy& root);

private:
    void fill() override;
    std::shared_ptr<platform::MovieClip> paper() override;
    std::shared_ptr<platform::MovieClip> liveButton() override;
    int buttonFrame() const override { return wordsLeft() ? 4 : 0; }
    bool changeBoxCue(int frame, int last) override;
    std::int32_t nextPage() const override;
    bool wordsLeft() const;

    std::shared_ptr<platform::Sound> snd_gameClear;
};

}  // namespace vocaStudyPac
