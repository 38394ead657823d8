// The gacha: the three draws with their prices, the machine's two completion signals, the
// reveal and result popups, the items, snacks and genies added, the coin bundles, the start
// checks, refused and failed draws (coins back), faulty replies (cost kept), leaving
// during a draw, and the strip.
#include "HubFixture.h"

#include "shell/Popup.h"
#include "shell/PopupManage.h"

using com::tavrin::PexorUtil;
using hubtest::HubFixture;

namespace {

// Plays whole draws on the gacha page against a scripted server and a clock that the tests move by
// hand. A start passes the checks for login, coins and a full stock, takes the price and posts the
// request. The reveal then needs both the machine's 4 s and a good reply, and the result popup
// follows once the effect has played. Coins, items and genies are shared state outside the page,
// so after a change to the stock the page or tab is drawn again. A scripted reply has to be
// registered before the start button is tapped.
constexpr const char* kGacha = "/app/t9d/gacha.html";
// The two spaces before the last sentence's second word belong to the message; the comparison is
// exact, so they must stay.
constexpr const char* kFaulty = "통신 결과에 오류가 있습니다. 다시  시도해 주세요.";

// A good snack draw holds two SNACK entries; a reply with just one is treated as faulty further
// down. Their order matters, because the jackpot depends on the first entry's count.
std::string snackReply(int id1, int n1, int id2, int n2) {
    auto one = [](int id, int n) {
        return "<SNACK><SNACKID>" + std::to_string(id) + "</SNACKID><SNACKNUM>" + std::to_string(n) +
            "</SNACKNUM></SNACK>";
    };
    return "<data><RS>true</RS>" + one(id1, n1) + one(id2, n2) + "</data>";
}
std::string itemReply(int id, int n) {
    return "<data><RS>true</RS><ITEM><ITEMID>" + std::to_string(id) + "</ITEMID><ITEMNUM>" + std::to_string(n) +
        "</ITEMNUM></ITEM></data>";
}
// Carries the character id alone; face, level and base values of the new genie are filled in on
// the client's side.
std::string genieReply(int id) { return "<data><RS>true</RS><GENIEID>" + std::to_string(id) + "</GENIEID></data>"; }

// The member starts with 12 of snack 1, none of snack 2 and two genies, characters 4 (the leader)
// and 6. The expected numbers below build on that. The 6000 ms of finishDraw cover the machine's 4
// s and the effect, which is over within another 1.5 s, provided the reply itself is not late.
struct GachaFixture : HubFixture {
    // The page opens on tab 0, so a tap is needed just for the other two.
    explicit GachaFixture(std::int32_t coins = 100000, std::uint32_t tab = 0) {
        member(coins);
        go(Tamsel::GAMBLE_PAGE);
        if (tab != 0) selectTab(tab);
    }
    void selectTab(std::uint32_t tab) {
        // Indexed by the tab number, which must be 0, 1 or 2.
        const char* names[] = {"gacha_page.btn_snack", "gacha_page.btn_item", "gacha_page.btn_genie"};
        ASSERT_TRUE(h.tap(names[tab])) << h.lastError();
        ASSERT_EQ(gacha()->subPageNum(), tab);
    }
    // True means that the tap landed, not that a draw began: a start refused for lack of coins
    // returns true as well.
    bool start() { return h.tap("gacha_page.btn_start"); }
    std::int32_t count(std::uint32_t id) { return Tamsel::item_info->getItem(id)->itemNum(); }
    // Id 1200 is the snack result and 1210 the item or genie result. The guide popup, 1100, is
    // looked up through this helper too.
    bool resultOpen(const char* id) {
        for (const auto& p : doc->popupManage->popup_ar())
            if (p->getPopupID() == id) return true;
        return false;
    }
    // Lets the machine run and the reveal effect play out.
    void finishDraw() { h.advance(6000); }
};

}  // namespace

// The reveal comes with the later of the two signals. A reply after 1000 ms waits for the machine,
// max(1000, 4000) = 4000; a reply after 6000 ms finds the machine done, max(6000, 4000) = 6000.
TEST(Gacha, SnackDrawRevealsAfterBothTheTimerAndTheReply) {
    struct Case {
        std::int64_t replyMs;
        std::int64_t revealAtMs;
    };
    for (const Case c : {Case{1000, 4000}, Case{6000, 6000}}) {
        // The price of 5000 leaves 1000 of these coins.
        GachaFixture fx(6000);
        fx.h.net().on(kGacha).reply(200, snackReply(1, 8, 2, 3)).delay(c.replyMs);
        ASSERT_TRUE(fx.start());
        // The coins go at once.
        EXPECT_EQ(Tamsel::getCoin(), 1000);
        EXPECT_EQ(fx.text("gacha_page.coin_txt"), "1,000");
        EXPECT_EQ(fx.frame("gacha_page"), 2);
        EXPECT_FALSE(fx.gacha()->buttonsOn());
        auto sent = fx.sent(kGacha);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("uIdx"), "42");
        EXPECT_EQ(sent[0].field("uid"), "kid01");
        EXPECT_EQ(sent[0].field("kind"), "0");

        fx.h.advance(c.replyMs + 50);
        // The models change with the reply, before anything is shown.
        EXPECT_EQ(fx.count(1), 20);
        // Snack 1 went from 12 to 20 with the 8 drawn, snack 2 from 0 to 3.
        EXPECT_EQ(fx.count(2), 3);
        // Entered for the early reply: the clock stands at 1050, moves by 2850 to 3900, just short
        // of the reveal, and then by 150 to 4050, just past it. With the late reply the clock is
        // already at 6050 and the reveal has begun.
        if (c.revealAtMs > c.replyMs + 50) {
            EXPECT_FALSE(fx.gacha()->revealing());
            fx.h.advance(c.revealAtMs - (c.replyMs + 50) - 100);
            EXPECT_FALSE(fx.gacha()->revealing());
            fx.h.advance(150);
        }
        EXPECT_TRUE(fx.gacha()->revealing()) << c.replyMs;
        EXPECT_EQ(fx.frame("gacha_page"), 1);
        EXPECT_FALSE(fx.resultOpen("1200")) << "the popup waits for the effect's last frame";
        fx.h.advance(1500);
        ASSERT_TRUE(fx.resultOpen("1200"));
        EXPECT_EQ(fx.text("popup_mc.txt_1"), std::string(Item_info::getItemName(1)) + " 8개");
        EXPECT_EQ(fx.text("popup_mc.txt_2"), std::string(Item_info::getItemName(2)) + " 3개");
        // The strip shows the new counts.
        EXPECT_EQ(fx.text("gacha_page.snack_totalNum_txt"), std::to_string(Tamsel::item_info->getTotalSnackNum()));
        ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
        EXPECT_FALSE(fx.resultOpen("1200"));
        EXPECT_TRUE(fx.gacha()->buttonsOn());
        EXPECT_TRUE(fx.nodeAs<platform::MovieClip>("gacha_page.machine_m")->isPlaying());
    }
}

// The limit lies between 7 and 8 and applies to the first entry alone: 8 and 1 win, while 1 and 8
// do not.
TEST(Gacha, JackpotOnlyForMoreThanSevenOfTheFirstSnack) {
    struct Case {
        int n1, n2;
        bool jackpot;
    };
    for (const Case c : {Case{8, 1, true}, Case{7, 1, false}, Case{1, 8, false}}) {
        GachaFixture fx;
        fx.h.net().on(kGacha).reply(200, snackReply(1, c.n1, 5, c.n2));
        ASSERT_TRUE(fx.start());
        fx.finishDraw();
        ASSERT_TRUE(fx.resultOpen("1200"));
        EXPECT_EQ(fx.h.exists("popup_mc.jackpot_mc"), c.jackpot) << c.n1 << " " << c.n2;
    }
}

TEST(Gacha, SnackCountsStopAtTheirLimit) {
    GachaFixture fx;
    Tamsel::item_info->item_ar.clear();
    // With the 10 drawn this would make 35; the count stops at 30 and the rest is lost.
    Tamsel::item_info->plusItem(2, 25);
    // The page was drawn with the old stock, so it is opened again to take up the new one.
    fx.go(Tamsel::GAMBLE_PAGE);
    fx.h.net().on(kGacha).reply(200, snackReply(2, 10, 3, 1));
    ASSERT_TRUE(fx.start());
    // 25 is over 20: the question first, then the draw.
    ASSERT_EQ(fx.lastBox(), "같은 종류의 간식은 30개 까지만 저장할 수 있어요. 간식을 뽑으실 건가요?");
    ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_yes"));
    fx.finishDraw();
    EXPECT_EQ(fx.count(2), 30);
}

// Pins both sides of each limit. Snacks raise the question above 20, so 21 asks and 20 does not;
// items raise it from 10 on, so 10 asks and 9 does not. The question alone neither sends nor costs
// anything.
TEST(Gacha, FullTabQuestions) {
    struct Case {
        std::uint32_t tab, item;
        std::int32_t have;
        const char* question;  // null: no question, the draw starts
    };
    const Case cases[] = {
        {0, 4, 21, "같은 종류의 간식은 30개 까지만 저장할 수 있어요. 간식을 뽑으실 건가요?"},
        {0, 4, 20, nullptr},
        {1, 12, 10, "같은 종류의  아이템은 10개 까지만 저장할 수 있어요. 아이템을 뽑으실 건가요?"},
        {1, 12, 9, nullptr},
    };
    for (const auto& c : cases) {
        // Each answer gets a fresh fixture, because a yes spends coins and sends a request. Where
        // no question comes up the answer plays no part, and the break below ends the loop after
        // one round.
        for (bool yes : {false, true}) {
            GachaFixture fx;
            Tamsel::item_info->plusItem(c.item, c.have);
            fx.go(Tamsel::GAMBLE_PAGE);
            if (c.tab) fx.selectTab(c.tab);
            EXPECT_EQ(fx.gacha()->isFull(), c.question != nullptr);
            ASSERT_TRUE(fx.start());
            if (!c.question) {
                EXPECT_EQ(fx.sent(kGacha).size(), 1u);
                break;
            }
            EXPECT_EQ(fx.lastBox(), c.question);
            EXPECT_TRUE(fx.sent(kGacha).empty());
            ASSERT_TRUE(fx.h.tap(yes ? "alertPopup_mc.btn_yes" : "alertPopup_mc.btn_no"));
            EXPECT_TRUE(fx.boxes().empty());
            EXPECT_EQ(fx.sent(kGacha).size(), yes ? 1u : 0u);
            // A no leaves the 100000 untouched. A yes takes the price once: 95000 remain on the
            // snack tab, 90000 on the item tab.
            EXPECT_EQ(Tamsel::getCoin(), yes ? 100000 - Gacha::tabInfo(c.tab).cost : 100000);
        }
    }
}

// Covers the three refusals: too few coins, no login and a complete set of genies. In each of them
// a box opens and no request goes out.
TEST(Gacha, StartChecksRefuseWithoutSending) {
    // Too few coins on each tab (exactly the price is enough).
    for (std::uint32_t tab : {0u, 1u, 2u}) {
        const std::int32_t cost = Gacha::tabInfo(tab).cost;
        GachaFixture fx(cost - 1, tab);
        ASSERT_TRUE(fx.start());
        EXPECT_EQ(fx.lastBox(), "코인이 부족합니다.");
        EXPECT_TRUE(fx.sent(kGacha).empty());
        EXPECT_EQ(Tamsel::getCoin(), cost - 1);
        ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_close"));
        // setCoin adds to the purse and does not replace its content: cost - 1 plus 1 is exactly
        // the price, which the draw below brings down to 0.
        Tamsel::setCoin(1);
        // This reply is a refusal, which would return the coins. The delay of 10 s keeps it
        // pending while the empty purse is checked.
        fx.h.net().on(kGacha).reply(200, "<data><RS>false</RS><MSG>x</MSG></data>").delay(10000);
        ASSERT_TRUE(fx.start());
        EXPECT_EQ(Tamsel::getCoin(), 0);
        EXPECT_EQ(fx.sent(kGacha).size(), 1u);
    }
    // A guest.
    {
        // The plain hub fixture is used because GachaFixture logs a member in.
        HubFixture fx;
        fx.guest();
        fx.go(Tamsel::GAMBLE_PAGE);
        ASSERT_TRUE(fx.h.tap("gacha_page.btn_start"));
        EXPECT_EQ(fx.lastBox(), "로그인 후 이용해 주세요.");
        EXPECT_TRUE(fx.sent(kGacha).empty());
    }
    // Every genie owned.
    {
        GachaFixture fx(100000, 2);
        // Together with characters 4 and 6, which the member already has, these four complete the
        // set of six.
        for (std::uint32_t id : {1u, 2u, 3u, 5u})
            Tamsel::genie_info->genie_ar.push_back(hubtest::genie(0, id, 0, 3, 1, 0, 30));
        // A tap on the current tab redraws nothing, so the test goes to another tab and back to
        // have the new genies counted.
        fx.selectTab(0);
        fx.selectTab(2);
        EXPECT_TRUE(fx.gacha()->isFull());
        // A full genie tab refuses outright, whereas full snack and item tabs ask and let the draw
        // go on.
        ASSERT_TRUE(fx.start());
        EXPECT_EQ(fx.lastBox(), "더 이상 뽑을 수 있는 지니가 없어요.");
        EXPECT_TRUE(fx.sent(kGacha).empty());
    }
}

// Ids 20 and 21 are coin bundles that pay into the purse: 100000 - 10000 + 100000 = 190000 and
// 100000 - 10000 + 240000 = 330000. Ids 18 and 19 count as rare, with box frame 1 and the jackpot;
// the others show frame 2 without it.
TEST(Gacha, ItemDrawsAndCoinBundles) {
    struct Case {
        int id;
        std::int32_t coinsAfter;
        const char* title;
        int boxFrame;
        bool jackpot;
    };
    const Case cases[] = {
        {20, 100000 - 10000 + 100000, "아래의 아이템을 뽑았어요.", 2, false},
        {21, 100000 - 10000 + 240000, "아래의 아이템을 뽑았어요.", 2, false},
        {18, 100000 - 10000, "희귀 아이템을 뽑았어요.", 1, true},
        {19, 100000 - 10000, "희귀 아이템을 뽑았어요.", 1, true},
        {12, 100000 - 10000, "아래의 아이템을 뽑았어요.", 2, false},
    };
    for (const auto& c : cases) {
        GachaFixture fx(100000, 1);
        // Read before the draw, so the check holds whatever number of this item the member starts
        // with.
        const std::int32_t before = fx.count(static_cast<std::uint32_t>(c.id));
        fx.h.net().on(kGacha).reply(200, itemReply(c.id, 1));
        ASSERT_TRUE(fx.start());
        EXPECT_EQ(fx.sent(kGacha)[0].field("kind"), "1");
        fx.finishDraw();
        EXPECT_EQ(Tamsel::getCoin(), c.coinsAfter) << c.id;
        ASSERT_TRUE(fx.resultOpen("1210")) << c.id;
        EXPECT_EQ(fx.text("popup_mc.title_txt"), c.title);
        EXPECT_EQ(fx.frame("popup_mc.box_title"), c.boxFrame);
        EXPECT_EQ(fx.text("popup_mc.name_txt"), Item_info::getItemName(static_cast<std::uint32_t>(c.id)));
        EXPECT_EQ(fx.h.exists("popup_mc.jackpot_mc"), c.jackpot);
        // A bundle is checked by the coin label, for example 190,000 for id 20; an ordinary item
        // by its count going up by one.
        if (c.id >= 20) {
            EXPECT_EQ(fx.text("gacha_page.coin_txt"), com::tavrin::PexorUtil::insertComma(c.coinsAfter));
        } else {
            EXPECT_EQ(fx.count(static_cast<std::uint32_t>(c.id)), before + 1);
        }
        // The strip never lists the bundles.
        for (const auto& it : Tamsel::item_info->getItemList()) EXPECT_LT(it->itemID, 20u);
    }
}

// The 70000 coins are exactly the price, so the purse is empty afterwards. The new genie is built
// from its character id: it gets the defaults for that character and does not become the leader.
TEST(Gacha, GenieDrawAddsANewGenie) {
    GachaFixture fx(70000, 2);
    // Five genies: a draw is still allowed.
    for (std::uint32_t id : {1u, 2u, 3u}) Tamsel::genie_info->genie_ar.push_back(hubtest::genie(0, id, 0, 3, 1, 0, 30));
    fx.selectTab(0);
    fx.selectTab(2);
    ASSERT_FALSE(fx.gacha()->isFull());
    fx.h.net().on(kGacha).reply(200, genieReply(5));
    ASSERT_TRUE(fx.start());
    EXPECT_EQ(Tamsel::getCoin(), 0);
    fx.finishDraw();
    const auto& genies = Tamsel::genie_info->genie_ar;
    ASSERT_EQ(genies.size(), 6u);
    // The drawn genie is appended, so it is the last in the list.
    const Genie& g = *genies.back();
    EXPECT_EQ(g.seq, 0u);
    EXPECT_EQ(g.charID, 5u);
    EXPECT_EQ(g.boss, 0u);
    EXPECT_EQ(g.basicFace, 3u);
    EXPECT_EQ(g.level, 1u);
    EXPECT_EQ(g.exp, 0u);
    // The three values come from the character's defaults, so they depend on id 5 and not on the
    // reply.
    EXPECT_DOUBLE_EQ(g.phy, Genie_info::getGenieDefault(5, "phy"));
    EXPECT_DOUBLE_EQ(g.mana, Genie_info::getGenieDefault(5, "mana"));
    EXPECT_DOUBLE_EQ(g.dex, Genie_info::getGenieDefault(5, "dex"));
    EXPECT_EQ(g.limitLevel, Genie_info::getLimitLevel(5));
    EXPECT_EQ(Tamsel::genie_info->getBossGenie()->charID, 4u) << "the leader stays";
    ASSERT_TRUE(fx.resultOpen("1210"));
    EXPECT_EQ(fx.frame("popup_mc.box_title"), 3);
    EXPECT_EQ(fx.text("popup_mc.title_txt"), "희귀 지니를 뽑았어요.");
    EXPECT_EQ(fx.text("popup_mc.name_txt"), Genie_info::getGenieName(5));
    EXPECT_TRUE(fx.h.exists("popup_mc.jackpot_mc"));
    EXPECT_EQ(fx.text("gacha_page.genie_totalNum_txt"), "6");
    ASSERT_TRUE(fx.h.tap("popup_mc.btn_close"));
    // Now every genie is owned.
    EXPECT_TRUE(fx.gacha()->isFull());
    // Refills the purse emptied by the draw, so that the refusal below is due to the full set and
    // not to missing coins.
    Tamsel::setCoin(70000);
    ASSERT_TRUE(fx.start());
    EXPECT_EQ(fx.lastBox(), "더 이상 뽑을 수 있는 지니가 없어요.");
}

// Characters 1 and 2 get the plain title and no jackpot, in contrast to character 5 in the test
// above.
TEST(Gacha, PlainGeniesAreNotRare) {
    for (int id : {1, 2}) {
        GachaFixture fx(70000, 2);
        fx.h.net().on(kGacha).reply(200, genieReply(id));
        ASSERT_TRUE(fx.start());
        fx.finishDraw();
        EXPECT_EQ(fx.text("popup_mc.title_txt"), "아래의 지니를 뽑았어요.");
        EXPECT_FALSE(fx.h.exists("popup_mc.jackpot_mc"));
    }
}

// A refusal undoes the price, 20000 to 15000 and back to 20000, and turns the buttons on again
// well before the machine's 4 s are over. A new draw can thus start while the first one's time is
// still running, and that leftover signal must not count for it.
TEST(Gacha, RefusedDrawGivesTheCoinsBackAndNeverReveals) {
    GachaFixture fx(20000);
    fx.h.net().on(kGacha).reply(200, "<data><RS>false</RS><MSG>오늘은 더 뽑을 수 없어요.</MSG></data>").delay(300);
    // Two refused draws within the machine's 4 s: neither may lead to a reveal.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(fx.start()) << fx.h.lastError();
        EXPECT_EQ(Tamsel::getCoin(), 15000);
        fx.h.advance(500);
        EXPECT_EQ(fx.lastBox(), "오늘은 더 뽑을 수 없어요.");
        EXPECT_EQ(Tamsel::getCoin(), 20000);
        EXPECT_EQ(fx.text("gacha_page.coin_txt"), "20,000");
        EXPECT_TRUE(fx.gacha()->buttonsOn());
        ASSERT_TRUE(fx.h.tap("alertPopup_mc.btn_close"));
    }
    // Long enough for the 4 s of both refused draws to run out, so a signal left over from either
    // would show up here.
    fx.h.advance(8000);
    EXPECT_FALSE(fx.gacha()->revealing());
    EXPECT_FALSE(fx.resultOpen("1200"));
    EXPECT_FALSE(fx.h.exists("gacha_page.gacha_ef"));
    EXPECT_EQ(fx.count(1), 12);
    // A later good draw reveals at its own 4 s, not earlier.
    fx.h.net().on(kGacha).reply(200, snackReply(1, 1, 2, 1));
    // Both sides of this draw's own 4 s are checked: nothing at 3900 ms, the reveal by 4100 ms. A
    // signal kept from the refused draws would bring it forward.
    ASSERT_TRUE(fx.start());
    fx.h.advance(3900);
    EXPECT_FALSE(fx.gacha()->revealing());
    fx.h.advance(200);
    EXPECT_TRUE(fx.gacha()->revealing());
}

// The box and the refund come after the last of the four attempts has failed, all within the first
// second. The price is taken once, not per attempt, so the purse is back at exactly 20000.
TEST(Gacha, TransportErrorAfterTheResends) {
    GachaFixture fx(20000);
    fx.h.net().on(kGacha).fail("connection refused");
    ASSERT_TRUE(fx.start());
    fx.h.advance(1000);
    EXPECT_EQ(fx.sent(kGacha).size(), 4u) << "the request and its three resends";
    EXPECT_EQ(fx.lastBox(), "통신 오류 입니다. 다시 시도해 주세요.");
    EXPECT_EQ(Tamsel::getCoin(), 20000);
    // Carries the clock beyond the machine's 4 s: its signal alone must not lead to a reveal after
    // the failure.
    fx.h.advance(6000);
    EXPECT_FALSE(fx.gacha()->revealing());
    EXPECT_TRUE(fx.gacha()->buttonsOn());
}

TEST(Gacha, FaultyRepliesAddNothingAndKeepTheCostTaken) {
    struct Case {
        std::uint32_t tab;
        std::string reply;
    };
    // The ids are checked against the tab. Snack 5 is fine in a snack draw but refused as an item,
    // and 22 lies just past the bundle 21. Snack ids 0 and 11 are refused, as is genie 7. Counts
    // must be whole, not negative and within range: 99999999999 is beyond the 32-bit maximum of
    // 2147483647.
    const Case cases[] = {
        {0, "<data><SNACK><SNACKID>1</SNACKID><SNACKNUM>3</SNACKNUM></SNACK></data>"},  // no RS
        {0, "<data><RS>true</RS><SNACK><SNACKID>1</SNACKID><SNACKNUM>3</SNACKNUM></SNACK></data>"},
        {0, snackReply(1, 3, 11, 2)},
        {0, snackReply(0, 3, 2, 2)},
        {0,
         "<data><RS>true</RS><SNACK><SNACKID>1</SNACKID><SNACKNUM>-1</SNACKNUM></SNACK>"
         "<SNACK><SNACKID>2</SNACKID><SNACKNUM>1</SNACKNUM></SNACK></data>"},
        {0,
         "<data><RS>true</RS><SNACK><SNACKID>1</SNACKID><SNACKNUM>99999999999</SNACKNUM></SNACK>"
         "<SNACK><SNACKID>2</SNACKID><SNACKNUM>1</SNACKNUM></SNACK></data>"},
        {1, itemReply(5, 1)},
        {1, itemReply(22, 1)},
        {1, "<data><RS>true</RS><ITEM><ITEMID>12</ITEMID><ITEMNUM>1.5</ITEMNUM></ITEM></data>"},
        {1, "<data><RS>true</RS></data>"},
        {2, genieReply(7)},
        {2, genieReply(4)},  // already owned
        {2, "<data><RS>true</RS></data>"},
    };
    for (const auto& c : cases) {
        GachaFixture fx(100000, c.tab);
        // A copy of the counts for ids 1 to 21, with id stored at index id - 1, to compare with
        // after the draw.
        std::vector<std::int32_t> counts;
        for (std::uint32_t id = 1; id <= 21; ++id) counts.push_back(fx.count(id));
        fx.h.net().on(kGacha).reply(200, c.reply);
        ASSERT_TRUE(fx.start());
        fx.finishDraw();
        EXPECT_EQ(fx.lastBox(), kFaulty) << c.reply;
        // The server answered without refusing: it made the draw and took the coins.
        const std::int32_t cost = c.tab == 0 ? 5000 : c.tab == 1 ? 10000 : 70000;
        // Unlike a refusal, a faulty reply brings no refund: 95000, 90000 or 30000 coins remain,
        // depending on the tab.
        EXPECT_EQ(Tamsel::getCoin(), 100000 - cost) << c.reply;
        EXPECT_EQ(fx.text("gacha_page.coin_txt"), PexorUtil::insertComma(100000 - cost)) << c.reply;
        EXPECT_TRUE(fx.gacha()->buttonsOn()) << c.reply;
        // A reply is taken whole or not at all. With snacks 1 and 11 the first entry is good by
        // itself, yet its 3 pieces must not be added.
        for (std::uint32_t id = 1; id <= 21; ++id) EXPECT_EQ(fx.count(id), counts[id - 1]) << c.reply << " item " << id;
        EXPECT_EQ(Tamsel::genie_info->genie_ar.size(), 2u);
        EXPECT_FALSE(fx.gacha()->revealing());
        EXPECT_FALSE(fx.resultOpen("1200") || fx.resultOpen("1210")) << c.reply;
    }
}

// The reply falls due at 2000 ms, after the page has been left. Neither snacks nor popup may
// follow from it, and the price paid at the start is not returned.
TEST(Gacha, LeavingDuringADrawIgnoresTheLateReply) {
    GachaFixture fx(20000);
    fx.h.net().on(kGacha).reply(200, snackReply(1, 5, 2, 5)).delay(2000);
    ASSERT_TRUE(fx.start());
    // Holds on to the page object, so that its state can still be read after the page has been
    // left.
    auto page = fx.gacha();
    ASSERT_TRUE(fx.h.back());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.frame("main_page.content_m"), 13) << "the home page on its gacha tab";
    fx.h.advance(6000);
    EXPECT_EQ(fx.count(1), 12) << "the late reply changes nothing";
    EXPECT_EQ(Tamsel::getCoin(), 15000) << "the coins stay taken";
    EXPECT_FALSE(fx.resultOpen("1200"));
    // The page has let go of its display clip on leaving.
    EXPECT_EQ(page->page(), nullptr);
}

TEST(Gacha, BackButtonLeadsHome) {
    GachaFixture fx;
    ASSERT_TRUE(fx.h.tap("gacha_page.gNb_mc.btn_back"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.frame("main_page.content_m"), 13);
    // The top bar sits at the top left of the stage although the page clip is displaced.
    GachaFixture again;
    const auto origin = again.node("gacha_page.gNb_mc")->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 0);
    EXPECT_DOUBLE_EQ(origin.y, 0);
    EXPECT_EQ(again.frame("gacha_page.gNb_mc"), 5);
}

// With 100 coins the snack price of 5000 cannot be paid, so the start opens a box. Its backdrop
// must begin at the stage's origin and its centre lie within a pixel of 540, 960, the middle of a
// 1080 by 1920 area.
TEST(Gacha, BoxesStandInTheStagesMiddle) {
    GachaFixture fx(100);
    ASSERT_TRUE(fx.start());
    const auto& box = AlertPopup::alertPopup_ar().back();
    const auto bg = box->popupBg_mc()->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(bg.x, 0);
    EXPECT_DOUBLE_EQ(bg.y, 0);
    const auto b = box->alertPopup_mc()->getBounds(nullptr);
    EXPECT_NEAR(b.x + b.width / 2, 540, 1);
    EXPECT_NEAR(b.y + b.height / 2, 960, 1);
}

TEST(Gacha, TabsAndTheCurrentTabsButton) {
    GachaFixture fx(100000, 1);
    EXPECT_EQ(fx.frame("gacha_page"), 3);
    // Either of two pictures may be shown on the item tab, so both frames are accepted.
    const int rare = fx.frame("gacha_page.rareItem_m");
    EXPECT_TRUE(rare == 1 || rare == 2);
    // Scroll the item strip, then tap the current tab: nothing is redrawn.
    for (std::uint32_t id = 11; id <= 19; ++id) Tamsel::item_info->getItem(id);
    // Leaving the item tab and coming back rebuilds its strip with the ids just looked up.
    fx.selectTab(0);
    fx.selectTab(1);
    // Needed for what follows: with no room to scroll, the arrow would leave the strip where it
    // is.
    ASSERT_GT(fx.gacha()->moveWidth(), 0);
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_rightMove"));
    const double x = fx.gacha()->strip()->x();
    EXPECT_DOUBLE_EQ(x, fx.gacha()->initX() - Gacha::CELL_WIDTH);
    const int choices = fx.plays("$v_snd_choice");
    // The sound answers the tap although the tab is already open, but the strip keeps its scroll
    // position. A rebuild would put it back at its start.
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_item"));
    EXPECT_EQ(fx.plays("$v_snd_choice"), choices + 1);
    EXPECT_DOUBLE_EQ(fx.gacha()->strip()->x(), x);
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_genie"));
    EXPECT_EQ(fx.frame("gacha_page"), 5);
    // Changing to another tab does build a new strip, which starts from initX again.
    EXPECT_DOUBLE_EQ(fx.gacha()->strip()->x(), fx.gacha()->initX());
    EXPECT_FALSE(fx.h.exists("gacha_page.btn_guide_snack"));
}

TEST(Gacha, StripScrollsWithinItsRange) {
    GachaFixture fx(100000, 0);
    // Ten snacks: wider than the window.
    for (std::uint32_t id = 1; id <= 10; ++id) Tamsel::item_info->getItem(id);
    // Going to another tab and back makes the page lay out the ten cells.
    fx.selectTab(1);
    fx.selectTab(0);
    auto g = fx.gacha();
    const double maskW = fx.node("gacha_page.mask_m")->width();
    EXPECT_EQ(g->moveWidth(), static_cast<std::int32_t>(10 * Gacha::CELL_WIDTH - maskW) + Gacha::STRIP_MARGIN);
    // The strip moves left from its starting place, so initX is the upper end of the range and
    // initX less moveWidth the lower one.
    const double low = g->initX() - g->moveWidth(), high = g->initX();
    // Arrows jump one cell and stop at the ends.
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_leftMove"));
    EXPECT_DOUBLE_EQ(g->strip()->x(), high);
    // Ten jumps of one cell are more than the range holds; the jump that would pass the end is cut
    // off at it.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(fx.h.tap("gacha_page.btn_rightMove"));
    EXPECT_DOUBLE_EQ(g->strip()->x(), low);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(fx.h.tap("gacha_page.btn_leftMove"));
    EXPECT_DOUBLE_EQ(g->strip()->x(), high);
    // A drag to the left, released while moving: it flings on, never past the end. The strip
    // scrolls during a draw too.
    fx.h.net().on(kGacha).reply(200, snackReply(1, 1, 2, 1)).delay(3000);
    // The reply is held back for 3 s, so the drag below happens while the draw is still running
    // and the buttons are off.
    ASSERT_TRUE(fx.start());
    const auto r = fx.node("gacha_page.mask_m")->getBounds(nullptr);
    fx.h.swipe(r.x + r.width - 50, r.y + 100, r.x + 200, r.y + 100, 200, 6);
    EXPECT_LT(g->strip()->x(), high);
    // Gives the fling time to run on after the release; wherever it has got to, it must lie
    // between the two ends.
    fx.h.frames(30);
    EXPECT_GE(g->strip()->x(), low);
    EXPECT_LE(g->strip()->x(), high);
    // Dragging and flinging shift the strip sideways and leave its height alone.
    EXPECT_DOUBLE_EQ(g->strip()->y(), fx.node("gacha_page.mask_m")->y());
}

// One cell fits inside the window, so the range is 0 and neither the arrow nor a swipe may shift
// the strip.
TEST(Gacha, NarrowStripDoesNotMove) {
    GachaFixture fx;
    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(1, 3);
    // The tabs are changed twice so that the strip is built anew from the single snack left.
    fx.selectTab(1);
    fx.selectTab(0);
    EXPECT_EQ(fx.gacha()->moveWidth(), 0);
    const double x = fx.gacha()->strip()->x();
    ASSERT_TRUE(fx.h.tap("gacha_page.btn_rightMove"));
    const auto r = fx.node("gacha_page.mask_m")->getBounds(nullptr);
    fx.h.swipe(r.x + 150, r.y + 100, r.x + 20, r.y + 100, 200, 6);
    fx.h.frames(20);
    EXPECT_DOUBLE_EQ(fx.gacha()->strip()->x(), x);
}

// Both buttons open the same popup, 1100, and differ in the frame it stands on: 3 for snacks, 1
// for coins.
TEST(Gacha, GuidesOpenOnTheirPages) {
    struct Case {
        const char* button;
        int frame;
    };
    for (const Case c : {Case{"gacha_page.btn_guide_snack", 3}, Case{"gacha_page.btn_guide_coin", 1}}) {
        GachaFixture fx;
        ASSERT_TRUE(fx.h.tap(c.button));
        ASSERT_TRUE(fx.resultOpen("1100"));
        EXPECT_EQ(fx.frame("popup_mc"), c.frame);
        // Leaving closes it.
        fx.go(Tamsel::MAIN_PAGE);
        EXPECT_FALSE(fx.resultOpen("1100"));
    }
}

// Coming from the valley game, the page opens on tab 0, whose resting picture is frame 1.
TEST(Gacha, OtherPagesOpenTheSnackTab) {
    HubFixture fx;
    fx.member();
    fx.go(Tamsel::VALLEY_RUNNING);
    fx.go(Tamsel::GAMBLE_PAGE);
    EXPECT_EQ(fx.gacha()->subPageNum(), 0u);
    EXPECT_EQ(fx.frame("gacha_page"), 1);
}
