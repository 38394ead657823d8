// The beanstalk run's root: its pages in order, one per next-page event, the class-level state
// of a run reset by the next, pause forwarding, its music and what leaving it takes away.
#include "BeanFixture.h"

#include "platform/Runtime.h"

namespace beantest {
namespace {

class BeanRoot : public BeanFixture {
protected:
    BeanRoot() { standIn(BeanStalk::GAME_PAGE, "game", false); }
    std::shared_ptr<StandInPage> page(const std::string& name) { return standIns[name].lock(); }
};

TEST_F(BeanRoot, ARunGoesReadyGameResultOnePageAnEventAndLevelZeroStartsAtTheGame) {
    picks = {11, 14};
    enterRun(1, 6);
    ASSERT_NE(root(), nullptr);
    EXPECT_TRUE(h.exists("bean_mc"));
    // The ready stand-in moved the run on inside its own draw: it was ended there, and freed
    // only once the event had unwound.
    EXPECT_EQ(runLog, (std::vector<std::string>{"draw ready", "end ready", "draw game", "free ready"}));
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
    EXPECT_EQ(BeanStalk::useItem_ar, (std::vector<std::uint32_t>{11, 14}));
    EXPECT_EQ(BeanStalk::level, 1);
    EXPECT_EQ(BeanStalk::unit, 6);

    runLog.clear();
    page("game")->next();
    h.frames(1);
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::END_PAGE);
    EXPECT_EQ(runLog, (std::vector<std::string>{"end game", "draw result", "free game"}));

    // The run is left: the page ends, the container goes, the page id is none.
    doc->changePage(Tamsel::MAIN_PAGE);
    h.frames(2);
    EXPECT_EQ(BeanStalk::curPage, -1);
    EXPECT_FALSE(h.exists("bean_mc"));
    EXPECT_EQ(runLog.back(), "free result");

    // A practice run: no ready page, no items, and a new root resets the state of the last.
    BeanStalk::score = 77;
    BeanStalk::totalScore = 88;
    BeanStalk::plusExp = 9;
    BeanStalk::getStar = 3;
    BeanStalk::isClear = true;
    BeanStalk::nextLevel = BeanStalk::nextPerExp = BeanStalk::beforeLevel = BeanStalk::beforePerExp = 4;
    runLog.clear();
    enterRun(0, 1);
    EXPECT_EQ(runLog, (std::vector<std::string>{"draw game"}));
    EXPECT_TRUE(BeanStalk::useItem_ar.empty());
    EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
    for (auto v : {BeanStalk::score, BeanStalk::totalScore, BeanStalk::plusExp}) EXPECT_EQ(v, 0);
    for (auto v : {BeanStalk::getStar, BeanStalk::nextLevel, BeanStalk::nextPerExp, BeanStalk::beforeLevel,
                   BeanStalk::beforePerExp})
        EXPECT_EQ(v, 0u);
    EXPECT_FALSE(BeanStalk::isClear);
}

TEST_F(BeanRoot, WithoutAResultPageTheRunLeavesForWhereItCameFrom) {
    BeanStalk::setPageBuilder(BeanStalk::END_PAGE, {});
    enterRun();
    page("game")->next();
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::BEANSTALK_PAGE);

    Tamsel::before_page = Tamsel::MAIN_PAGE;
    Tamsel::cur_page = Tamsel::MAIN_PAGE;
    doc->changePage(Tamsel::BEAN_RUNNING);
    h.frames(1);
    page("game")->next();
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

TEST_F(BeanRoot, PauseReachesThePageAndTheMusicIsTheGamesToStart) {
    BeanStalk::setPageBuilder(BeanStalk::START_PAGE, [this](BeanStalk& r) {
        auto p = std::make_shared<StandInPage>(r, picks, runLog, "ready", false);
        standIns["ready"] = p;
        return p;
    });
    Tamsel::isBgmSnd = true;
    enterRun();
    // The ready page is silent of the game's music through a trip to the background.
    h.deactivate();
    h.advance(1000);
    h.activate();
    EXPECT_EQ(runLog, (std::vector<std::string>{"draw ready", "stop ready", "resume ready"}));
    EXPECT_FALSE(root()->musicPlaying());
    for (const auto& s : h.sounds().playedSounds()) EXPECT_NE(s, "$snd_beanstalk_bgm");

    page("ready")->next();
    root()->bgmPlay();
    EXPECT_TRUE(root()->musicPlaying());
    bool atVolume = false;
    for (const auto& p : h.sounds().plays())
        if (p.sound == "$snd_beanstalk_bgm") atVolume = p.volume == 0.4 && p.loops == 100;
    EXPECT_TRUE(atVolume);
    // Leaving stops the game's music; the page machine brings the main music back.
    doc->changePage(Tamsel::MAIN_PAGE);
    h.frames(2);
    EXPECT_TRUE(doc->isBgmPlaying);
    for (auto id : h.sounds().playingChannels()) {
        for (const auto& p : h.sounds().plays()) {
            if (p.channel == id) {
                EXPECT_NE(p.sound, "$snd_beanstalk_bgm");
            }
        }
    }

    // No music without the music switch.
    Tamsel::isBgmSnd = false;
    Tamsel::cur_page = Tamsel::BEANSTALK_PAGE;
    doc->changePage(Tamsel::BEAN_RUNNING);
    h.frames(1);
    root()->bgmPlay();
    EXPECT_FALSE(root()->musicPlaying());
    Tamsel::isBgmSnd = true;
}

}  // namespace
}  // namespace beantest
