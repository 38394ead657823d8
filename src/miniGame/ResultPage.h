#pragma once
// The result page of a typing game run (the valley and the beanstalk share it): the clear or
// game-over layout with its sound, the leading genie pleased or sad, the coins of the run, the
// best score and the new-record badge, the score rolled up digit by digit, the stars, the
// point items' bonuses added to the shown score, and the experience bar across the levels
// gained; once all of it has ended and a level was gained, the level-up popup. Home leaves the
// run at any moment.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
class Sound;
class SoundChannel;
class Timer;
}  // namespace platform
class Tamsel;

namespace miniGame {

class ExpBarRun;
class PopupLevelUp;

// What a game gives its result page: its art, its run state and where home is.
struct ResultGame {
    std::string clearSymbol, overSymbol, levelUpSymbol;
    std::shared_ptr<platform::MovieClip> container;
    bool isClear = false;
    std::uint32_t getStar = 0;
    std::int32_t* score = nullptr;  // the play score; the shown bonuses are added to it
    std::vector<std::uint32_t> useItem;
    std::vector<std::uint32_t> successKind, successNum, failKind, failNum;
    std::uint32_t bestScore = 0;
    std::uint32_t beforeLevel = 0, beforePerExp = 0, nextLevel = 0, nextPerExp = 0;
    std::uint32_t rewardMode = 1;  // 1 a replay, 2 and 3 the two gift kinds of today's units
    std::uint32_t homePage = 0;  // home when the run did not come from the home page
    bool endStopsAllSounds = true;
    // Puts the game's genie, pleased or sad, into `container`; the function returned ends it.
    std::function<std::function<void()>(platform::MovieClip& container, bool cleared)> placeGenie;
};

class ResultPage : public platform::Lifetime {
public:
    static constexpr double STAR_DELAY_MS = 667, RECORD_DELAY_MS = 1000;
    static constexpr int STAR_NEXT_CUE = 20, STAR_SOUND_CUE = 22, RECORD_SOUND_CUE = 8;
    static constexpr std::uint32_t SCORE_PLACES = 7, COIN_PLACES = 6, ITEM_SLOTS = 3;

    ResultPage(Tamsel& tamsel, ResultGame game);
    ~ResultPage();
    ResultPage(const ResultPage&) = delete;
    ResultPage& operator=(const ResultPage&) = delete;

    void drawPage();
    void end();

    bool isNewRecord() const { return isNewRecord_; }
    std::uint32_t plusCoin() const { return plusCoin_; }
    std::int64_t shownScore() const { return shown_; }
    const std::vector<std::uint32_t>& showItems() const { return showItem_ar; }
    bool sequenceOver() const { return !scoreRunning_ && !starRunning_ && !recordRunning_ && !expRunning_; }
    const PopupLevelUp* levelUpPopup() const { return popup_.get(); }
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }

private:
    std::shared_ptr<platform::MovieClip> child(const std::string& path) const;
    void drawCounter(const std::string& holder, std::uint32_t places, std::int64_t value, int frameOfZero,
                     const char* comma0, const char* comma1);
    void drawScorePlaces();
    void startPage(int step);
    void startRoll();
    void onFrame(platform::Event& e);
    void rollTick();
    void rollEnded();
    void nextItem();
    void startStar(std::uint32_t k);
    void starTick();
    void recordTick();
    void phaseEnded();
    void onHome(platform::Event& e);
    void playLoop();
    void stopLoop();

    Tamsel& tamsel_;
    ResultGame game_;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<platform::Sound> snd_clear, snd_over, snd_score, snd_star, snd_record;
    std::shared_ptr<platform::SoundChannel> scoreChannel_;
    std::shared_ptr<platform::Timer> starTimer_, recordTimer_;
    std::unique_ptr<ExpBarRun> bar_;
    std::unique_ptr<PopupLevelUp> popup_;
    std::function<void()> endGenie_;
    std::vector<std::uint32_t> showItem_ar;
    bool isNewRecord_ = false, isLevelUp_ = false;
    std::uint32_t plusCoin_ = 0;
    std::int64_t shown_ = 0;
    // The roll: the place rolling and its frames gone by; the point item being added.
    std::uint32_t rollPlace_ = 0, rollPlaces_ = 1;
    int rollTicks_ = 0;
    bool rolling_ = false;
    std::uint32_t itemIdx_ = 0;
    // The stars: which are watched, the last frame seen of each.
    struct StarWatch {
        bool watched = false, nextDone = false;
        int last = 0;
    };
    StarWatch stars_[3];
    int recordLast_ = 0;
    bool recordWatched_ = false;
    bool scoreRunning_ = false, starRunning_ = false, recordRunning_ = false, expRunning_ = false;
    bool drawn_ = false;
};

}  // namespace miniGame
