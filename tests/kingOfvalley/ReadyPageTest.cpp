// The valley's ready page, driven as a child would: the item picks and their cost, the three
// refusals, the picks handed to the start request in slot order, and the ways out (the gacha
// for snacks or coins, back to where the run came from).
#include "ValleyFixture.h"

#include "kingOfvalley/StartPage.h"
#include "platform/Runtime.h"

namespace valleytest {
namespace {

using kingOfvalley::StartPage;

// Taps through the ready page inside a running valley and checks the state that each way out
// leaves behind. stock() sets coins and items and has to come before enterRun() or enterFrom(),
// which bring up the page. pick() toggles one of six item slots, and cost() reads the price back
// from the digit clips. A start is either refused with a message box and changes nothing, or it
// puts the item ids into Valley::useItem_ar and the battle's start request carries them. Tests
// that loop over cases leave the page between rounds, so that a fresh one is built.
const std::vector<std::string> kWords{"bird", "cake", "desk", "fish", "frog", "milk", "moon", "rain", "ship", "star"};
const std::string kPage = "valley_mc.gameReady_m.";

class ReadyPage : public ValleyFixture {
protected:
    ReadyPage() {
        Valley::setPageBuilder(Valley::START_PAGE, [](Valley& r) { return std::make_shared<StartPage>(r); });
        h.net().on(START).reply(200, startReply(42, kWords));
        h.net().on(END).reply(200, endReply());
    }
    // A member with `coins`, `snacks` of the leader's favourite (item 1) and the given items.
    void stock(std::int32_t coins, std::int32_t snacks,
               const std::vector<std::pair<std::uint32_t, std::int32_t>>& items = {}) {
        member(coins);
        // The store is emptied before it is filled, because plusItem adds to what is there and
        // counts from an earlier case would pile up.
        Tamsel::item_info->item_ar.clear();
        Tamsel::item_info->plusItem(1, snacks);
        for (const auto& [id, n] : items) Tamsel::item_info->plusItem(id, n);
    }
    // Null when there is no valley or when another of its pages is up, so it also tells whether
    // the ready page is still showing.
    StartPage* ready() const {
        auto* r = root();
        return r ? dynamic_cast<StartPage*>(r->page().get()) : nullptr;
    }
    int frame(const std::string& path) {
        auto clip = h.find<platform::MovieClip>(kPage + path);
        // A missing clip gives -1, which no real frame has, so a wrong path fails the check.
        return clip ? clip->currentFrame() : -1;
    }
    bool shown(const std::string& path) {
        auto clip = h.find<platform::MovieClip>(kPage + path);
        return clip && clip->visible();
    }
    // Enters the run from `from` (the chooser or the home page), as the page machine would.
    void enterFrom(std::uint32_t from) {
        // The run is entered from this page, and the back button is expected to return to it. The
        // start values are set before the second change, so they are in place when the run is
        // built.
        doc->changePage(from);
        h.frames(1);
        Tamsel::startLevel = 1;
        Tamsel::startUnit = 5;
        Tamsel::startRubyCoinIdx = 1;
        doc->changePage(Tamsel::VALLEY_RUNNING);
        h.frames(1);
    }
    // Slot s stands for item 11 + s: slots 0, 3 and 5 are items 11, 14 and 16. The ASSERT leaves
    // just this helper, so the test itself goes on after a failed tap.
    void pick(std::uint32_t slot) { ASSERT_TRUE(h.tap(kPage + "item_" + std::to_string(slot))); }
    // The cost as its five slots read it, ones last.
    std::string cost() {
        std::string s;
        // Digit d is at frame d + 2, so "10000" has its first slot at frame 3 and the others at
        // frame 2.
        for (int i = 4; i >= 0; --i) s += std::to_string(frame("coin_m.coin.num_" + std::to_string(i)) - 2);
        return s;
    }
    std::string openBoxText() {
        // Gives the first box that is open, so boxes left over from an earlier case have to be
        // ended first.
        for (const auto& box : AlertPopup::alertPopup_ar())
            if (box && box->isOpen()) return box->str();
        return "";
    }
};

TEST_F(ReadyPage, ShowsTheUnitTheOwnedCountsAndNoCost) {
    stock(0, 3, {{11, 2}, {15, 10}, {16, 4}});
    enterRun(2, 200);
    ASSERT_NE(ready(), nullptr);
    EXPECT_EQ(frame("textLevelUnit_m"), 2);
    std::string unit;
    // Digits here start at frame 1, unlike the cost, and the unit is padded to four places.
    for (int i = 3; i >= 0; --i) unit += std::to_string(frame("textLevelUnit_m.num_" + std::to_string(i)) - 1);
    EXPECT_EQ(unit, "0200");
    // A count of n is at frame n + 1: two of item 11 show frame 3, none of item 12 frame 1, and
    // ten of item 15 frame 11.
    EXPECT_EQ(frame("item_0"), 3);
    EXPECT_EQ(frame("item_1"), 1);
    EXPECT_EQ(frame("item_4"), 11);
    EXPECT_EQ(frame("item_5"), 1) << "item 16 never counts as owned";
    EXPECT_EQ(frame("gnb_m"), 2);
    EXPECT_EQ(frame("btn_start"), 2);
    EXPECT_EQ(cost(), "00000");
    EXPECT_FALSE(shown("btn_buyCoin"));
    EXPECT_FALSE(shown("btn_buySnack")) << "three snacks are enough";
    EXPECT_EQ(frame("snack_m"), 1);
    EXPECT_TRUE(doc->isBgmPlaying) << "the main music plays on the ready page";
}

TEST_F(ReadyPage, EachTapRedrawsTheCostAndTheCoinButton) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::int32_t>> owned;
        std::vector<std::uint32_t> taps;
        std::string cost;
        bool coinButton;
    };
    // Slots 0 to 3 cost 5000 apiece, slot 4 costs 10000 and slot 5 costs 20000, which makes 50000
    // for the six. With 10000 coins in hand the coin button stays hidden at a cost of exactly
    // 10000 and shows above it.
    const std::vector<Case> cases{
        {"two not owned", {}, {0, 1}, "10000", false},
        {"and item 15 as well", {}, {0, 1, 4}, "20000", true},
        {"an owned pick costs nothing", {{12, 1}}, {1}, "00000", false},
        {"picked and unpicked", {}, {3, 3}, "00000", false},
        {"item 16 whatever the store holds", {{16, 9}}, {5}, "20000", true},
        {"all six not owned", {}, {0, 1, 2, 3, 4, 5}, "50000", true},
        {"one of 5000", {}, {2}, "05000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stock(10000, 3, c.owned);
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        enterRun();
        ASSERT_NE(ready(), nullptr);
        // The number of sounds is kept to prove that a tap plays one sound and no more; unpicking
        // plays the same one as picking.
        const auto before = h.sounds().playedSounds().size();
        for (auto t : c.taps) {
            pick(t);
            EXPECT_EQ(h.sounds().playedSounds().back(), "$v_snd_choice");
        }
        EXPECT_EQ(h.sounds().playedSounds().size(), before + c.taps.size());
        EXPECT_EQ(cost(), c.cost);
        EXPECT_EQ(shown("btn_buyCoin"), c.coinButton);
        doc->changePage(Tamsel::VALLEY_PAGE);
        h.frames(1);
    }
}

TEST_F(ReadyPage, AnOwnedPickTogglesBetweenPickedAndItsCount) {
    stock(0, 3, {{13, 4}});
    enterRun();
    pick(2);
    // Frame 12 marks a picked slot whatever the count; unpicked, the four owned show again at
    // frame 5.
    EXPECT_EQ(frame("item_2"), 12);
    pick(2);
    EXPECT_EQ(frame("item_2"), 5);
    EXPECT_EQ(cost(), "00000");
}

TEST_F(ReadyPage, ARefusedStartLeavesPicksAndLock) {
    struct Case {
        std::int32_t coins, snacks;
        const char* text;
    };
    // Slots 0 and 4 cost 5000 + 10000 = 15000 and a run needs three snacks, so 14999 coins and 2
    // snacks are each one short. Being short of both has a message of its own.
    const std::vector<Case> cases{
        {14999, 2, "간식과 코인이 부족해요.\n코인을 더 모으고 간식을 뽑아보세요."},
        {14999, 3, "코인이 부족해요.\n아이템 사용을 취소하세요."},
        {15000, 2, "지니의 간식이 부족해요.\n코인으로 부족한 간식을 뽑아보세요."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        stock(c.coins, c.snacks);
        Tamsel::cur_page = Tamsel::VALLEY_PAGE;
        enterRun();
        pick(0);
        pick(4);
        ASSERT_TRUE(h.tap(kPage + "btn_start"));
        EXPECT_EQ(h.sounds().playedSounds().back(), "$v_snd_tap");
        EXPECT_EQ(openBoxText(), c.text);
        ASSERT_FALSE(AlertPopup::alertPopup_ar().empty());
        EXPECT_EQ(AlertPopup::alertPopup_ar().back()->kind(), 1u);
        EXPECT_NE(ready(), nullptr) << "the page stays";
        EXPECT_TRUE(ready()->ready().buttonsEnabled());
        EXPECT_EQ(frame("item_0"), 12);
        EXPECT_EQ(frame("btn_start"), 2);
        // A refused start must hand nothing on, so the list stays empty and no request goes out.
        EXPECT_TRUE(Valley::useItem_ar.empty());
        EXPECT_EQ(h.net().requestsTo(START).size(), 0u);
        // Open boxes are ended here, or openBoxText() would find this message again in the next
        // round.
        for (const auto& box : AlertPopup::alertPopup_ar()) box->end();
        doc->changePage(Tamsel::VALLEY_PAGE);
        h.frames(1);
    }
}

TEST_F(ReadyPage, AStartHandsThePicksOnInSlotOrderAndPaysNothing) {
    // Exactly the coins and exactly three snacks.
    stock(30000, 3);
    enterRun();
    // The taps come out of order on purpose, to show that the ids are handed on by slot and not by
    // tap.
    for (std::uint32_t slot : {3u, 0u, 5u}) pick(slot);
    // The cost is 5000 + 5000 + 20000, equal to the coins held, which is still enough.
    EXPECT_EQ(cost(), "30000");
    ASSERT_TRUE(h.tap(kPage + "btn_start"));
    EXPECT_EQ(Valley::useItem_ar, (std::vector<std::uint32_t>{11, 14, 16}));
    EXPECT_EQ(Tamsel::getCoin(), 30000) << "nothing is paid on the ready page";
    EXPECT_EQ(Tamsel::item_info->getItem(1)->itemNum(), 3);
    ASSERT_NE(game(), nullptr) << "the battle comes next";
    EXPECT_FALSE(h.exists(kPage + "btn_start"));
    // The request goes out some time after the battle page appears, so the test waits for it.
    ASSERT_TRUE(until([&] { return !h.net().requestsTo(START).empty(); }, 2000));
    EXPECT_EQ(h.net().requestsTo(START)[0].field("useItem"), "11|14|16");
}

TEST_F(ReadyPage, TheSnackButtonEndsTheRunAtTheGacha) {
    stock(50000, 2);
    enterRun();
    ASSERT_TRUE(shown("btn_buySnack"));
    pick(0);
    // Taken after the pick, whose own sound would otherwise be counted against the button.
    const auto sounds = h.sounds().playedSounds().size();
    ASSERT_TRUE(h.tap(kPage + "btn_buySnack"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::GAMBLE_PAGE);
    EXPECT_EQ(h.sounds().playedSounds().size(), sounds) << "no sound of its own";
    h.advance(3000);  // the choice sound has ended
    EXPECT_FALSE(h.exists("valley_mc"));
    EXPECT_TRUE(doc->isBgmPlaying);
    EXPECT_EQ(h.sounds().playingChannels().size(), 1u) << "only the main music";
    // The pick made above is dropped, since nothing was started.
    EXPECT_TRUE(Valley::useItem_ar.empty());
    // With no timer waiting this reads -1, so nothing of the left page can fire later.
    EXPECT_EQ(h.runtime().nextTimerDue(), -1);
}

TEST_F(ReadyPage, TheCoinButtonAndBackLeave) {
    // With no coins, a single pick of 5000 is enough to bring up the coin button.
    stock(0, 3);
    enterRun();
    pick(1);
    ASSERT_TRUE(shown("btn_buyCoin"));
    ASSERT_TRUE(h.tap(kPage + "btn_buyCoin"));
    h.frames(2);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::GAMBLE_PAGE);

    // The back button has to return to the page the run was entered from, so both entries are
    // tried.
    for (std::uint32_t from : {Tamsel::VALLEY_PAGE, Tamsel::MAIN_PAGE}) {
        enterFrom(from);
        ASSERT_NE(ready(), nullptr);
        ASSERT_TRUE(h.tap(kPage + "gnb_m.btn_back"));
        h.frames(2);
        EXPECT_EQ(Tamsel::cur_page, from);
        EXPECT_EQ(h.sounds().playedSounds().back(), "$v_snd_tap");
    }
}

}  // namespace
}  // namespace valleytest
