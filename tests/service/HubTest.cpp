// The coin draw, the genie settings and the friend data.
#include "ServiceFixture.h"

#include <map>
#include <set>
#include <tuple>

#include "Rules.h"

namespace service::test {
namespace {

// Sends draws, genie changes and friend page requests for the demo member, then compares the
// replies with what a new login reports. SetUp keeps the member's index for hub() and the starting
// balance in coins_, from which the later balances are worked out. Since hub() sends demo's index
// with whatever id it is given, passing another uid makes a pair that the service must refuse. The
// draws change the stored balance, so the order of steps within a test counts.
class HubTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        auto in = login("demo", "demo1234");
        ASSERT_EQ(in->text("LOGIN"), "true");
        uidx_ = in->text("UIDX");
        coins_ = num(in->root().child("POINT"), "COIN");
    }
    std::unique_ptr<Replied> hub(const char* path, httplib::Params more, const std::string& uid = "demo") {
        more.emplace("uIdx", uidx_);
        more.emplace("uid", uid);
        return post(std::string("/app/t9d/") + path, more);
    }
    std::string uidx_;
    int64_t coins_ = 0;
};

TEST_F(HubTest, GachaTakesCoinsAndAddsWhatWasDrawn) {
    // The item counts from before the draw are needed because the reply tells just what was added.
    auto before = login("demo", "demo1234");
    auto snack = hub("gacha.html", {{"kind", "0"}});
    ASSERT_EQ(snack->text("RS"), "true") << snack->body;
    auto snacks = snack->root().children("SNACK");
    ASSERT_EQ(std::distance(snacks.begin(), snacks.end()), 2);
    auto after = login("demo", "demo1234");
    EXPECT_EQ(num(after->root().child("POINT"), "COIN"), coins_ - 5000);
    for (auto s : snacks) {
        const int64_t id = num(s, "SNACKID");
        EXPECT_TRUE(rules::isSnack(id));
        // The count stops at 30: with 29 owned and 2 drawn it becomes 30, not 31.
        EXPECT_EQ(itemCount(*after, id), std::min<int64_t>(30, itemCount(*before, id) + num(s, "SNACKNUM")));
    }

    // Genies: one of each character at most, then the draw is refused and costs nothing.
    {
        // Adding the maximum to the balance brings it to the top, where it is held. The sum at the
        // end can therefore start from kMaxCounter whatever was left before.
        std::lock_guard lock(svc_->mutex());
        svc_->store().addCoins(std::stoll(uidx_), rules::kMaxCounter);
    }
    int draws = 0;
    std::set<int64_t> drawn;
    for (;; ++draws) {
        // Ends the loop if the service goes on granting draws and the refusal never comes.
        ASSERT_LT(draws, 6);
        auto g = hub("gacha.html", {{"kind", "2"}});
        if (g->text("RS") == "false") {
            EXPECT_EQ(g->text("MSG"), "더 이상 뽑을 수 있는 지니가 없어요.");
            break;
        }
        // For a genie drawn before, insert gives false in second, so a repeat fails here.
        EXPECT_TRUE(drawn.insert(num(g->root(), "GENIEID")).second);
    }
    EXPECT_EQ(draws, 4) << "the demo member starts with two genies";
    auto last = login("demo", "demo1234");
    auto genies = last->root().child("GENIE").children("GENIECHAR");
    EXPECT_EQ(std::distance(genies.begin(), genies.end()), 6);
    // Four draws at 70000 take 280000 from the top; the refused fifth is not in the sum because it
    // must cost nothing.
    EXPECT_EQ(num(last->root().child("POINT"), "COIN"), rules::kMaxCounter - 70000 * draws);
}

TEST_F(HubTest, GachaRefusesWithoutCoinsOrMembership) {
    auto fresh = login("fresh", "fresh1234");
    const std::string freshIdx = fresh->text("UIDX");
    // A new member has 10000 coins, too few for the 70000 of a kind 2 draw, and the balance read
    // afterwards must still be 10000.
    auto poor = post("/app/t9d/gacha.html", {{"uIdx", freshIdx}, {"uid", "fresh"}, {"kind", "2"}});
    EXPECT_EQ(poor->text("RS"), "false");
    EXPECT_EQ(poor->text("MSG"), "코인이 부족합니다.");
    EXPECT_EQ(num(login("fresh", "fresh1234")->root().child("POINT"), "COIN"), 10000);
    // The index is demo's, who has coins enough, so this refusal has to come from the id that does
    // not match.
    EXPECT_EQ(hub("gacha.html", {{"kind", "0"}}, "fresh")->text("RS"), "false") << "index of another id";
    EXPECT_EQ(hub("gacha.html", {{"kind", "3"}})->text("RS"), "false");
}

TEST_F(HubTest, GenieSettingsAndLevelItems) {
    // Leader and face.
    ASSERT_EQ(hub("saveGenie.html", {{"charID", "1"}, {"basicFace", "5"}})->text("RS"), "true");
    // Genie 6 is not owned. The refused request must also leave genie 1 as leader, which the loop
    // below checks.
    EXPECT_EQ(hub("saveGenie.html", {{"charID", "6"}, {"basicFace", "1"}})->text("RS"), "false");
    auto in = login("demo", "demo1234");
    for (auto g : in->root().child("GENIE").children("GENIECHAR")) {
        // BOSS marks the leader, so it must be 1 on genie 1 and 0 on the others, the former leader
        // included.
        EXPECT_EQ(num(g, "BOSS"), num(g, "CHARID") == 1 ? 1 : 0);
        if (num(g, "CHARID") == 1) {
            EXPECT_EQ(num(g, "BASICFACE"), 5);
        }
    }

    // Item 18 on genie 1 (level 2): five levels, experience to the start of level 7.
    auto up = hub("saveGenie_useItem.html", {{"charID", "1"}, {"itemID", "18"}});
    ASSERT_EQ(up->text("RS"), "true") << up->body;
    EXPECT_EQ(num(up->root(), "RSLEVEL"), 7);
    // Logs in on each call and so reads the stored values after each use of an item. Three zeros
    // mean that genie 1 was not in the list.
    auto g1 = [&] {
        auto reply = login("demo", "demo1234");
        for (auto g : reply->root().child("GENIE").children("GENIECHAR")) {
            if (num(g, "CHARID") == 1) return std::make_tuple(num(g, "LEVEL"), num(g, "EXP"), num(g, "LIMITLEVEL"));
        }
        return std::make_tuple<int64_t, int64_t, int64_t>(0, 0, 0);
    };
    auto [level, exp, limit] = g1();
    EXPECT_EQ(level, 7);
    // Level 7 starts where level 6 ends, hence the 6. PLUSEXP is the gain alone, so the 150 held
    // before is added to reach the same total.
    EXPECT_EQ(exp, static_cast<int64_t>(rules::levelEndExp(6)));
    EXPECT_EQ(exp, 150 + num(up->root(), "PLUSEXP"));
    // The level worked out from the stored experience must agree with the stored level, which the
    // item raised separately in the reply.
    EXPECT_EQ(rules::levelForExp(static_cast<uint64_t>(exp), static_cast<uint32_t>(limit)), 7u);

    // Item 19 raises the limit; both were owned once, so a second use is refused.
    auto lim = hub("saveGenie_useItem.html", {{"charID", "1"}, {"itemID", "19"}});
    ASSERT_EQ(lim->text("RS"), "true");
    EXPECT_EQ(num(lim->root(), "PLUSLIMITLEVEL"), 10);
    // The reply gives the increase of 10, while the login gives the new limit of 40.
    EXPECT_EQ(std::get<2>(g1()), 40);
    EXPECT_EQ(hub("saveGenie_useItem.html", {{"charID", "1"}, {"itemID", "18"}})->text("RS"), "false");
    // The refused second use must leave the count at 0 and not take it below.
    EXPECT_EQ(itemCount(*login("demo", "demo1234"), 18), 0);
}

TEST_F(HubTest, FriendDataListsFriendsRequestsNotesAndRefusesStrangers) {
    auto f = hub("friendPage.html", {});
    ASSERT_EQ(f->text("RS"), "true") << f->body;
    for (const char* required :
         {"FRIEND_LIST", "ALLOWFRIEND_LIST", "NOTE_LIST", "TODAYPRESENT_LIST", "FRIEND_STUDY", "ALLOWFRIEND_STUDY"}) {
        // The elements must be there even when they hold no entries; a missing child comes back as
        // an empty node, which counts as false.
        EXPECT_TRUE(f->root().child(required)) << required;
    }
    std::map<std::string, std::pair<int64_t, int64_t>> friends;  // nickname -> friendship, ban
    for (auto e : f->root().child("FRIEND_LIST").children("FRIEND")) {
        friends[e.child("NICKNAME").text().get()] = {num(e, "FRIENDSHIP"), num(e, "BAN")};
    }
    EXPECT_EQ(friends.at("지민이").first, 120);
    EXPECT_EQ(friends.at("지민이").second, 0);
    EXPECT_EQ(friends.at("태양").second, 1);
    auto req = f->root().child("ALLOWFRIEND_LIST").child("FRIEND");
    EXPECT_EQ(std::string(req.child("NICKNAME").text().get()), "하늘");
    EXPECT_EQ(num(req, "CHARID"), 5);
    // Her study position: level 2 begun, units 1 to 3 done.
    auto study = f->root().child("ALLOWFRIEND_STUDY").child("FRIEND");
    EXPECT_EQ(num(study, "STUDY_LEVEL"), 2);
    // STUDY_UNIT is the unit to do next, so three finished units give 4.
    EXPECT_EQ(num(study, "STUDY_UNIT"), 4);
    auto notes = f->root().child("NOTE_LIST").children("NOTE");
    EXPECT_EQ(std::distance(notes.begin(), notes.end()), 3);
    // Recommended users are neither friends nor asking to be.
    for (auto e : f->root().child("FRIEND_RECOM_LIST").children("FRIEND")) {
        const std::string nick = e.child("NICKNAME").text().get();
        EXPECT_EQ(friends.count(nick), 0u) << nick;
        // The first name is the member whose request is waiting, the second is demo's own.
        EXPECT_NE(nick, "하늘");
        EXPECT_NE(nick, "탐셀데모");
    }
    // The index is still demo's, so sora's id must not open demo's friend data.
    EXPECT_EQ(hub("friendPage.html", {}, "sora")->text("RS"), "false");
}

}  // namespace
}  // namespace service::test

namespace service::test {
namespace {
// A request carrying the app's request id is acted on once: a copy gets the first reply.
TEST_F(HubTest, ARepeatedDrawGetsItsFirstReplyAndCostsNothingMore) {
    auto first = hub("gacha.html", {{"kind", "0"}, {"reqID", "00000000000000a1"}});
    ASSERT_EQ(first->text("RS"), "true");
    auto copy = hub("gacha.html", {{"kind", "0"}, {"reqID", "00000000000000a1"}});
    // The whole body is compared, because a second draw could bring other snacks under an equally
    // good reply.
    EXPECT_EQ(copy->body, first->body);
    EXPECT_EQ(num(login("demo", "demo1234")->root().child("POINT"), "COIN"), coins_ - 5000);
    // Another id, or none, is another draw.
    EXPECT_EQ(hub("gacha.html", {{"kind", "0"}, {"reqID", "00000000000000a2"}})->text("RS"), "true");
    EXPECT_EQ(hub("gacha.html", {{"kind", "0"}})->text("RS"), "true");
    EXPECT_EQ(hub("gacha.html", {{"kind", "0"}})->text("RS"), "true");
    // Four draws are paid for, 20000 coins in all: the first, the one with the second id and the
    // two without an id. Those two have the same fields and still count separately; the copy is
    // not charged.
    EXPECT_EQ(num(login("demo", "demo1234")->root().child("POINT"), "COIN"), coins_ - 4 * 5000);
}
}  // namespace
}  // namespace service::test
