// Login digests and key, registration, the first-genie road, login rewards, persistence.
#include "ServiceFixture.h"

namespace service::test {
namespace {

using AccountTest = ServiceFixture;

// A login carries two digests: uPass is the SHA-256 of the id followed by the hex digest of the
// password, and chks is the SHA-256 of the id alone. Both have to match.
TEST_F(AccountTest, LoginChecksBothDigestsAndSendsTheProfile) {
    auto ok = login("demo", "demo1234");
    ASSERT_TRUE(ok->xml) << ok->body;
    EXPECT_EQ(ok->text("LOGIN"), "true");
    const int64_t uidx = num(ok->root(), "UIDX");
    // The key is rebuilt here from the id, the separator and the member number; for a number 12
    // the hashed text would be demo|12.
    EXPECT_GT(uidx, 0);
    // The default separator is the app's: "|".
    EXPECT_EQ(ok->text("USERKEY"), sha256Hex("demo|" + std::to_string(uidx)));
    EXPECT_EQ(ok->text("VERSION"), "0.0.14");
    // Server time is 14 digits, year first, down to the second, in the same form as the clock
    // settings further down.
    EXPECT_EQ(ok->text("SERVERTIME").size(), 14u);
    for (const char* required :
         {"STUDY", "GENIE", "FRIEND_LIST", "ITEM_LIST", "NOTICE_LIST", "FILE_VERSION", "POINT"}) {
        EXPECT_TRUE(ok->root().child(required)) << required;
    }
    EXPECT_EQ(num(ok->root().child("POINT"), "COIN"), 150000);
    // The demo member has a review due: unit 2 at stage 2 carries the due mark 7.
    bool due = false;
    // UNITINFO is a list of fields separated by bars. rfind with position 0 works as a starts-with
    // test and picks the unit; the second search looks for the stage and its mark side by side.
    for (auto u : ok->root().child("STUDY").child("VOCASTUDY").children("UNITINFO")) {
        due |= std::string(u.text().get()).rfind("1|2|", 0) == 0 &&
            std::string(u.text().get()).find("|2|7|") != std::string::npos;
    }
    EXPECT_TRUE(due);

    // The digest of the right password, reused below so that a case fails only for the reason it
    // names. With chks of another id, for example, uPass itself is correct.
    const std::string pass = sha256Hex("demo1234");
    struct Case {
        const char* what;
        httplib::Params form;
    } refused[] = {
        {"wrong password digest",
         {{"uid", "demo"},
          {"uPass", sha256Hex("demo" + sha256Hex("demo1235"))},
          {"version", "0.0.14"},
          {"chks", sha256Hex("demo")}}},
        {"plain password instead of its digest",
         {{"uid", "demo"}, {"uPass", sha256Hex("demodemo1234")}, {"version", "0.0.14"}, {"chks", sha256Hex("demo")}}},
        {"chks of another id",
         {{"uid", "demo"}, {"uPass", sha256Hex("demo" + pass)}, {"version", "0.0.14"}, {"chks", sha256Hex("fresh")}}},
        {"upper-case digests",
         {{"uid", "demo"},
          {"uPass", sha256Hex("demo" + pass, HexCase::Upper)},
          {"version", "0.0.14"},
          {"chks", sha256Hex("demo", HexCase::Upper)}}},
        {"unknown id",
         {{"uid", "nobody"},
          {"uPass", sha256Hex("nobody" + pass)},
          {"version", "0.0.14"},
          {"chks", sha256Hex("nobody")}}},
        {"no digests", {{"uid", "demo"}, {"version", "0.0.14"}}},
    };
    for (const Case& c : refused) {
        auto r = post("/app/t9d/login.html", c.form);
        ASSERT_TRUE(r->xml) << c.what;
        EXPECT_EQ(r->text("LOGIN"), "false") << c.what;
        EXPECT_FALSE(r->text("MSG").empty()) << c.what;
        // A refused login must still be a readable answer with a message, but it must not hand out
        // a key.
        EXPECT_FALSE(r->root().child("USERKEY")) << c.what;
    }
}

TEST_F(AccountTest, HexCaseAndUserKeySeparatorFollowTheSettings) {
    Settings s;
    s.hexCase = HexCase::Upper;
    s.userKeySeparator = ":";
    startService(s);
    // Digests are compared as text, so once the service expects upper case, the lower-case form of
    // the right password is refused.
    EXPECT_EQ(login("demo", "demo1234")->text("LOGIN"), "false");
    auto ok = login("demo", "demo1234", HexCase::Upper);
    ASSERT_EQ(ok->text("LOGIN"), "true") << ok->body;
    // The setting also governs the digests the service sends: the key comes back in upper case and
    // uses the new separator.
    EXPECT_EQ(ok->text("USERKEY"), sha256Hex("demo:" + ok->text("UIDX"), HexCase::Upper));
}

TEST_F(AccountTest, RegistrationWithoutGenieGoesThroughTheFirstGenieChoice) {
    auto free = post("/app/prep_chkID.html", {{"chkID", "newkid7"}});
    EXPECT_EQ(free->text("RS"), "0");
    EXPECT_EQ(post("/app/prep_chkNick.html", {{"chkNick", "새친구"}})->text("RS"), "0");

    // No charID or basicFace is sent, which is what leaves the new account without a genie and
    // leads to the selgenie answer at its first login.
    httplib::Params form = {{"id", "newkid7"},      {"pass", "abc123"}, {"name", "김새롬"},
                            {"nickname", "새친구"}, {"gender", "0"},    {"phone", "010-123-4567"}};
    // Mind the opposite codes: the two check pages answer 0 for a free name, while registration
    // answers 1 for success.
    EXPECT_EQ(post("/app/t9d/member_reg.html", form)->text("RS"), "1");
    EXPECT_NE(post("/app/prep_chkID.html", {{"chkID", "newkid7"}})->text("RS"), "0");
    EXPECT_NE(post("/app/prep_chkNick.html", {{"chkNick", "새친구"}})->text("RS"), "0");
    // Characters the app's font cannot draw are refused, as the check and at the sign-up.
    for (const char* odd : {"별\xF0\x9F\x98\x80", "\xF0\x9F\x90\xB6\xF0\x9F\x90\xB1", "漢字名", "별\xE2\x98\x85"}) {
        EXPECT_EQ(post("/app/prep_chkNick.html", {{"chkNick", odd}})->text("RS"), "2") << odd;
        // The parameters are a multimap, so emplace alone would add a second value beside the old
        // one; the old entry has to be erased first. The unused id oddkid1 makes the nickname the
        // reason for the refusal, not an id that is already taken.
        httplib::Params odd_form = form;
        odd_form.erase("id");
        odd_form.emplace("id", "oddkid1");
        odd_form.erase("nickname");
        odd_form.emplace("nickname", odd);
        EXPECT_NE(post("/app/t9d/member_reg.html", odd_form)->text("RS"), "1") << odd;
    }
    for (const char* fine : {"Kid7별", "ㅋㅋ웃음", "새 친구!"})
        EXPECT_EQ(post("/app/prep_chkNick.html", {{"chkNick", fine}})->text("RS"), "0") << fine;
    EXPECT_NE(post("/app/t9d/member_reg.html", form)->text("RS"), "1") << "same id twice";

    auto first = login("newkid7", "abc123");
    // The password was accepted, but the answer is neither true nor false: it asks for the genie
    // choice, and no GENIE part is sent yet.
    EXPECT_EQ(first->text("LOGIN"), "selgenie");
    EXPECT_FALSE(first->root().child("GENIE"));

    // A starter only, and a face of 1 to 5.
    EXPECT_EQ(post("/app/t9d/selGenieSave.html", {{"uid", "newkid7"}, {"charID", "3"}, {"basicFace", "4"}})->text("RS"),
              "false");
    // The refused attempt before this one must leave the choice open, or this valid one could not
    // succeed.
    auto saved = post("/app/t9d/selGenieSave.html", {{"uid", "newkid7"}, {"charID", "2"}, {"basicFace", "4"}});
    EXPECT_EQ(saved->text("RS"), "true");
    EXPECT_FALSE(saved->text("MSG").empty());
    // Character 1 and face 1 would be a valid choice, so the refusal can only come from the genie
    // the account already has.
    EXPECT_EQ(post("/app/t9d/selGenieSave.html", {{"uid", "newkid7"}, {"charID", "1"}, {"basicFace", "1"}})->text("RS"),
              "false")
        << "only the first genie is chosen this way";

    auto again = login("newkid7", "abc123");
    ASSERT_EQ(again->text("LOGIN"), "true") << again->body;
    auto genies = again->root().child("GENIE");
    // The range of child nodes has no size of its own, so its length is counted with
    // std::distance.
    ASSERT_EQ(std::distance(genies.children("GENIECHAR").begin(), genies.children("GENIECHAR").end()), 1);
    auto g = genies.child("GENIECHAR");
    EXPECT_EQ(num(g, "CHARID"), 2);
    EXPECT_EQ(num(g, "BASICFACE"), 4);
    EXPECT_EQ(num(g, "BOSS"), 1);
    EXPECT_EQ(num(g, "LEVEL"), 1);
    // Compared as text, because the decimal form that is sent matters here, not just a value close
    // to it.
    EXPECT_EQ(std::string(g.child("MANA").text().get()), "25.7");
    // At least ten and not exactly ten, since the day's attendance reward can add to the same
    // snack.
    EXPECT_GE(itemCount(*again, 2), 10) << "the favourite snack to start with";
}

TEST_F(AccountTest, RegistrationWithGenieAndRuleChecks) {
    // The order of the rows matters: the first registers kid8 with its nickname, and the fifth is
    // refused because that nickname is then taken. The refused rows must leave nothing behind, or
    // kid9 would be turned down for a used id instead of the rule the row is about.
    struct Case {
        const char* id;
        const char* pass;
        const char* nick;
        const char* rs;
    } cases[] = {
        {"kid8", "pass99", "별빛", "1"},
        {"Kid9", "pass99", "별빛둘", "0"},  // capital letter
        {"kid9", "pass!9", "별빛둘", "0"},  // punctuation in the password
        {"kid9", "pass99", "별", "0"},  // nickname too short
        {"kid9", "pass99", "별빛", "0"},  // nickname taken
        {"kid9", "pass99", "아주아주긴별명이야", "0"},  // nine syllables
    };
    for (const Case& c : cases) {
        auto r = post("/app/t9d/member_reg.html",
                      {{"id", c.id},
                       {"pass", c.pass},
                       {"name", "홍길동"},
                       {"nickname", c.nick},
                       {"gender", "0"},
                       {"phone", "010-1234-5678"},
                       {"charID", "4"},
                       {"basicFace", "5"}});
        EXPECT_EQ(r->text("RS"), c.rs) << c.id << " " << c.nick;
    }
    auto in = login("kid8", "pass99");
    // With a character and face given at registration, the first login goes straight to true,
    // without the selgenie step.
    ASSERT_EQ(in->text("LOGIN"), "true");
    EXPECT_EQ(num(in->root().child("GENIE").child("GENIECHAR"), "CHARID"), 4);
    EXPECT_EQ(num(in->root().child("GENIE").child("GENIECHAR"), "BASICFACE"), 5);
}

TEST_F(AccountTest, AttendanceRewardOncePerServerDay) {
    // The clock is set by hand so that the change of day can be tested without waiting and does
    // not depend on when the test runs.
    control("clock", {{"at", "20300314120000"}});
    auto first = login("fresh", "fresh1234");
    auto reward = first->root().child("LOGIN_ITEM");
    ASSERT_TRUE(reward) << first->body;
    EXPECT_EQ(num(reward, "KIND"), 2);
    EXPECT_EQ(num(reward, "ITEMID"), 1);  // the leading genie's favourite snack
    // The item list in the same answer already includes the reward: the ten snacks held before
    // plus ITEMNUM.
    EXPECT_EQ(itemCount(*first, 1), 10 + num(reward, "ITEMNUM"));

    EXPECT_FALSE(login("fresh", "fresh1234")->root().child("LOGIN_ITEM")) << "same day";
    control("clock", {{"at", "20300314235959"}});
    EXPECT_FALSE(login("fresh", "fresh1234")->root().child("LOGIN_ITEM")) << "same day";
    // Only about twelve hours after the rewarded login and two seconds after the refused one, so
    // what counts is the calendar date on the server and not a span of 24 hours.
    control("clock", {{"at", "20300315000001"}});
    auto next = login("fresh", "fresh1234");
    EXPECT_TRUE(next->root().child("LOGIN_ITEM")) << "next day";
    EXPECT_EQ(next->text("SERVERTIME").substr(0, 8), "20300315");

    // The demo member's waiting present comes first, then attendance.
    auto demo = login("demo", "demo1234");
    auto items = demo->root().children("LOGIN_ITEM");
    // Both presents arrive in one login as separate LOGIN_ITEM entries. KIND 1 marks the waiting
    // one, whereas the attendance reward above was KIND 2.
    ASSERT_EQ(std::distance(items.begin(), items.end()), 2);
    EXPECT_EQ(num(*items.begin(), "KIND"), 1);
}

TEST_F(AccountTest, StateSurvivesARestart) {
    ASSERT_EQ(post("/app/t9d/member_reg.html",
                   {{"id", "keeper"},
                    {"pass", "keep123"},
                    {"name", "보관"},
                    {"nickname", "보관왕"},
                    {"gender", "0"},
                    {"phone", "010-111-2222"},
                    {"charID", "1"},
                    {"basicFace", "2"}})
                  ->text("RS"),
              "1");
    // The member number is taken before the restart so that it can be compared afterwards; clients
    // send it with their requests, so it has to stay the same.
    const int64_t uidx = num(login("keeper", "keep123")->root(), "UIDX");
    // The draw changes the balance, so the check after the restart covers a later change as well
    // as the registration itself.
    ASSERT_EQ(
        post("/app/t9d/gacha.html", {{"uIdx", std::to_string(uidx)}, {"uid", "keeper"}, {"kind", "0"}})->text("RS"),
        "true");
    // Starts the service a second time in the same test; what the next login finds has to come
    // from stored data.
    startService();
    auto after = login("keeper", "keep123");
    ASSERT_EQ(after->text("LOGIN"), "true");
    // A new account begins with 10000 coins and the draw cost 5000.
    EXPECT_EQ(num(after->root().child("POINT"), "COIN"), 10000 - 5000);
    EXPECT_EQ(num(after->root(), "UIDX"), uidx);
}

}  // namespace
}  // namespace service::test
