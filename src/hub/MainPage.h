#pragma once
// The home page: counters, the leading genie with its guide balloon, the banner carousel of
// five tabs (word study, valley, beanstalk, gacha, friends) and the content of the tab shown:
// today's units of word study and of the two games, the three kinds of draw, the friend
// actions. It sends no requests; every navigation goes through the page machine, and at most
// one of them leaves the page (the latch).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/Page.h"
#include "shell/PageKit.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"

class Tamsel;
class Genie;
class HomeCarousel;
class PopupPresent;
struct TodayUnit;

class MainPage : public Page {
public:
    // Where the code places what the art leaves free (page clip coordinates).
    static constexpr double BANNER_X = 90, BANNER_Y = 175;
    // The genie stands on the hill of the art, centred here.
    static constexpr double GENIE_X = 275, GENIE_Y = 875;
    static constexpr double GENIE_SCALE = 1.2;
    // Word-study cells: a pitch of 202 from x 57; game cells: their own width from x 41.
    static constexpr double VOCA_CELL_X = 57, VOCA_CELL_PITCH = 202;
    static constexpr double GAME_CELL_X = 41;

    explicit MainPage(Tamsel& tamsel);
    ~MainPage() override;

    // The carousel at rest on `tab` and that tab's content.
    void drawPage(std::uint32_t tab);
    // The gacha tab to open (0 snacks, 1 items, 2 genies).
    std::uint32_t getNextPage() const { return nextPageNum; }
    HandOver handOver(std::uint32_t nextPage) const override;
    void end() override;

    // For the tests and the debug output.
    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    HomeCarousel* carousel() const { return carousel_.get(); }
    PopupPresent* popupPresent() const { return popupPresent_.get(); }
    bool latchOpen() const { return btnEnable; }

private:
    struct Cell {
        std::uint32_t level = 0, unit = 0, rubySeq = 0, kind = 0, stars = 0;
    };
    enum class CellAction { VocaStudy, VocaFinal, Valley, Bean };

    void makePage();
    void drawContent();
    void drawVocaTab();
    void drawGameTab(bool valley);
    void drawGachaTab();
    void drawFriendTab();
    void drawText(int situation);
    void playBalloon();
    // Cell i of today's row in `content`: hidden past the n shown (null then); otherwise it
    // holds units[i] for its tap, shows its done or open frame and listens for the tap.
    std::shared_ptr<platform::MovieClip> showCell(const std::shared_ptr<platform::MovieClip>& content, int i, int n,
                                                  const std::vector<TodayUnit>& units);
    void armPressButton(const char* name, void (MainPage::*tap)(platform::Event&));
    void showFinger(bool show);

    void onCellTap(platform::Event& e);
    void goGacha(platform::Event& e);
    void goFriend(platform::Event& e);
    void goT9dInfo(platform::Event& e);
    void showSideMenu(platform::Event& e);
    void leftMovePageListener(platform::Event& e);
    void rightMovePageListener(platform::Event& e);
    void btn_down(platform::Event& e);
    void btn_out(platform::Event& e);
    void onBannerTap(int tab);
    void startRun(const Cell& cell, std::uint32_t page);
    void navigate(std::uint32_t page);

    Tamsel& tamsel;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<Genie> genie;
    std::shared_ptr<platform::MovieClip> genie_mc;
    std::shared_ptr<platform::MovieClip> finger_mc;
    std::shared_ptr<PopupPresent> popupPresent_;
    std::shared_ptr<platform::Sprite> mainBanner;
    std::vector<std::shared_ptr<platform::MovieClip>> pageMc_ar;
    std::shared_ptr<HomeCarousel> carousel_;
    bool btnEnable = true;
    std::uint32_t nextPageNum = 0;
    int shownTab_ = -1;
    std::array<Cell, 4> cells_{};
    CellAction cellAction_ = CellAction::VocaStudy;
};
