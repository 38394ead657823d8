// The beanstalk game on the service: the start's checks and charges, the end's key and bounds,
// the one-time credit, the record kept apart from the valley's, the practice and the guest.
#include "GameRunFixture.h"

namespace service::test {
namespace {

class BeanTest : public GameRunFixture {
protected:
    // Hands the fixture the addresses for start, practice start and end, so that the start and end
    // helpers in these tests talk to the beanstalk pages.
    BeanTest()
        : GameRunFixture({"/app/t9d/gNb/gNb_start.html", "/app/t9d/gNb/gNb_practiceStart.html",
                          "/app/t9d/gNb/gNb_end.html", false}) {}
};

TEST_F(BeanTest, AStartChargesThePicksAndSnacksAndAnswersTenWords) {
    const Member demo = member("demo", "demo1234");  // leader: character 4; owns 2 of item 11, 1 of 14
    // Balances are read before the start, because the checks below work with differences and not
    // with fixed totals.
    const int64_t coins0 = coins(demo), snack0 = items(demo, 4);
    auto r = start(demo, 1, 3, "11|14|16");
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    // Only item 16 costs coins here. Items 11 and 14 are taken from stock instead, which the
    // counts below show falling from 2 to 1 and from 1 to 0.
    EXPECT_EQ(num(r->root().child("head"), "useCoin"), 20000);  // 11 and 14 owned, 16 always paid
    EXPECT_EQ(coins(demo), coins0 - 20000);
    // A start also uses up three of the leading genie's own snack, which is item 4 for character
    // 4.
    EXPECT_EQ(items(demo, 4), snack0 - 3);
    EXPECT_EQ(items(demo, 11), 1);
    EXPECT_EQ(items(demo, 14), 0);
    auto words = r->root().child("wordList").children("wordInfo");
    EXPECT_EQ(std::distance(words.begin(), words.end()), 10);
    // The rewards for a failed game are announced at the start already, and the end pays according
    // to these lists.
    EXPECT_TRUE(r->root().child("FailRewardList").child("REWARD"));
}

TEST_F(BeanTest, RefusedStartsTakeNothing) {
    const Member fresh = member("fresh", "fresh1234");
    const int64_t coins0 = coins(fresh), snacks0 = items(fresh, 1);
    struct Case {
        const char* what;
        int level, unit;
        std::string items;
    } cases[] = {
        {"a unit without words", 1, 150, ""}, {"level 4", 4, 1, ""},
        {"not a pre-game item", 1, 1, "17"},  {"a pick twice", 1, 1, "12|12"},
        {"too many coins", 1, 1, "15|16"},
    };
    // Each row breaks a single rule. The last one picks two items that are valid on their own but
    // together cost more than this member has.
    for (const Case& c : cases) {
        auto r = start(fresh, c.level, c.unit, c.items);
        EXPECT_EQ(r->text("RS"), "false") << c.what;
        EXPECT_FALSE(r->text("MSG").empty()) << c.what;
    }
    // Here the member number and the id do not belong together, so the start must be refused on
    // that ground.
    auto other = post("/app/t9d/gNb/gNb_start.html",
                      {{"uIdx", std::to_string(fresh.uidx + 1)},
                       {"level", "1"},
                       {"unit", "1"},
                       {"useItem", ""},
                       {"uid", "somebody"}});
    EXPECT_EQ(other->text("RS"), "false");
    // Compared once after all refusals, so a charge taken by any one of them would show up here.
    EXPECT_EQ(coins(fresh), coins0);
    EXPECT_EQ(items(fresh, 1), snacks0);
}

TEST_F(BeanTest, AClearCreditsOnceKeepsItsOwnRecordAndRaisesTheLeader) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 1, "14");
    ASSERT_EQ(s->text("RS"), "true") << s->body;
    // Read after the start, so that its charges do not enter the sums below.
    const int64_t coins0 = coins(fresh);
    const int64_t exp0 = svc_->store().bossGenie(fresh.uidx)->exp;
    // Adds up the coin entries of the success list from the start answer; the end must pay exactly
    // this amount.
    const int64_t won = sum(*s, "SuccessRewardList", 1);

    auto badKey = endForm(fresh, 1, 1, 60000, 3, 110);
    // Only the key is replaced while every other field stays valid, so the refusal rests on the
    // key alone.
    badKey.find("key")->second = sha256Hex("1600002");
    EXPECT_EQ(end(badKey)->text("RS"), "false");
    EXPECT_EQ(end(endForm(fresh, 1, 1, 9999999, 3, 110))->text("RS"), "false");  // no game scores that
    // Against the accepted form below, this one changes only the experience, 500 instead of 110,
    // and the next only the stars, 4 instead of 3.
    EXPECT_EQ(end(endForm(fresh, 1, 1, 60000, 3, 500))->text("RS"), "false");
    EXPECT_EQ(end(endForm(fresh, 1, 1, 60000, 4, 110))->text("RS"), "false");
    EXPECT_EQ(coins(fresh), coins0);

    // The refused ends above must not close the run, since this one belongs to the same start.
    auto form = endForm(fresh, 1, 1, 60000, 3, 110);
    auto r = end(form);
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    // bestScore is the best before this game, so it is 0 for the first clear and 60000 after the
    // second.
    EXPECT_EQ(num(r->root(), "bestScore"), 0);
    EXPECT_EQ(num(r->root(), "getCoin"), won);
    EXPECT_EQ(r->text("endDate").size(), 6u);
    EXPECT_EQ(end(form)->body, r->body);  // the resend credits nothing more
    EXPECT_EQ(coins(fresh), coins0 + won);
    auto rec = svc_->store().progressOf(fresh.uidx, Module::Bean, 1, 1);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->star, 3);
    // reNum counts the clears of this unit: 1 here and 2 after the second run.
    EXPECT_EQ(rec->reNum, 1);
    EXPECT_EQ(rec->point, 60000);
    EXPECT_FALSE(svc_->store().progressOf(fresh.uidx, Module::Valley, 1, 1));
    EXPECT_EQ(svc_->store().bossGenie(fresh.uidx)->exp, exp0 + 110);

    // A valley run opens no beanstalk run.
    post("/app/t9d/valley/valley_start.html",
         {{"uIdx", std::to_string(fresh.uidx)},
          {"level", "1"},
          {"unit", "2"},
          {"useItem", ""},
          {"friendUidx", ""},
          {"uid", fresh.uid}});
    // Unit 2 was started in the valley only, so a beanstalk end for it finds no run of its own.
    EXPECT_EQ(end(endForm(fresh, 1, 2, 0, 0, 50))->text("RS"), "false");

    start(fresh, 1, 1);
    // A weaker second clear of 30000 points is accepted and counted, and the best score reported
    // is still the 60000 from before.
    auto second = end(endForm(fresh, 1, 1, 30000, 2, 90));
    EXPECT_EQ(num(second->root(), "bestScore"), 60000);
    EXPECT_EQ(svc_->store().progressOf(fresh.uidx, Module::Bean, 1, 1)->reNum, 2);
}

TEST_F(BeanTest, AGameOverStoresNoRecordAndPracticeAndGuestChargeNothing) {
    const Member fresh = member("fresh", "fresh1234");
    auto s = start(fresh, 1, 2);
    const int64_t coins0 = coins(fresh);
    // Zero stars mean the game was lost. The end is still accepted, and it pays the coins of the
    // fail list.
    auto r = end(endForm(fresh, 1, 2, 1500, 0, 60));
    ASSERT_EQ(r->text("RS"), "true") << r->body;
    EXPECT_EQ(num(r->root(), "getCoin"), sum(*s, "FailRewardList", 1));
    EXPECT_EQ(num(r->root(), "getCookie"), 0);
    EXPECT_FALSE(svc_->store().progressOf(fresh.uidx, Module::Bean, 1, 2));

    const int64_t coins1 = coins(fresh), snacks1 = items(fresh, 1);
    // Level 0 stands for practice. It is accepted with three stars below, yet coins and snacks
    // stay the same through both its start and its end.
    auto p = start(fresh, 0, 1);
    ASSERT_EQ(p->text("RS"), "true") << p->body;
    EXPECT_EQ(num(p->root().child("head"), "useCoin"), 0);
    EXPECT_EQ(end(endForm(fresh, 0, 1, 3000, 3, 90))->text("RS"), "true");
    EXPECT_EQ(coins(fresh), coins1);
    EXPECT_EQ(items(fresh, 1), snacks1);
    // For whole numbers this means coins1 is at least coins0: the lost game may pay nothing but
    // must not cost anything further.
    EXPECT_GT(coins1, coins0 - 1);

    const Member guest{"ex", 0};
    auto g = start(guest, 1, 1, "16");
    ASSERT_EQ(g->text("RS"), "true") << g->body;
    // Item 16 costs a member 20000 coins, but the guest with number 0 is charged nothing for the
    // same pick.
    EXPECT_EQ(num(g->root().child("head"), "useCoin"), 0);
    EXPECT_EQ(end(endForm(guest, 1, 1, 3000, 3, 90))->text("RS"), "true");
}

}  // namespace
}  // namespace service::test
