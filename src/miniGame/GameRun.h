#pragma once
// The frame of one typing-game run (the valley and the beanstalk), built by the page machine
// for the game's run page and ended when that page is left. It owns the run's container clip
// (where the run's pages, popups and toasts are drawn), runs the run's own pages in order
// (ready 0, game 1, result 2; a practice run at level 0 starts at the game), one page per
// next-page event dispatched on it, forwards the app's pause and resume to the current page,
// and plays the game's music.
//
// Each game's root derives from it with the game's class-level state and registers its pages
// by builders; a run whose ready page has no builder goes straight to the game, and one whose
// result page has none leaves for the page the run came from, as the result page's home button
// would. A page change inside the next-page dispatch ends the old page there and frees it
// after the event has unwound.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/Page.h"

namespace platform {
class MovieClip;
class Sound;
class SoundChannel;
class Event;
}  // namespace platform

namespace miniGame {

// A page of the run: built with the root, drawn right after, paused and resumed with the app,
// ended before the next.
class RunPage {
public:
    virtual ~RunPage() = default;
    virtual void draw() = 0;
    virtual void stop() {}
    virtual void resume() {}
    virtual void end() = 0;
};

class GameRun : public Page {
public:
    static constexpr std::int32_t START_PAGE = 0;
    static constexpr std::int32_t GAME_PAGE = 1;
    static constexpr std::int32_t END_PAGE = 2;

    using Builder = std::function<std::shared_ptr<RunPage>(GameRun& root)>;
    using Builders = std::map<std::int32_t, Builder>;

    // What differs between the games.
    struct Frame {
        std::string clipName;  // the container's name
        std::string nextPageEvent;
        std::string bgmSymbol;
        double bgmVolume = 0;
        std::uint32_t chooserPage = 0;  // where the run goes back to when not from the home page
    };

    ~GameRun() override;

    void changePage(std::int32_t id);
    void changePageListener(platform::Event& e);
    void stop() override;
    void resume() override;
    void end() override;
    void bgmPlay();
    void bgmStop();

    Tamsel& tamsel;
    // The start reply's reward lists (kind 1 coins, any other rubies), for display.
    std::vector<std::uint32_t> successRewardKind_ar, successRewardNum_ar;
    std::vector<std::uint32_t> failRewardKind_ar, failRewardNum_ar;

    const std::shared_ptr<RunPage>& page() const { return page_; }
    bool musicPlaying() const;
    bool ended() const { return ended_; }

protected:
    GameRun(Tamsel& tamsel, Frame frame, Builders& builders, std::int32_t& curPage);
    // Opens the first page; the game's root calls it once its state is reset.
    void open(std::int32_t level);
    // The game's start and end exchange end with the run.
    virtual void endExchange() {}
    // Sets or removes (an empty builder) the builder of a page id in `table`.
    static void setBuilder(Builders& table, std::int32_t id, Builder build);

    std::shared_ptr<platform::MovieClip> container_;

private:
    void endCurrentPage();
    void leaveRun();

    Frame frame_;
    Builders& builders_;
    std::int32_t& curPage_;
    std::shared_ptr<RunPage> page_;
    std::shared_ptr<platform::Sound> bgm_;
    std::shared_ptr<platform::SoundChannel> bgmChannel_;
    bool ended_ = false;
};

// A game's root: the frame with the game's class-level run state (one run at a time; read and
// written by its pages and its start and end exchange, reset by each new root) and its page
// builders.
template <class Game>
class GameRunOf : public GameRun {
public:
    static inline std::int32_t level = 0;
    static inline std::int32_t unit = 0;
    static inline std::int32_t curPage = -1;
    static inline std::vector<std::uint32_t> useItem_ar;
    static inline std::int32_t score = 0;
    static inline std::int32_t totalScore = 0;
    static inline std::int32_t plusExp = 0;
    static inline std::uint32_t getStar = 0;
    static inline bool isClear = false;
    static inline std::uint32_t beforeLevel = 0;
    static inline std::uint32_t beforePerExp = 0;
    static inline std::uint32_t nextLevel = 0;
    static inline std::uint32_t nextPerExp = 0;

    using PageBuilder = std::function<std::shared_ptr<RunPage>(Game& root)>;
    // The builder of a page id (the ready page 0, the game 1, the result page 2); an empty
    // builder removes it.
    static void setPageBuilder(std::int32_t id, PageBuilder build) {
        Builder wrapped;
        if (build) wrapped = [build = std::move(build)](GameRun& root) { return build(static_cast<Game&>(root)); };
        setBuilder(builders(), id, std::move(wrapped));
    }

protected:
    GameRunOf(Tamsel& t, Frame frame, std::uint32_t lv, std::uint32_t un)
        : GameRun(t, std::move(frame), builders(), curPage) {
        level = static_cast<std::int32_t>(lv);
        unit = static_cast<std::int32_t>(un);
        curPage = -1;
        useItem_ar.clear();
        score = totalScore = plusExp = 0;
        getStar = 0;
        isClear = false;
        beforePerExp = beforeLevel = nextPerExp = nextLevel = 0;
    }

private:
    static Builders& builders() {
        static Builders table;
        return table;
    }
};

}  // namespace miniGame
