// The valley game on the service: the start's checks and charges, the practice, the end's key
// and bounds, the one-time credit, the stored record and the genie's experience.
#include "GameRunFixture.h"

namespace service::test {
namespace {

// Plays valley runs against a live service and compares the replies with what the store holds
// afterwards. The constructor hands the shared run fixture the pages for start, practice start and
// end. A run goes in a fixed order: start charges and announces the reward lists, endForm builds
// the result with its key, and end pays from a list and may update record and genie. Balances are
// read before the step under test and again after it.
class ValleyTest : public GameRunFixture {
protected:
    ValleyTest()
        : GameRunFixture({"/app/t9d/valley/valley_start.html", "/app/t9d/valley/valley_practiceStart.html",
                          "/app/t9d/valley/valley_end.html", true}) {}
};

TEST_F(ValleyTest, AStartChargesThePicksNotOwnedAndThreeSnacksInOneStep) {
    const Member demo = member("demo", "demo1234");  // leader: character 4; owns 2 of item 11, 1 of 14
    const int64_t coins0 = coins(demo), snack0 = items(demo, 4);
    // Item 11 is in stock, so it goes from 2 to 1 and adds nothing to the coins; the 30000 below
    // come from 15 and 16 alone.
    auto r = start(demo, 1, 3, "11|15|16");
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root().child("head"), "uIdx"), demo.uidx);
    EXPECT_EQ(num(r->root().child("head"), "useCoin"), 30000);  // 15 bought, 16 always paid
    EXPECT_EQ(coins(demo), coins0 - 30000);
    EXPECT_EQ(items(demo, 4), snack0 - 3);
    EXPECT_EQ(items(demo, 11), 1);
    std::vector<int64_t> listed;
    for (auto i : r->root().child("useItemList").children("itemID")) listed.push_back(i.text().as_llong());
    EXPECT_EQ(listed, (std::vector<int64_t>{11, 15, 16}));
    auto words = r->root().child("wordList").children("wordInfo");
    EXPECT_EQ(std::distance(words.begin(), words.end()), 10);
    // Unit 3 has no valley record: rubies may come with a clear; unit 1 is a replay: coins only.
    EXPECT_TRUE(r->root().child("SuccessRewardList").child("REWARD"));
    auto replay = start(demo, 1, 1);
    EXPECT_EQ(sum(*replay, "SuccessRewardList", 2), 0);
    EXPECT_GT(sum(*replay, "SuccessRewardList", 1), 0);
}

TEST_F(ValleyTest, RefusedStartsTakeNothing) {
    const Member fresh = member("fresh", "fresh1234");  // 10000 coins, 10 of snack 1
    const int64_t snacks0 = items(fresh, 1);
    // addItem takes a difference, not a new count: with 10 in stock, 2 - 10 = -8 leaves 2, one
    // short of the three a start needs.
    svc_->store().addItem(fresh.uidx, 1, 2 - snacks0);  // 2 left
    const int64_t coins0 = coins(fresh);
    struct Case {
        const char* what;
        int level, unit;
        std::string items;
    } cases[] = {
        {"too few snacks", 1, 1, ""},    {"a unit without words", 1, 6, ""},
        {"level 4", 4, 1, ""},           {"an item that is not a pre-game item", 1, 1, "18"},
        {"a pick twice", 1, 1, "11|11"}, {"a malformed list", 1, 1, "11|x"},
    };
    for (const Case& c : cases) {
        auto r = start(fresh, c.level, c.unit, c.items);
        EXPECT_EQ(r->text("RS"), "false") << c.what;
        EXPECT_FALSE(r->text("MSG").empty()) << c.what;
    }
    EXPECT_EQ(items(fresh, 1), 2);
    svc_->store().addItem(fresh.uidx, 1, 8);
    auto poor = start(fresh, 1, 1, "15|16");  // 30000 coins needed
    EXPECT_EQ(poor->text("RS"), "false");
    EXPECT_EQ(poor->text("MSG"), "코인이 부족합니다.");
    EXPECT_EQ(coins(fresh), coins0);
    // A start refused for its coins must not keep the snacks either, so all 10 are still there.
    EXPECT_EQ(items(fresh, 1), 10);
}

TEST_F(ValleyTest, AClearCreditsItsListOnceStoresTheRecordAndRaisesTheGenie) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 1, "14");
    ASSERT_EQ(s->text("RS"), "true") << s->body;
    // Read after the start, so that whatever the start charged stays out of the sums below.
    const int64_t coins0 = coins(fresh);
    const int64_t exp0 = svc_->store().bossGenie(fresh.uidx)->exp;
    // The start fixes the prize: the end has to pay exactly the coins this list announced.
    const int64_t won = sum(*s, "SuccessRewardList", 1);

    // Wrong key, too many points, too much experience: refused, nothing credited.
    auto badKey = endForm(fresh, 1, 1, 30350, 3, 90);
    // The form is changed after its key was made for 3 stars, so key and getStar no longer agree.
    badKey.find("getStar")->second = "2";
    EXPECT_EQ(end(badKey)->text("RS"), "false");
    EXPECT_EQ(end(endForm(fresh, 1, 1, 999999, 3, 90))->text("RS"), "false");
    EXPECT_EQ(end(endForm(fresh, 1, 1, 30350, 3, 500))->text("RS"), "false");
    EXPECT_EQ(coins(fresh), coins0);

    // The refused ends above left the run open, so this valid one still counts. Its 40350 points
    // and 110 experience show up again in the record and the genie below.
    auto form = endForm(fresh, 1, 1, 30350 + 10000, 3, 110);
    auto r = end(form);
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "bestScore"), 0);
    EXPECT_EQ(num(r->root(), "getCoin"), won);
    EXPECT_EQ(num(r->root(), "getCookie"), 30);
    EXPECT_EQ(r->text("endDate").size(), 6u);
    EXPECT_EQ(coins(fresh), coins0 + won);
    // The resend after a cut reply: the same answer, nothing more.
    auto again = end(form);
    EXPECT_EQ(again->body, r->body);
    EXPECT_EQ(coins(fresh), coins0 + won);
    // The member had no cookies before, so 30 here also proves that the resend did not add a
    // second 30.
    EXPECT_EQ(cookies(fresh), 30);

    auto rec = svc_->store().progressOf(fresh.uidx, Module::Valley, 1, 1);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->star, 3);
    EXPECT_EQ(rec->kind, 1);
    EXPECT_EQ(rec->reNum, 1);
    EXPECT_EQ(rec->point, 40350);
    auto g = svc_->store().bossGenie(fresh.uidx);
    EXPECT_EQ(g->exp, exp0 + 110);
    EXPECT_EQ(g->level, 2);  // level 1 ends at 100

    // The next run of the unit is a replay: its best so far comes back for the badge.
    start(fresh, 1, 1);
    // The lower score of 20000 is answered with the earlier 40350, while reNum still goes from 1
    // to 2.
    auto second = end(endForm(fresh, 1, 1, 20000, 2, 90));
    EXPECT_EQ(num(second->root(), "bestScore"), 40350);
    EXPECT_EQ(svc_->store().progressOf(fresh.uidx, Module::Valley, 1, 1)->reNum, 2);
}

TEST_F(ValleyTest, AGameOverCreditsTheFailListAndStoresNoRecord) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 2);
    const int64_t coins0 = coins(fresh);
    const int64_t exp0 = svc_->store().bossGenie(fresh.uidx)->exp;
    // No stars means game over, yet the run still ends normally: it pays the fail list and adds
    // its 30 experience, but no cookies.
    auto r = end(endForm(fresh, 1, 2, 1500, 0, 30));
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), sum(*s, "FailRewardList", 1));
    EXPECT_EQ(num(r->root(), "getCookie"), 0);
    EXPECT_EQ(coins(fresh), coins0 + sum(*s, "FailRewardList", 1));
    EXPECT_FALSE(svc_->store().progressOf(fresh.uidx, Module::Valley, 1, 2));
    EXPECT_EQ(svc_->store().bossGenie(fresh.uidx)->exp, exp0 + 30);
    // No run of another unit was started.
    EXPECT_EQ(end(endForm(fresh, 1, 3, 0, 0, 0))->text("RS"), "false");
}

TEST_F(ValleyTest, PracticeAndGuestRunsChargeAndStoreNothing) {
    const Member fresh = member("fresh", "fresh1234");
    const int64_t coins0 = coins(fresh), snacks0 = items(fresh, 1);
    // Level 0 asks for practice. The end reports 3 stars and still yields no coins.
    auto p = start(fresh, 0, 1);
    ASSERT_EQ(p->text("RS"), "true") << p->body;
    EXPECT_EQ(num(p->root().child("head"), "useCoin"), 0);
    EXPECT_TRUE(p->root().child("wordList").child("wordInfo"));
    auto pe = end(endForm(fresh, 0, 1, 3000, 3, 90));
    EXPECT_EQ(pe->text("RS"), "true");
    EXPECT_EQ(num(pe->root(), "getCoin"), 0);
    EXPECT_EQ(coins(fresh), coins0);
    EXPECT_EQ(items(fresh, 1), snacks0);

    // A guest does not log in: this member is built by hand with index 0. Item 16 costs a
    // signed-in member coins, but here useCoin has to stay 0.
    const Member guest{"ex", 0};
    auto g = start(guest, 1, 1, "16");
    ASSERT_EQ(g->text("RS"), "true") << g->body;
    EXPECT_EQ(num(g->root().child("head"), "useCoin"), 0);
    auto ge = end(endForm(guest, 1, 1, 3000, 3, 90));
    EXPECT_EQ(ge->text("RS"), "true");
    EXPECT_FALSE(ge->text("bestScore").empty());
}

}  // namespace
}  // namespace service::test
