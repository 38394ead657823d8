#pragma once
// The root of one valley run, built by the page machine for VALLEY_RUNNING and ended when that
// page is left. It holds the run's state (class-level, reset by each new root), owns the
// container `valley_mc` where the run's pages, popups and toasts are drawn, runs the run's own
// pages in order (ready 0, battle 1, result 2; a practice run at level 0 starts at the battle),
// one page per "valley_next_page" dispatched on it, forwards the app's pause and resume to the
// current page, and plays the valley music.
//
// The ready and result pages are registered by their own builders (setPageBuilder); a run
// whose ready page has none goes straight to the battle, and one whose result page has none
// leaves for the page the run came from, as the result page's home button would.
#include <cstdint>
#include <functional>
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

namespace kingOfvalley {

class StudyData;
class EndData;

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

class Valley : public Page {
public:
    static constexpr std::int32_t START_PAGE = 0;
    static constexpr std::int32_t GAME_PAGE = 1;
    static constexpr std::int32_t END_PAGE = 2;
    static constexpr const char* VALLEY_PRACTICESTART = "/app/t9d/valley/valley_practiceStart.html";
    static constexpr const char* VALLEY_START = "/app/t9d/valley/valley_start.html";
    static constexpr const char* VALLEY_END = "/app/t9d/valley/valley_end.html";

    // The run's state, read and written by its pages and its start and end exchange.
    static inline std::int32_t level = 0;
    static inline std::int32_t unit = 0;
    static inline std::int32_t curPage = -1;
    static inline std::vector<std::uint32_t> useItem_ar;
    static inline std::int32_t score = 0;
    static inline std::int32_t totalScore = 0;
    static inline std::int32_t plusExp = 0;
    static inline std::uint32_t getStar = 0;
    static inline bool isStop = false;
    static inline bool isClear = false;
    static inline std::uint32_t beforeLevel = 0;
    static inline std::uint32_t beforePerExp = 0;
    static inline std::uint32_t nextLevel = 0;
    static inline std::uint32_t nextPerExp = 0;

    using PageBuilder = std::function<std::shared_ptr<RunPage>(Valley& root)>;
    // The builder of a page id (the ready page 0, the battle 1, the result page 2); an empty
    // builder removes it.
    static void setPageBuilder(std::int32_t id, PageBuilder build);

    Valley(Tamsel& tamsel, std::uint32_t level, std::uint32_t unit);
    ~Valley() override;

    void changePage(std::int32_t id);
    void changePageListener(platform::Event& e);
    void stop() override;
    void resume() override;
    void end() override;
    void bgmPlay();
    void bgmStop();

    Tamsel& tamsel;
    std::shared_ptr<StudyData> studydata;
    std::shared_ptr<EndData> enddata;
    std::shared_ptr<platform::MovieClip> valley_mc;
    // The start reply's reward lists (kind 1 coins, any other rubies), for display.
    std::vector<std::uint32_t> successRewardKind_ar, successRewardNum_ar;
    std::vector<std::uint32_t> failRewardKind_ar, failRewardNum_ar;

    const std::shared_ptr<RunPage>& page() const { return page_; }
    bool musicPlaying() const;

private:
    void endCurrentPage();
    void leaveRun();

    std::shared_ptr<RunPage> page_;
    std::shared_ptr<platform::Sound> bgm_;
    std::shared_ptr<platform::SoundChannel> bgmChannel_;
    double bgmVolume_ = 0.6;
    bool ended_ = false;
};

}  // namespace kingOfvalley
