#pragma once
// The beanstalk game, page 1 of a run, and the hub of its field. It posts the start request,
// plays the start sequence (the gift balloon of a gift run, the ready-go, the bubble's and the
// keyboard's intro), then makes the 20 clouds on its schedule: each carries the Korean meaning
// of one of the unit's words across the sky in four passes while the child types the English
// word on the on-screen keys. An answer scores, makes the genie hop and moves the sky a step; a
// cloud that leaves, a bomb and a strike take energy. The game is lost when the energy is gone
// and cleared when all clouds are made and none is left; the end scene, a 3000 ms wait, then
// the end request (a replay, a game over) or the gift boxes (a cleared unit of today's list).
//
// The page owns the clouds, monsters, items, score, sky, energy bar and genie, and releases
// them in end(), with every timer, tween, cue, sound and request it started: nothing of the page
// runs after it. A pause of the app stops the music, holds the clouds and cancels the cloud
// timer (a time stop's remaining time waits too); the resume in play brings the next cloud
// 5000 ms later, or, while a time stop runs, leaves clouds and timer to the stop's end.
//
// Its parts: set-up, start, damage, answers and the end (GamePage.cpp); the keys, the bubble
// and the key lighting (GameKeyboard.cpp); the word order, the cloud plan, the schedule and the
// monster list (GameSchedule.cpp). Every draw comes from the page's GameRandom, in the order
// of the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "beanStalkPac/AnswerInput.h"
#include "beanStalkPac/BeanField.h"
#include "beanStalkPac/BeanStalk.h"
#include "beanStalkPac/ClipCues.h"
#include "beanStalkPac/CloudPlan.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
class Sound;
class TextField;
class Timer;
class Tween;
}  // namespace platform

namespace beanStalkPac {

class BeanItem;
class BeanStalkGenie;
class Energy;
class Hurdle;
class Score;

// The gift boxes of a cleared unit of today's list (reward modes 2 and 3): they post the end
// request themselves and move the run on when closed. Built by their own folder through
// GamePage::setGiftBuilder.
class GiftHandOff {
public:
    virtual ~GiftHandOff() = default;
    virtual void drawPopup() = 0;
    virtual void showPopup() {}
    virtual void end() = 0;
};

class GamePage : public RunPage, public BeanField, public platform::Lifetime {
public:
    enum class Phase { Loading, Balloon, ReadyGo, Intro, Play, EndScene, EndWait, HandOff };

    static constexpr double kGenieX = 540, kGenieFootY = 1885, kGenieY = 1480, kGenieHopY = 1280;
    static constexpr double kStalkX = 154, kStalkFootY = 1768, kStalkY = 1363, kStalkHopY = 1163;
    static constexpr double kBubbleY = 700, kBubbleHopY = 500, kHopSeconds = 0.3;
    static constexpr double kEndGenieY = 1291, kEndStalkY = 1174, kEndMoveSeconds = 0.6;
    static constexpr double kEndWaitMs = 3000, kResumeCloudMs = 5000, kBackRepeatMs = 100;
    static constexpr int kReadyCue = 2, kGoCue = 38, kClearRiseCue = 29;

    using GiftBuilder = std::function<std::unique_ptr<GiftHandOff>(GamePage& page, BeanStalk& root)>;
    // The builder of the gift boxes (empty: a cleared gift run posts the end request itself).
    static void setGiftBuilder(GiftBuilder build);

    explicit GamePage(BeanStalk& beanStalk);
    ~GamePage() override;

    void draw() override;
    void stop() override;
    void resume() override;
    void end() override;

    // ---- What the field objects call (BeanField) ----
    std::int32_t randRange(std::int32_t min, std::int32_t max) override { return random_.randRange(min, max); }
    void playSnd(std::string_view name) override;
    std::uint32_t& combo() override;
    Bg& sky() override { return *bg; }
    void damage(std::int32_t kind) override;
    bool isChkGameEnd() override;
    void gameEndBefore(std::int32_t seq) override;
    void correctShow(std::int32_t index) override;
    void removeCloud(std::int32_t seq, std::uint32_t flag) override;
    void stopMakeCloud() override;
    void startMakeCloud() override;
    void hintCloseCloud() override;
    void removeHurdle(std::uint32_t seq) override;

    std::vector<std::uint32_t> shuffle(std::uint32_t n) { return random_.shuffle(n); }
    void chkGameEnd();
    // The gift boxes' intro has played: the genie, the stalk and the clear scene go.
    void endVisible();

    // What the page is at, for the tests, the pictures and the benchmark.
    Phase phase() const { return phase_; }
    std::int32_t curNum() const { return curNum_; }
    std::int32_t totalNum() const { return totalNum_; }
    std::uint32_t step() const { return step_; }
    const std::vector<std::uint32_t>& wordOrder() const { return rand_ar; }
    const std::vector<std::int32_t>& cloudPlan() const { return cloudSeq_ar; }
    const std::vector<std::shared_ptr<Hurdle>>& hurdles() const { return hurdle_ar; }
    bool cloudTimerArmed() const { return cloudTimer_ != nullptr; }
    std::uint32_t fullEnergy() const { return fullEnergy_; }
    const std::string& input() const { return input_.text(); }
    bool hopping() const { return hopUp_ || hopDown_; }
    BeanStalkGenie* genie() const { return genie_.get(); }
    Energy* energyBar() const { return energy.get(); }
    Score* scoreKeeper() const { return score.get(); }
    BeanItem* items() const { return item.get(); }
    GiftHandOff* gift() const { return gift_.get(); }
    std::int32_t keyFrame(std::size_t slot) const { return keyFrame_[slot]; }
    const std::shared_ptr<platform::MovieClip>& keyboard() const { return keyboard_mc; }
    const std::shared_ptr<platform::MovieClip>& bubble() const { return bubble_mc; }
    const std::shared_ptr<platform::MovieClip>& stalk() const { return stalk_mc; }

private:
    // ---- Set-up, start, answers and the end (GamePage.cpp) ----
    std::shared_ptr<platform::MovieClip> layer(const char* name);
    std::shared_ptr<platform::MovieClip> place(const char* symbol, const char* name, double x, double y);
    void setupGenie();
    void onGameStart(platform::Event& e);
    void onStartFailed(platform::Event& e);
    void playBalloon();
    void playReadyGo();
    void preparePlay();
    void beginPlay();
    void effect(const std::shared_ptr<platform::Sound>& sound);
    void hop();
    void onHopTop();
    void onHopDone();
    void stopHop();
    void gameEnd(bool clear);
    void playEndScene(bool clear);
    void drawGameEnd(bool clear);
    void loadEndData();
    void onEndData(platform::Event& e);
    void onEndFailed(platform::Event& e);
    void showLoading();
    void closeLoading();
    void removeClip(std::shared_ptr<platform::MovieClip>& clip);

    // ---- Keys, bubble and key lighting (GameKeyboard.cpp) ----
    void restKeys();
    void drawKeyboard();
    std::shared_ptr<platform::MovieClip> keyClip(std::size_t slot) const;
    void showKey(std::size_t slot, std::int32_t offset = 0);
    void keyDown(std::size_t slot);
    void keyUp(std::size_t slot);
    void keyClick(std::size_t slot);
    void btn_backPushing();
    void initBackSpace();
    void checkOX();
    void writeInput();
    void drawSpeechBubble();
    void centreInput();
    void lightWord(std::size_t cloudNum, bool lit);
    void showHintKeyboard() { lightWord(static_cast<std::size_t>(curNum_), true); }
    void closeHintKeyboard(std::size_t cloudNum) { lightWord(cloudNum, false); }

    // ---- Word order, plan, schedule and monsters (GameSchedule.cpp) ----
    void makeEx();
    void manageCloud();
    void makeCloud(std::int32_t code);
    void makeHurdle(std::int32_t code);
    void armCloudTimer(double ms);
    void restackClouds();
    void allRemoveCloud();
    void allRemoveHurdle();
    const std::vector<std::string>& words() const;
    const std::vector<std::string>& meanings() const;

    BeanStalk& beanStalk;
    PageKit kit_;
    GameRandom random_;
    Phase phase_ = Phase::Loading;
    bool ended_ = false;
    bool paused_ = false;
    bool overlayOpen_ = false;
    bool endRequested_ = false;

    // Layers on bean_mc, bottom first.
    std::shared_ptr<platform::MovieClip> bg_layer, cloud_layer, pop_layer, monster_layer, stalk_mc, genie_m, bubble_mc,
        keyboard_mc, balloon_mc, readyGo_mc, score_mc, energy_mc, clearFront_mc, clearBack_mc;
    std::shared_ptr<platform::TextField> input_txt;

    std::unique_ptr<Bg> bg;
    std::unique_ptr<Score> score;
    std::unique_ptr<Energy> energy;
    std::unique_ptr<BeanItem> item;
    std::unique_ptr<BeanStalkGenie> genie_;
    std::unique_ptr<GiftHandOff> gift_;
    std::uint32_t fullEnergy_ = 0;
    std::uint32_t noCombo_ = 0;  // the combo before the score exists

    // Start and end scenes follow their clips here; the balloon, the ready-go, the bubble's
    // intro and the clear front each in turn.
    ClipCues cues_;

    // The hop of an answer: up, then back down with a sky step for each answer since the last
    // top.
    std::shared_ptr<platform::Tween> hopUp_, hopDown_;
    std::uint32_t pendingSkySteps_ = 0;
    std::shared_ptr<platform::Tween> stalkTween_;
    std::shared_ptr<platform::Timer> endWait_;

    // Schedule.
    std::int32_t curNum_ = 0;
    std::int32_t totalNum_ = 0;
    std::uint32_t step_ = 1;
    std::vector<std::uint32_t> rand_ar;
    std::vector<std::int32_t> cloudSeq_ar;
    std::vector<std::shared_ptr<Hurdle>> hurdle_ar;
    std::uint32_t nextHurdleSeq_ = 1;
    std::shared_ptr<platform::Timer> cloudTimer_;

    // Typing.
    AnswerInput input_;
    std::array<std::int32_t, 28> keyFrame_{};
    std::shared_ptr<platform::Timer> backRepeat_;
    bool keysWired_ = false;

    std::shared_ptr<platform::Sound> snd_ready, snd_go;
    std::vector<std::pair<std::string, std::shared_ptr<platform::Sound>>> effects_;
};

}  // namespace beanStalkPac
