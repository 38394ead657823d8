// The beanstalk's ready and result pages, driven as a child would: the picks' cost and the three
// refusals around their limits, the picks sent in slot order by the start request, and the
// result page's layouts, counters, point items, level gains, and home at any moment with
// nothing left to fire and nothing of other pages silenced.
#include "BeanFixture.h"

#include "account/Item.h"
#include "beanStalkPac/EndData.h"
#include "beanStalkPac/EndPage.h"
#include "beanStalkPac/StartPage.h"
#include "beanStalkPac/StudyData.h"
#include "miniGame/PopupLevelUp.h"
#include "platform/Runtime.h"

namespace beantest {
namespace {

using beanStalkPac::EndPage;
using beanStalkPac::StartPage;

// The game page as far as the ready page needs it: it posts the start request when drawn.
class PostingGamePage : public beanStalkPac::RunPage {
public:
    // Like every page of the run it is built with the root, and keeps only a reference: the root
    // owns its pages and outlives them.
    explicit PostingGamePage(BeanStalk& root) : root_(root) {}
    void draw() override {
        // The root holds the request object, so it is still there when the reply comes after
        // draw() has returned.
        root_.studydata = std::make_shared<beanStalkPac::StudyData>(root_);
        root_.studydata->loadData();
    }
    void end() override {}

private:
    BeanStalk& root_;
};

// Runs the real ready page against PostingGamePage, so a start that passes ends in a request these
// tests can read, with no game played.
class BeanReady : public BeanFixture {
protected:
    inline static const std::string kPage = "bean_mc.gameReady_m.";

    BeanReady() {
        BeanStalk::setPageBuilder(BeanStalk::START_PAGE, [](BeanStalk& r) { return std::make_shared<StartPage>(r); });
        BeanStalk::setPageBuilder(BeanStalk::GAME_PAGE,
                                  [](BeanStalk& r) { return std::make_shared<PostingGamePage>(r); });
    }
    // A member with `coins`, `snacks` of the leader's favourite (item 1) and the given items.
    void stock(std::int32_t coins, std::int32_t snacks,
               const std::vector<std::pair<std::uint32_t, std::int32_t>>& items = {}) {
        member(coins);
        // member() has just given ten of item 1. Without this clear the snack count would be 10 +
        // `snacks`, and the limits tested around 3 snacks would not be met.
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, snacks);
        for (const auto& [id, n] : items) Tamsel::item_info->plusItem(id, n);
    }
    StartPage* ready() const { return root() ? root()->pageAs<StartPage>() : nullptr; }
    int frame(const std::string& path) {
        // A missing clip gives -1, which no real frame equals, so a wrong path fails the
        // comparison instead of passing as an unpicked or empty state.
        auto clip = h.find<platform::MovieClip>(kPage + path);
        return clip ? clip->currentFrame() : -1;
    }
    bool shown(const std::string& path) {
        auto clip = h.find<platform::MovieClip>(kPage + path);
        return clip && clip->visible();
    }
    // Slot s stands for item 11 + s, so slot 3 is item 14 and slot 5 is item 16.
    void pick(std::uint32_t slot) { ASSERT_TRUE(h.tap(kPage + "item_" + std::to_string(slot))); }
    // A counter's slots read from the highest, digit d at frame d + zero.
    std::string digits(const std::string& holder, int places, int zero) {
        std::string s;
        // num_0 holds the units. With zero = 1, the number 37 on four places is read from frames
        // 1, 1, 4, 8 as "0037". Visibility is not looked at, so leading noughts count.
        for (int i = places - 1; i >= 0; --i) s += std::to_string(frame(holder + ".num_" + std::to_string(i)) - zero);
        return s;
    }
    std::string openBoxText() {
        for (const auto& box : AlertPopup::alertPopup_ar())
            if (box && box->isOpen()) return box->str();
        return "";
    }
    void leave() {
        // The list of boxes belongs to the class, not to the page, so a box left open here would
        // be found by openBoxText() in the next round.
        for (const auto& box : AlertPopup::alertPopup_ar()) box->end();
        doc->changePage(Tamsel::BEANSTALK_PAGE);
        h.frames(1);
    }
};

TEST_F(BeanReady, ShowsTheBeanstalkBarTheUnitOnFourPlacesAndTheOwnedCounts) {
    stock(0, 3, {{11, 2}, {16, 4}});
    enterRun(2, 37);
    ASSERT_NE(ready(), nullptr);
    EXPECT_EQ(frame("gnb_m"), 3);
    EXPECT_EQ(frame("textLevelUnit_m"), 2);
    EXPECT_EQ(digits("textLevelUnit_m", 4, 1), "0037");
    // An owned count n shows as frame n + 1: two of item 11 give frame 3. Item 16 stays at frame 1
    // although four were stocked.
    EXPECT_EQ(frame("item_0"), 3);
    EXPECT_EQ(frame("item_5"), 1) << "item 16 is never owned";
    EXPECT_EQ(digits("coin_m.coin", 5, 2), "00000");
    EXPECT_TRUE(doc->isBgmPlaying);
}

// Items 11 to 14 cost 5000 each, item 15 costs 10000 and item 16 costs 20000. Owning one makes a
// pick free, except for item 16, which is charged even with three in stock.
TEST_F(BeanReady, TheCostOfEachPickSetAndTheThreeRefusalsAroundTheirLimits) {
    const struct {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::int32_t>> owned;
        std::vector<std::uint32_t> slots;
        std::string cost;
    } costs[] = {
        {"items 11 to 14 not owned", {}, {0, 1, 2, 3}, "20000"},
        {"item 15", {}, {4}, "10000"},
        {"item 16, owned or not", {{16, 3}}, {5}, "20000"},
        {"owned picks below 16 cost nothing", {{11, 1}, {15, 1}}, {0, 4}, "00000"},
        {"all six", {}, {0, 1, 2, 3, 4, 5}, "50000"},
    };
    for (const auto& c : costs) {
        SCOPED_TRACE(c.what);
        // With no coins at all the picks are still taken and priced; the shortage matters only
        // when start is tapped.
        stock(0, 3, c.owned);
        enterRun();
        for (auto s : c.slots) pick(s);
        EXPECT_EQ(digits("coin_m.coin", 5, 2), c.cost);
        leave();
    }

    // Items 14 and 16 cost 25000; the leader's favourite snack is item 1.
    const struct {
        // The rows stand on both sides of each limit: 24999 is one coin short of 5000 + 20000, and
        // 2 snacks are one short of the 3 a game needs. Being short of both has a text of its own.
        std::int32_t coins, snacks;
        const char* text;  // null: the game starts
    } limits[] = {
        {24999, 2, "간식과 코인이 부족해요.\n코인을 더 모으고 간식을 뽑아보세요."},
        {24999, 3, "코인이 부족해요.\n아이템 사용을 취소하세요."},
        {25000, 2, "지니의 간식이 부족해요.\n코인으로 부족한 간식을 뽑아보세요."},
        {25000, 3, nullptr},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.snacks) + " snacks");
        stock(c.coins, c.snacks);
        enterRun();
        pick(3);
        pick(5);
        ASSERT_TRUE(h.tap(kPage + "btn_start"));
        h.frames(1);
        if (c.text) {
            EXPECT_EQ(openBoxText(), c.text);
            EXPECT_EQ(AlertPopup::alertPopup_ar().back()->kind(), 1u);
            EXPECT_NE(ready(), nullptr);
            // A refused start must not hand over the picks: they reach `useItem_ar` only when the
            // run moves on.
            EXPECT_TRUE(BeanStalk::useItem_ar.empty());
            EXPECT_EQ(frame("item_3"), 12) << "the picks stay";
        } else {
            EXPECT_EQ(openBoxText(), "");
            EXPECT_EQ(BeanStalk::curPage, BeanStalk::GAME_PAGE);
            EXPECT_EQ(Tamsel::getCoin(), 25000) << "nothing is paid on the ready page";
        }
        leave();
    }
    // No round clears the request log, so this one count covers all four rows and shows that the
    // three refusals sent nothing.
    EXPECT_EQ(h.net().requestsTo(START).size(), 1u) << "only the start that passed";
}

TEST_F(BeanReady, PicksTappedAs14Then11Then16AreSentInSlotOrder) {
    stock(50000, 5);
    // The reply refuses the start, which is enough here: only the request that went out is
    // examined.
    h.net().on(START).reply(200, "<DATA><RS>false</RS><MSG>x</MSG></DATA>");
    enterRun(1, 6);
    for (std::uint32_t slot : {3u, 0u, 5u}) pick(slot);
    ASSERT_TRUE(h.tap(kPage + "btn_start"));
    EXPECT_EQ(BeanStalk::useItem_ar, (std::vector<std::uint32_t>{11, 14, 16}));
    // The request need not leave in the frame of the tap, so wait for it before reading the log.
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(START).empty(); }, 2000));
    const auto sent = h.net().requestsTo(START)[0];
    EXPECT_EQ(sent.field("useItem"), "11|14|16");
    EXPECT_EQ(sent.field("unit"), "6");
    EXPECT_FALSE(sent.hasField("friendUidx"));
}

// Each case names only what it sets; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

struct RunState {
    // The defaults make a cleared run with a new record (12345 against 1000) and no level gained.
    // Designated initializers must follow the order of these fields, so moving one breaks the
    // cases below.
    bool clear = true;
    std::uint32_t stars = 3;
    std::int32_t score = 12345;
    std::uint32_t best = 1000;
    std::vector<std::uint32_t> items;
    // The `Per` values are per cents of the experience bar within their level, so a run from level
    // 1 at 90 to level 2 at 10 is a gain.
    std::uint32_t beforeLevel = 4, beforePer = 50, nextLevel = 4, nextPer = 80;
    std::uint32_t mode = 1;
};

// Shows the real result page without playing: the run is entered, its state is written by hand,
// and the root is then sent straight to the end page.
class BeanResult : public BeanFixture {
protected:
    inline static const std::string kPage = "bean_mc.resultPage_m.";

    BeanResult() {
        BeanStalk::setPageBuilder(BeanStalk::END_PAGE, [](BeanStalk& r) { return std::make_shared<EndPage>(r); });
    }
    // The run's state as its end reply leaves it, then the result page.
    void show(const RunState& run, std::uint32_t from = Tamsel::BEANSTALK_PAGE) {
        // The run remembers the page it was entered from, and the home button goes back there, so
        // `from` has to be current before the run starts.
        doc->changePage(from);
        h.frames(1);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 6;
        Tamsel::startRubyCoinIdx = run.mode;
        doc->changePage(Tamsel::BEAN_RUNNING);
        h.frames(1);
        BeanStalk& r = *root();
        BeanStalk::isClear = run.clear;
        BeanStalk::getStar = run.stars;
        BeanStalk::score = run.score;
        BeanStalk::useItem_ar = run.items;
        BeanStalk::beforeLevel = run.beforeLevel;
        BeanStalk::beforePerExp = run.beforePer;
        BeanStalk::nextLevel = run.nextLevel;
        BeanStalk::nextPerExp = run.nextPer;
        // The two lists hold different amounts of kind 1, so the coin counter tells which was
        // used: 3000 for success, 700 for failure.
        r.successRewardKind_ar = {1, 2};
        r.successRewardNum_ar = {3000, 5};
        r.failRewardKind_ar = {1};
        r.failRewardNum_ar = {700};
        // This has to be in place before the page changes, since the best score reaches the result
        // page through it.
        r.enddata = std::make_shared<beanStalkPac::EndData>(r);
        r.enddata->bestScore = run.best;
        r.changePage(BeanStalk::END_PAGE);
    }
    miniGame::ResultPage* result() const {
        auto* e = root() ? root()->pageAs<EndPage>() : nullptr;
        return e ? &e->result() : nullptr;
    }
    std::shared_ptr<platform::MovieClip> clip(const std::string& path) {
        return h.find<platform::MovieClip>(kPage + path);
    }
    int frame(const std::string& path) {
        auto c = clip(path);
        return c ? c->currentFrame() : -1;
    }
    bool shown(const std::string& path) {
        auto c = clip(path);
        return c && c->visible();
    }
    std::string counter(const std::string& holder, int places, int zero) {
        std::string s;
        // Hidden places are skipped, unlike in digits() above, so 3000 on six places reads "3000"
        // and a counter that showed its leading noughts would fail.
        for (int i = places - 1; i >= 0; --i)
            if (shown(holder + ".num_" + std::to_string(i)))
                s += std::to_string(frame(holder + ".num_" + std::to_string(i)) - zero);
        return s;
    }
    int count(const std::string& sound) {
        int n = 0;
        // This counts from the last clearRecords(), not from the opening of the page.
        for (const auto& p : h.sounds().playedSounds()) n += p == sound;
        return n;
    }
    bool over() {
        return until([&] { return result() && result()->sequenceOver(); }, 60000);
    }
};

TEST_F(BeanResult, ACleanClearOfAGiftUnitShowsStarsRecordAndTheSuccessCoins) {
    show({.stars = 3, .score = 12345, .best = 9000, .mode = 2});
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(count("$snd_result_clear"), 1);
    EXPECT_EQ(counter("coin_num", 6, 2), "3000");
    EXPECT_TRUE(shown("gift_ani"));
    EXPECT_TRUE(shown("newRecord_m"));
    EXPECT_TRUE(h.exists(kPage + "genie_container"));
    // Each star at frame 20 of the one before, sounding at its 22.
    ASSERT_TRUE(until([&] { return frame("star_2") > 1; }, 3000));
    // The third star starts when the second reaches frame 20. The wait sees it only once it has
    // left frame 1, and by then the second has moved on to 21.
    EXPECT_EQ(frame("star_1"), 21);
    ASSERT_TRUE(over());
    h.advance(200);  // the phase ends at the last star's frame 20; its sound comes at 22
    EXPECT_EQ(count("$snd_star"), 3);
    EXPECT_EQ(count("$snd_record"), 1);
    EXPECT_EQ(counter("score_m", 7, 1), "12345");
    EXPECT_EQ(result()->levelUpPopup(), nullptr) << "no level gained";
}

TEST_F(BeanResult, Cases) {
    const struct {
        const char* what;
        RunState run;
        // Coins come from the success list only for a cleared run in mode 2 or 3; a cleared run in
        // mode 1 shows 700, like a game over. The item case fixes the order too: 12345 + 10000 =
        // 22345, and a fifth of that, 4469, gives 26814. Taking the fifth first would give 24814,
        // although the items are listed as 17, 14.
        std::string coins, score;
        bool record, popup;
        std::uint32_t barEnd;
    } cases[] = {
        {"a game over: fail coins, no stars, the bar still runs and a level still pops up",
         {.clear = false,
          .stars = 0,
          .score = 800,
          .best = 0,
          .beforeLevel = 1,
          .beforePer = 90,
          .nextLevel = 2,
          .nextPer = 10,
          .mode = 2},
         "700",
         "800",
         true,
         true,
         10},
        {"a score wider than seven places shows the largest they hold",
         {.score = 123456789, .best = 999999999, .mode = 1},
         "700",
         "9999999",
         false,
         false,
         80},
        {"items 14 and 17: 10000, then a fifth of what is shown",
         {.score = 12345, .best = 20000, .items = {17, 14}, .mode = 3},
         "3000",
         "26814",
         false,
         false,
         80},
        {"three levels gained, a per cent above 100 read as 100",
         {.stars = 1, .beforeLevel = 7, .beforePer = 40, .nextLevel = 10, .nextPer = 150, .mode = 1},
         "700",
         "12345",
         true,
         true,
         100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.run);
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(count(c.run.clear ? "$snd_result_clear" : "$snd_result_over"), 1);
        EXPECT_EQ(counter("coin_num", 6, 2), c.coins);
        // The record mark is read before the counters have run. In the item case 12345 is then
        // below the best of 20000, and no mark is expected even though the final 26814 is above
        // it.
        EXPECT_EQ(shown("newRecord_m"), c.record);
        ASSERT_TRUE(over());
        EXPECT_EQ(counter("score_m", 7, 1), c.score);
        if (c.score == "9999999") {
            // The best score of 999999999 is also too wide for its seven places and is held to the
            // same largest number.
            EXPECT_EQ(counter("bestScore_m", 7, 2), "9999999");
        }
        EXPECT_EQ(frame("expBar_m"), static_cast<int>(c.barEnd));
        EXPECT_EQ(result()->levelUpPopup() != nullptr, c.popup);
        if (c.popup) {
            EXPECT_TRUE(h.exists(kPage + "popup_levelUp"));
            EXPECT_EQ(result()->levelUpPopup()->clip()->x(), -63);
        }
        if (!c.run.clear) {
            EXPECT_EQ(frame("star_0"), 1);
        }
        doc->changePage(Tamsel::BEANSTALK_PAGE);
        h.frames(1);
        // Clearing comes after the page has gone, so sounds made while leaving do not count
        // towards the next case, which expects its opening sound exactly once.
        h.sounds().clearRecords();
    }
}

TEST_F(BeanResult, HomeAtHalfASecondLeavesWithNothingFiringAndOtherSoundsPlaying) {
    for (std::uint32_t from : {Tamsel::BEANSTALK_PAGE, Tamsel::MAIN_PAGE}) {
        SCOPED_TRACE(from);
        // This run has stars, a record and a level gain still to come, so leaving at half a second
        // cuts off a sequence with plenty left to fire.
        show({.stars = 3, .best = 0, .beforeLevel = 4, .nextLevel = 5, .nextPer = 20, .mode = 1}, from);
        h.advance(500);
        ASSERT_TRUE(h.tap(kPage + "btn_home"));
        h.frames(2);
        EXPECT_EQ(Tamsel::cur_page, from) << "the chooser, or the home page the run came from";
        // The tap's own sound is not the page's to stop; the main music is back.
        bool tapPlays = false;
        // A play record remains after its sound has ended, so it is matched with the channels
        // still playing to show that the tap is being heard now.
        for (auto id : h.sounds().playingChannels())
            for (const auto& p : h.sounds().plays())
                if (p.channel == id && p.sound == "$v_snd_tap") tapPlays = true;
        EXPECT_TRUE(tapPlays);
        EXPECT_TRUE(doc->isBgmPlaying);
        // Some stars may already have sounded, here or in the round before, so the count is
        // compared with itself a minute later. The record sound must not have come in either
        // round.
        const int stars = count("$snd_star");
        h.advance(60000);
        EXPECT_EQ(count("$snd_star"), stars);
        EXPECT_EQ(count("$snd_record"), 0);
        // A value of -1 means that no timer is waiting, which also rules out one set for later
        // than the minute just passed.
        EXPECT_EQ(h.runtime().nextTimerDue(), -1);
        EXPECT_FALSE(h.exists("bean_mc"));
    }
}

}  // namespace
}  // namespace beantest
