// The friend actions: answering and sending requests, the search, claiming presents, writing
// notes with a present, and blocking. Each change is read back through the friend data.
#include "ServiceFixture.h"

#include <map>

#include "Rules.h"

namespace service::test {
namespace {

// Drives the friend pages as several logged-in members and reads the outcome back with a further
// request, so a reply of true without a stored change still fails. SetUp fills idx_, from which
// act() takes the member index that goes with the login id in a post. Coins and item counts come
// from a new login each time. Where a test needs a special starting state, it writes to the store
// under the service's mutex and lets go of the lock before the next request.
class FriendTest : public ServiceFixture {
protected:
    // The assertion stops at the first failed login, and a fatal failure in SetUp keeps the test
    // body from running. Without it a test would go on with an empty index for that member.
    void SetUp() override {
        ServiceFixture::SetUp();
        for (const char* uid : {"demo", "jimin", "sora", "taeyang", "haneul", "minjun"}) {
            auto in = login(uid, std::string(uid) == "demo" ? "demo1234" : "friend1234");
            ASSERT_EQ(in->text("LOGIN"), "true") << uid;
            idx_[uid] = in->text("UIDX");
        }
    }
    // The parameters are a multimap, so emplace adds the index and the id beside the given fields
    // and replaces none of them. For a member that SetUp did not log in, at() throws.
    std::unique_ptr<Replied> act(const char* path, httplib::Params more, const std::string& uid = "demo") {
        more.emplace("uIdx", idx_.at(uid));
        more.emplace("uid", uid);
        return post(std::string("/app/t9d/") + path, more);
    }
    std::unique_ptr<Replied> data(const std::string& uid = "demo") { return act("friendPage.html", {}, uid); }
    // nickname -> (friendship, ban) of a member's friends.
    std::map<std::string, std::pair<int64_t, int64_t>> friendsOf(const std::string& uid) {
        std::map<std::string, std::pair<int64_t, int64_t>> out;
        // The reply is held in d for the whole loop because the nodes point into its document. The
        // same holds for the other loops over a reply.
        auto d = data(uid);
        for (auto e : d->root().child("FRIEND_LIST").children("FRIEND"))
            out[e.child("NICKNAME").text().get()] = {num(e, "FRIENDSHIP"), num(e, "BAN")};
        return out;
    }
    // The demo member's notes: seq -> (sender, item, isGet).
    std::map<int64_t, std::tuple<int64_t, int64_t, int64_t>> notes() {
        std::map<int64_t, std::tuple<int64_t, int64_t, int64_t>> out;
        auto d = data();
        for (auto n : d->root().child("NOTE_LIST").children("NOTE"))
            out[num(n, "SEQ")] = {num(n, "UIDX"), num(n, "ITEMID"), num(n, "ISGET")};
        return out;
    }
    // Fetches the notes anew on each call and walks them in order of seq, so of several matching
    // notes the lowest seq is returned. Item 0 finds a note without a present. A result of 0 means
    // that there is no such note.
    int64_t noteSeq(const std::string& from, int64_t item) {
        for (const auto& [seq, n] : notes())
            if (std::get<0>(n) == std::stoll(idx_.at(from)) && std::get<1>(n) == item) return seq;
        return 0;
    }
    // Logs in again on each call, so the result is the balance stored now and not one kept from an
    // earlier reply.
    int64_t coins() { return num(login("demo", "demo1234")->root().child("POINT"), "COIN"); }
    int64_t items(int64_t id) { return itemCount(*login("demo", "demo1234"), id); }
    // Sets the total and does not add to it: the REPLACE overwrites the row that is there, so
    // setItem(2, 0) takes away what the member had. The lock is needed because the service uses
    // the same store for its requests.
    void setItem(int64_t id, int64_t n) {
        std::lock_guard lock(svc_->mutex());
        svc_->store().db().run("INSERT OR REPLACE INTO items(uidx, itemid, num) VALUES(?, ?, ?)",
                               std::stoll(idx_.at("demo")), id, n);
    }
    std::map<std::string, std::string> idx_;
};

TEST_F(FriendTest, AllowBefriendsBothWaysAndRejectDropsTheRequest) {
    EXPECT_EQ(act("friend_allow.html", {{"f_uIdx", idx_["sora"]}, {"isAllow", "1"}})->text("RS"), "false")
        << "sora asked nothing";
    auto ok = act("friend_allow.html", {{"f_uIdx", idx_["haneul"]}, {"isAllow", "1"}});
    ASSERT_EQ(ok->text("RS"), "true") << ok->body;
    EXPECT_EQ(ok->text("KIND"), "1");
    // Both members' lists are read, since one answer has to enter the friendship on either side.
    EXPECT_EQ(friendsOf("demo").count("하늘"), 1u);
    EXPECT_EQ(friendsOf("haneul").count("탐셀데모"), 1u);
    // The answered request was the one waiting for demo, so the list must now be empty.
    EXPECT_FALSE(data()->root().child("ALLOWFRIEND_LIST").child("FRIEND"));
    EXPECT_EQ(act("friend_allow.html", {{"f_uIdx", idx_["haneul"]}, {"isAllow", "1"}})->text("RS"), "false")
        << "answered once only";

    // minjun asks, demo says no.
    ASSERT_EQ(act("friend_apply.html", {{"f_uIdx", idx_["demo"]}}, "minjun")->text("RS"), "true");
    auto no = act("friend_allow.html", {{"f_uIdx", idx_["minjun"]}, {"isAllow", "0"}});
    EXPECT_EQ(no->text("KIND"), "0");
    EXPECT_EQ(friendsOf("demo").count("민준"), 0u);
    // A refusal uses up the request just as a consent does, though no friendship comes of it.
    EXPECT_FALSE(data()->root().child("ALLOWFRIEND_LIST").child("FRIEND"));
    EXPECT_EQ(act("friend_allow.html", {{"f_uIdx", idx_["minjun"]}, {"isAllow", "2"}})->text("RS"), "false");
}

TEST_F(FriendTest, ApplyRefusesOneselfFriendsAndTwiceAndBefriendsOnAReverseRequest) {
    const std::pair<std::string, const char*> refused[] = {
        {idx_["demo"], "oneself"}, {idx_["jimin"], "a friend"}, {"999", "nobody"}, {"x", "no number"}};
    // A refusal must carry a text in MSG as well. The value "x" has to come back as such a reply
    // too, and not as a failed request.
    for (const auto& [to, why] : refused) {
        auto r = act("friend_apply.html", {{"f_uIdx", to}});
        EXPECT_EQ(r->text("RS"), "false") << why;
        EXPECT_FALSE(r->text("MSG").empty()) << why;
    }
    auto sent = act("friend_apply.html", {{"f_uIdx", idx_["minjun"]}});
    ASSERT_EQ(sent->text("RS"), "true");
    // The value "allow" marks a request that met one from the other side; this one is the first
    // between the two and just waits.
    EXPECT_NE(sent->text("RSKIND"), "allow");
    EXPECT_EQ(act("friend_apply.html", {{"f_uIdx", idx_["minjun"]}})->text("RS"), "false") << "twice";
    // Read from the receiver's side: the request waits in minjun's list under the sender's
    // nickname.
    auto minjun = data("minjun");
    EXPECT_EQ(std::string(minjun->root().child("ALLOWFRIEND_LIST").child("FRIEND").child("NICKNAME").text().get()),
              "탐셀데모");

    // haneul had asked demo: demo asking back makes them friends.
    auto both = act("friend_apply.html", {{"f_uIdx", idx_["haneul"]}});
    EXPECT_EQ(both->text("RSKIND"), "allow");
    EXPECT_EQ(friendsOf("demo").count("하늘"), 1u);
    // Becoming friends this way also uses up the request haneul had sent, so it cannot be answered
    // again later.
    EXPECT_FALSE(data()->root().child("ALLOWFRIEND_LIST").child("FRIEND"));
}

TEST_F(FriendTest, SearchChecksTheTextAndLeavesTheMemberOut) {
    // Refused are an empty text, a single letter, a space inside, bare consonants, nine letters,
    // an accented letter and signs that mean something in SQL. Length has to be counted in
    // characters: "é" takes two bytes in UTF-8, so a count of bytes would see two.
    for (const char* bad : {"", "a", "김 철수", "ㄱㄴ", "abcdefghi", "é", "%", "a'--"}) {
        EXPECT_EQ(act("friend_searchFriend.html", {{"searchStr", bad}})->text("RS"), "false") << bad;
    }
    auto all = act("friend_searchFriend.html", {{"searchStr", "탐셀데모"}});
    ASSERT_EQ(all->text("RS"), "true");
    EXPECT_FALSE(all->root().child("FRIEND_LIST").child("FRIEND")) << "the member is left out";
    // Searching for 지민 finds 지민이, so part of a nickname is enough.
    auto found = act("friend_searchFriend.html", {{"searchStr", "지민"}});
    auto f = found->root().child("FRIEND_LIST").child("FRIEND");
    ASSERT_TRUE(f) << found->body;
    EXPECT_EQ(std::string(f.child("NICKNAME").text().get()), "지민이");
    EXPECT_EQ(num(f, "FRIENDSHIP"), 120) << "a friend shows the friendship";
    EXPECT_TRUE(found->root().child("FRIEND_STUDY").child("FRIEND"));
    // No match is still a success with an empty list; false is the answer to a text that cannot be
    // searched for.
    auto none = act("friend_searchFriend.html", {{"searchStr", "없는사람"}});
    EXPECT_EQ(none->text("RS"), "true");
    EXPECT_FALSE(none->root().child("FRIEND_LIST").child("FRIEND"));
}

TEST_F(FriendTest, ReadNoteCreditsOnceAndHoldsTheLimits) {
    // Coin bundles pay once whatever the count, held at the counter's top.
    {
        // The notes are written directly, since no friend would send these bundles through the
        // actions tested here. The block ends before the next request, so the lock is not held
        // while the service answers it.
        std::lock_guard lock(svc_->mutex());
        auto& db = svc_->store().db();
        db.run("INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, wdate) VALUES(?, ?, 'c', 20, 3, 'd')",
               std::stoll(idx_["demo"]), std::stoll(idx_["jimin"]));
        db.run("INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, wdate) VALUES(?, ?, 's', 5, 5, 'd')",
               std::stoll(idx_["demo"]), std::stoll(idx_["jimin"]));
    }
    const int64_t before = coins();
    auto pack = act("friend_readnote.html", {{"f_uIdx", idx_["jimin"]}, {"seq", std::to_string(noteSeq("jimin", 20))}});
    ASSERT_EQ(pack->text("RS"), "true") << pack->body;
    // The note holds 3 of item 20 but pays 100000 coins, not 300000: a balance of 150000 becomes
    // 250000. The std::min matters for a balance close to the top.
    EXPECT_EQ(coins(), std::min<int64_t>(before + 100000, rules::kMaxCounter));
    EXPECT_EQ(act("friend_readnote.html", {{"f_uIdx", idx_["jimin"]}, {"seq", std::to_string(noteSeq("jimin", 20))}})
                  ->text("RS"),
              "false")
        << "claimed once";

    // With 28 owned, the 5 in the note would make 33, but the count stops at 30.
    setItem(5, 28);
    act("friend_readnote.html", {{"f_uIdx", idx_["jimin"]}, {"seq", std::to_string(noteSeq("jimin", 5))}});
    EXPECT_EQ(items(5), 30);

    // Another sender's seq, a note without a present, another member's note: nothing.
    const int64_t rare = noteSeq("sora", 19);
    // The seq is a real one, but it belongs to sora's note while f_uIdx names jimin; sender and
    // seq have to match together.
    EXPECT_EQ(act("friend_readnote.html", {{"f_uIdx", idx_["jimin"]}, {"seq", std::to_string(rare)}})->text("RS"),
              "false");
    EXPECT_EQ(act("friend_readnote.html", {{"f_uIdx", idx_["sora"]}, {"seq", std::to_string(noteSeq("sora", 0))}})
                  ->text("RS"),
              "false");
    // Here sender and seq do match, but jimin is asking and the note is addressed to demo.
    EXPECT_EQ(
        act("friend_readnote.html", {{"f_uIdx", idx_["sora"]}, {"seq", std::to_string(rare)}}, "jimin")->text("RS"),
        "false");
    // The same note is now claimed by its receiver. That this works shows that the refused
    // attempts did not mark it as claimed.
    const int64_t rareBefore = items(19);
    ASSERT_EQ(act("friend_readnote.html", {{"f_uIdx", idx_["sora"]}, {"seq", std::to_string(rare)}})->text("RS"),
              "true");
    EXPECT_EQ(items(19), rareBefore + 1);
    // A claimed note stays in the list with its isGet value at 1; were it removed, at() would
    // throw.
    EXPECT_EQ(std::get<2>(notes().at(rare)), 1);
}

TEST_F(FriendTest, WriteNoteGivesFreePresentsToBestFriendsAndTakesASnackOtherwise) {
    // jimin (friendship 120) likes snack 2: free while fewer than five went out today.
    {
        // Four presents entered for today leave room for one free present, so the note to jimin is
        // the fifth and the one after it must be paid for.
        std::lock_guard lock(svc_->mutex());
        for (const char* other : {"sora", "taeyang", "haneul", "minjun"})
            svc_->store().addTodayPresent(std::stoll(idx_["demo"]), std::stoll(idx_[other]));
    }
    // With no snack 2 owned, a note that goes through can just have been the free one.
    setItem(2, 0);
    const httplib::Params present{{"f_uIdx", idx_["jimin"]}, {"itemID", "2"},  {"itemNum", "1"},
                                  {"content", ""},           {"genieID", "4"}, {"genieFace", "3"}};
    auto free = act("friend_writenote.html", present);
    ASSERT_EQ(free->text("RS"), "true") << free->body;
    const int64_t plus = std::stoll(free->text("PLUSFRIENDSHIP"));
    EXPECT_GT(plus, 0);
    EXPECT_EQ(items(2), 0);
    // The reply tells the gain, not the new total, so it is added to the 120 from before. Both
    // members' entries must rise by the same amount.
    EXPECT_EQ(friendsOf("demo").at("지민이").first, 120 + plus);
    EXPECT_EQ(friendsOf("jimin").at("탐셀데모").first, 120 + plus);
    auto jiminData = data("jimin");
    auto got = jiminData->root().child("NOTE_LIST").child("NOTE");
    EXPECT_EQ(num(got, "ITEMID"), 2);
    EXPECT_EQ(num(got, "MYGENIEID"), 4);
    // The four receivers entered above and jimin make five.
    EXPECT_EQ(data()->root().child("TODAYPRESENT_LIST").select_nodes("UIDX").size(), 5u);
    // The free one is used: a second needs a snack, and there is none.
    EXPECT_EQ(act("friend_writenote.html", present)->text("MSG"), "간식이 부족해요.");

    // sora (friendship 40) likes snack 1: one owned snack goes.
    const int64_t muffins = items(1);
    // With none owned, the note below would be refused for want of a snack, so the starting count
    // is checked first.
    ASSERT_GT(muffins, 0);
    auto paid = act("friend_writenote.html",
                    {{"f_uIdx", idx_["sora"]},
                     {"itemID", "1"},
                     {"itemNum", "1"},
                     {"content", "안녕"},
                     {"genieID", "1"},
                     {"genieFace", "5"}});
    ASSERT_EQ(paid->text("RS"), "true") << paid->body;
    EXPECT_EQ(items(1), muffins - 1);

    // Item 0 with a count of 0 stands for a note without a present. Such a note needs a text,
    // which is why the same fields with an empty content are refused as nothing to send.
    const std::pair<httplib::Params, const char*> refused[] = {
        {{{"f_uIdx", idx_["sora"]},
          {"itemID", "3"},
          {"itemNum", "1"},
          {"content", "x"},
          {"genieID", "4"},
          {"genieFace", "1"}},
         "not the favourite snack"},
        {{{"f_uIdx", idx_["sora"]},
          {"itemID", "1"},
          {"itemNum", "5"},
          {"content", "x"},
          {"genieID", "4"},
          {"genieFace", "1"}},
         "more than one"},
        {{{"f_uIdx", idx_["minjun"]},
          {"itemID", "0"},
          {"itemNum", "0"},
          {"content", "x"},
          {"genieID", "4"},
          {"genieFace", "1"}},
         "not a friend"},
        {{{"f_uIdx", idx_["sora"]},
          {"itemID", "0"},
          {"itemNum", "0"},
          {"content", ""},
          {"genieID", "4"},
          {"genieFace", "1"}},
         "nothing to send"},
        {{{"f_uIdx", idx_["sora"]},
          {"itemID", "0"},
          {"itemNum", "0"},
          {"content", "x"},
          {"genieID", "6"},
          {"genieFace", "1"}},
         "a genie not owned"},
    };
    for (const auto& [fields, why] : refused) {
        auto r = act("friend_writenote.html", fields);
        EXPECT_EQ(r->text("RS"), "false") << why;
        EXPECT_FALSE(r->text("MSG").empty()) << why;
    }
}

TEST_F(FriendTest, BanSetsTheStateAndDropsAllButRareNotes) {
    // taeyang is blocked; unblock, then block again with a snack note and an item-19 note.
    auto un = act("friend_ban.html", {{"f_uIdx", idx_["taeyang"]}, {"isBan", "0"}});
    ASSERT_EQ(un->text("RS"), "true");
    EXPECT_EQ(un->text("KIND"), "0");
    EXPECT_EQ(friendsOf("demo").at("태양").second, 0);
    {
        std::lock_guard lock(svc_->mutex());
        auto& db = svc_->store().db();
        // One note of each sort from the same sender lets a single ban show what is dropped and
        // what is kept.
        for (int item : {3, 19})
            db.run(
                "INSERT INTO notes(to_uidx, from_uidx, content, itemid, itemnum, wdate) VALUES(?, ?, 'n', ?, 1, 'd')",
                std::stoll(idx_["demo"]), std::stoll(idx_["taeyang"]), item);
    }
    auto ban = act("friend_ban.html", {{"f_uIdx", idx_["taeyang"]}, {"isBan", "1"}});
    EXPECT_EQ(ban->text("KIND"), "1");
    EXPECT_EQ(friendsOf("demo").at("태양").second, 1);
    // A seq of 0 means the note is gone: the snack note goes with the ban, while the item 19 note
    // is still there.
    EXPECT_EQ(noteSeq("taeyang", 3), 0);
    EXPECT_NE(noteSeq("taeyang", 19), 0);
    EXPECT_EQ(friendsOf("taeyang").at("탐셀데모").second, 0) << "the block is one-sided";
    // Blocking needs a friendship, which minjun does not have with demo. The next request names a
    // friend, but 7 is neither of the two states.
    EXPECT_EQ(act("friend_ban.html", {{"f_uIdx", idx_["minjun"]}, {"isBan", "1"}})->text("RS"), "false");
    EXPECT_EQ(act("friend_ban.html", {{"f_uIdx", idx_["sora"]}, {"isBan", "7"}})->text("RS"), "false");
    // A member blocked by a friend cannot send that friend notes.
    EXPECT_EQ(act("friend_writenote.html",
                  {{"f_uIdx", idx_["demo"]},
                   {"itemID", "0"},
                   {"itemNum", "0"},
                   {"content", "x"},
                   {"genieID", "4"},
                   {"genieFace", "1"}},
                  "taeyang")
                  ->text("RS"),
              "false");
}

TEST_F(FriendTest, EveryActionRefusesAnotherMembersIndex) {
    for (const char* path : {"friend_allow.html", "friend_searchFriend.html", "friend_apply.html",
                             "friend_readnote.html", "friend_writenote.html", "friend_ban.html"}) {
        // This goes through post() because act() would fill in the index that belongs to the id.
        // Here jimin's index and demo's id both exist but do not belong together.
        auto r =
            post(std::string("/app/t9d/") + path, {{"uIdx", idx_["jimin"]}, {"uid", "demo"}, {"f_uIdx", idx_["sora"]}});
        EXPECT_EQ(r->text("RS"), "false") << path;
    }
}

}  // namespace
}  // namespace service::test
