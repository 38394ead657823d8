#pragma once
// The valley battle, page 1 of a run. It posts the start request, plays a short start
// sequence, then the unit's words one round each: the child sees the Korean meaning, hears the
// word and spells it on letter keys (the word's letters and a few distractors) against a
// countdown. A right word scores by the seconds left and the combo of right first tries; a
// wrong one brings a monster's attack and a retry with hints. Words missed once come again
// after the main words for half points. Stages 1 to 10 bring their monsters; stages 4, 7 and
// 10 change the map. The game is over when the own genie's energy is gone, cleared after the
// last word; then the end request, and the next page.
//
// The page runs on frame watches (the start sequence, the holders' exits and entrances, the
// end animations), one step timer at a time (the next word, the attack, the damage, the
// retry), the countdown and the time stop's timer. While the app is away (Valley::isStop)
// the countdown, the start sequence's genie entrance and ready-go, the end animations and
// the closing exits wait; one-shot timers run on. end() ends every timer, watch, sound,
// request, monster, the map and the genies; nothing of the page runs after it.
//
// The draws (word order, distractors, key places, the active monster, the target of a hit,
// the dictionary's slots) come from the page's own BattleRandom, in that order of the rules.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kingOfvalley/BattleRandom.h"
#include "kingOfvalley/Valley.h"
#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class MovieClip;
class Sound;
class SoundChannel;
class Timer;
class TextField;
class Event;
}  // namespace platform

namespace kingOfvalley {

class ValleyGenie;
class PopupGift;
class Monster;
class Map;

class GamePage : public RunPage, public platform::Lifetime {
public:
    static constexpr std::uint32_t TIME_ITEM = 0, DIC_ITEM = 1;

    explicit GamePage(Valley& valley);
    ~GamePage() override;

    void draw() override;
    void stop() override;
    void resume() override;
    void end() override;

    // "snd_timer" or "snd_input" while effect sounds are on; other names do nothing.
    void playSnd(const std::string& name);
    std::int32_t randRange(std::int32_t min, std::int32_t max) { return random_.randRange(min, max); }
    std::vector<std::uint32_t> shuffle(std::uint32_t n) { return random_.shuffle(n); }
    void showMapBlind();
    void closeMapBlind();

    // What the page is at, for the tests and the debug output.
    struct State {
        std::uint32_t curSeq, totalSeq, stageLevel, comboNum, wrongNum, remainTime, timeLimit;
        std::uint32_t curLetterSeq, keyboardBtnNum, startGameSeq;
        bool isOXing, isWrongStudy, isUsingItem_time, isUsingItem_change, keysOn, gameOver, cleared;
        std::array<std::uint32_t, 2> item_ar;
        std::vector<std::uint32_t> wrongWord_ar;
    };
    State state() const;
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    ValleyGenie* genie() const { return genie_.get(); }
    ValleyGenie* companion() const { return fGenie_.get(); }
    const std::vector<std::unique_ptr<Monster>>& monsters() const { return monster_ar; }
    std::uint32_t activeMonster() const { return enableMonsterIdx; }
    Map* map() const { return map_.get(); }
    // The word of the round now (empty before the words came).
    std::string currentWord() const;
    std::vector<std::string> watches() const;

private:
    // ---- Flow and word rounds (GamePage.cpp) ----
    void onGameStart(platform::Event& e);
    void onStartFailed(platform::Event& e);
    void startSequence(std::uint32_t step);
    void initGame();
    std::uint32_t wordIndex() const;
    void playWord(std::function<void()> then);
    void onSoundTap(platform::Event& e);
    void checkOX();
    void showPoints(std::uint32_t points);
    void drawScore();
    void nextWord();
    void genieFaces(const char* situation);
    void effect(const std::shared_ptr<platform::Sound>& sound);
    void setStep(std::function<void()> fn, double ms);
    void cancelStep();

    // ---- Attacks, map changes and the ends (GameBattle.cpp) ----
    void setupGenies();
    void monsterCreate();
    void monsterInit();
    void monsterAngry();
    void monsterDelete();
    void monsterAttack();
    void genieDamage();
    void reStart();
    void companionLeaves();
    void changeMap(std::uint32_t step);
    void onMapFadeIn(platform::Event& e);
    void onMapEnd(platform::Event& e);
    void closeBattle(bool clear);
    void playEndAnimation(const char* symbol, double x, double y, int soundCue,
                          const std::shared_ptr<platform::Sound>& sound, std::function<void()> done);
    void drawGameOver(std::uint32_t step);
    void drawGameClear(std::uint32_t step);
    void holdersExit(bool pauseHolds, bool takeOff, bool hide, const std::function<void()>& ownOut);
    void getPlusExp(bool gameOver);
    void getTotalScore();
    void loadEndData();
    void onEndData(platform::Event& e);
    void onEndFailed(platform::Event& e);
    bool companionPresent() const { return fGenie_ && !companionLeaving_; }
    void layerMonstersUnderWordBox(bool under);

    // ---- Word box, keys, countdown and items (GameWordBox.cpp) ----
    void drawTextBox();
    void drawInputTextBox();
    void drawInitTextBox();
    void drawClock();
    void startClock();
    void stopClock();
    void drawSecond();
    void isEnableKeyboard(bool on);
    void armKeys();
    void onKeyPress(platform::Event& e);
    void onDeletePress(platform::Event& e);
    void selKey(std::uint32_t slot, std::uint32_t key);
    void showKey(std::uint32_t key);
    void showHints();
    void itemOnOff(std::uint32_t kind, bool on);
    void onTimeItem(platform::Event& e);
    void onDicItem(platform::Event& e);
    void useItemTime();
    void stopItemTime();
    void stopItemTimeEnd();
    void useItemDic();
    std::shared_ptr<platform::MovieClip> keyClip(std::uint32_t key) const;
    std::shared_ptr<platform::MovieClip> rowClip(const std::string& name, std::uint32_t slot) const;
    std::shared_ptr<platform::TextField> rowText(const std::string& name, std::uint32_t slot) const;

    // ---- Frame watches ----
    void watch(const std::string& name, std::function<void()> step);
    void unwatch(const std::string& name);
    bool watching(const std::string& name) const;
    void onFrame(platform::Event& e);

    std::shared_ptr<platform::MovieClip> child(const std::string& path) const;

    Valley& valley;
    PageKit kit_;
    BattleRandom random_;
    std::unique_ptr<PopupGift> gift_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::unique_ptr<ValleyGenie> genie_, fGenie_;
    std::shared_ptr<Map> map_;
    std::vector<std::unique_ptr<Monster>> monster_ar;
    std::uint32_t enableMonsterIdx = 0;

    std::vector<std::uint32_t> randSeq_ar;
    std::uint32_t startGameSeq = 0;
    std::array<std::uint32_t, 2> item_ar{};
    std::array<bool, 2> itemOn_{};
    std::uint32_t curSeq = 0;
    std::uint32_t totalSeq = 0;
    std::uint32_t curLetterSeq = 0;
    std::vector<std::uint32_t> writeKeySeq_ar, writeInputSeq_ar;
    std::uint32_t totalLetterSeq = 0;
    std::uint32_t wrongLetterNum = 0;
    std::uint32_t totalLetterNum = 0;
    std::uint32_t keyboardBtnNum = 17;
    std::uint32_t stageLevel = 1;
    std::uint32_t timeLimit = 0, remainTime = 0;
    bool isOXing = false;
    bool isWrongStudy = false;
    bool isUsingItem_time = false;
    bool isUsingItem_change = false;
    std::vector<std::uint32_t> wrongWord_ar;
    std::uint32_t wrongNum = 0;
    std::uint32_t comboNum = 0;
    std::vector<bool> lowerCase_ar;

    std::shared_ptr<platform::Timer> intervalId, time_intervalId, item_intervalId;
    std::vector<char> keyLetter_;  // by key number; 0 when the key is not in use
    std::vector<bool> keyUsed_;
    std::vector<bool> slotFilled_;
    bool keysOn_ = false;
    bool soundOn_ = false;
    bool wordsArrived_ = false;
    bool companionLeaving_ = false;
    bool changingMap_ = false;
    bool clearing_ = false;
    bool gameOver_ = false;
    bool cleared_ = false;
    bool ended_ = false;
    std::shared_ptr<platform::MovieClip> blind_mc, mapBlind_mc, talkBox_mc, readyGo_mc, endAni_mc;
    std::shared_ptr<platform::SoundChannel> wordChannel_;

    struct Watch {
        std::string name;
        std::uint64_t id;
        std::function<void()> step;
    };
    std::uint64_t watchIds_ = 0;
    std::vector<Watch> watches_;

    std::shared_ptr<platform::Sound> snd_correct, snd_correct_combo, snd_incorrect, snd_ready, snd_go, snd_reward_alert,
        snd_input, snd_timer, snd_timeover, snd_ice, snd_gameover, snd_gameclear;
};

}  // namespace kingOfvalley
