// The start-up page: the settings line, the intro and loading screens, the automatic login
// with a stored login and every way its reply can end.
#include <fstream>
#include <sstream>

#include "PagesFixture.h"
#include "account/Cookie.h"
#include "account/Friend.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "account/Item.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "platform/DateTime.h"
#include "platform/RecordingSoundBackend.h"

using namespace pagestest;

namespace {
// Reads in binary, so the XML bytes reach the fake service unchanged. A path that cannot be opened
// gives an empty string instead of an error, so a wrong name only shows later, as a login reply
// without content.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TAMSEL_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// Walks the two timed screens of a first run. Each switch is checked from both sides, one
// millisecond early and then on time, so a timer that is too short fails as surely as one that is
// too long.
TEST_F(PagesTest, FirstStartShowsIntroLoadingThenTheIntroduction) {
    launch();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    EXPECT_TRUE(h.visibleOnScreen("introPage"));
    EXPECT_TRUE(Tamsel::isFirst);
    EXPECT_TRUE(Tamsel::isTutorial && Tamsel::isTutorial_bean && Tamsel::isTutorial_valley);
    EXPECT_TRUE(Tamsel::isBgmSnd && Tamsel::isEffectSnd);
    h.advance(999);
    EXPECT_TRUE(h.exists("introPage"));
    h.advance(1);
    EXPECT_FALSE(h.exists("introPage"));
    EXPECT_EQ(textOf("loadingPage.version_txt"), "version 0.0.14");
    // The loading screen counts from the end of the intro: 1999 + 1 = 2000 ms here, 3000 ms since
    // the launch.
    h.advance(1999);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    h.advance(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::SERVICE_INTRO_PAGE);
    EXPECT_TRUE(h.net().requests().empty()) << "no sign-in is tried on a first run";
    // The settings line was made, both switches on and nothing stored.
    const std::string line = readFile("set.dat");
    // The second field of the line is left out of the comparison; only the leading field and the
    // tail are held to fixed values.
    EXPECT_EQ(line.substr(0, 2), "1|");
    // The seven last characters cover the empty id, both switches and the empty last field. A line
    // shorter than seven characters makes substr throw, which also fails the test.
    EXPECT_EQ(line.substr(line.size() - 7), "||1|1||");
}

// An automatic login needs both halves: the id in the settings line and the digest in the
// credential store. The rows leave out both, then the digest, then the id, and each has to end on
// the login page without a request.
TEST_F(PagesTest, NoStoredLoginOrHalfALoginOpensTheLoginPageAfterThreeSeconds) {
    struct Case {
        const char* line;
        const char* digest;
    };
    const Case cases[] = {{"1|20261201||1|1||", ""},
                          {"1|20261201|kid01|1|1||", ""},
                          {"1|20261201||1|1||", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"}};
    for (const auto& c : cases) {
        writeFile("set.dat", c.line);
        // The store outlives a round of the loop, so a row without a digest has to clear it;
        // otherwise the rows would depend on their order.
        if (*c.digest) {
            h.credentials().set(c.digest);
        } else {
            h.credentials().clear();
        }
        relaunch();
        // Whether a login is possible is settled at launch, before any timer has run; the page
        // itself changes only after the full 1000 + 2000 ms.
        EXPECT_TRUE(Tamsel::isLogout) << c.line;
        h.advance(2999);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE) << c.line;
        h.advance(1);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE) << c.line;
        EXPECT_EQ(posts(Tamsel::LOGIN_URL), 0u) << c.line;
    }
}

// Follows one successful login from the stored settings to the main page, then checks each part of
// the profile that the recorded reply fills in. The expected values below belong to that XML file,
// so the two must be changed together.
TEST_F(PagesTest, StoredLoginSignsInAtOnceAfterTheIntroAndReadsTheWholeProfile) {
    const std::string digest = hex("secret1");
    // The third argument sets the music switch, here to off, so the launch has a value other than
    // the default to honour.
    storeLogin("kid01", digest, "0");
    h.net().on(Tamsel::LOGIN_URL).reply(200, fixture("account_pages_login.xml"));
    launch();
    // The music switch of the settings line holds before the document starts its music.
    EXPECT_FALSE(Tamsel::isBgmSnd);
    EXPECT_FALSE(doc->isBgmPlaying);
    // Nothing may be sent while the intro is up. With a stored login the request leaves at 1000
    // ms, without waiting for the 2000 ms of the loading screen.
    h.advance(999);
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 0u);
    h.advance(1);
    ASSERT_EQ(posts(Tamsel::LOGIN_URL), 1u) << "the automatic login goes out with the loading screen";
    const auto req = lastPost(Tamsel::LOGIN_URL);
    EXPECT_EQ(req.field("uid"), "kid01");
    EXPECT_EQ(req.field("chks"), hex("kid01"));
    // The digest is not sent as stored: the id is put in front of it and the whole is hashed
    // again. The reply check therefore depends on the exact spelling of both parts.
    EXPECT_EQ(req.field("uPass"), hex("kid01" + digest));
    EXPECT_EQ(req.field("version"), "0.0.14");
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(homeBuilds, 1);
    EXPECT_TRUE(h.exists("home_stub"));

    // Index, clock gap (server two minutes behind), version 0.0.9 is not newer than 0.0.14.
    EXPECT_EQ(Tamsel::uIdx, 42u);
    // The gap is device time minus server time, so a server that is behind gives a positive
    // number. The 2000 ms window leaves room for the time that passes between the launch and the
    // reading of the reply.
    EXPECT_GE(Tamsel::gapTime, 120000);
    EXPECT_LT(Tamsel::gapTime, 122000);
    EXPECT_FALSE(Tamsel::isLogout);
    // Progress: kind 0 and out-of-table lines are not stored; review-test lines are not kept.
    auto& jindo = *doc->jindo;
    ASSERT_NE(jindo.getVocaRecord(1, 1), nullptr);
    ASSERT_NE(jindo.getVocaRecord(1, 2), nullptr);
    EXPECT_EQ(jindo.getVocaRecord(1, 3), nullptr);
    // The count agrees with the two records found above; the lines that were dropped do not add to
    // it.
    EXPECT_EQ(jindo.studiedCount(1), 2u);
    EXPECT_EQ(jindo.getVocaFinalRecord(1, 1), nullptr);
    ASSERT_NE(jindo.getBeanRecord(1, 1), nullptr);
    // Today's units: unit 2 is due for its first review, unit 3 is the next new one.
    EXPECT_EQ(jindo.getTodayVoca(-1), (std::vector<std::string>{"1|2|0|1|2", "1|3|0|0|0", "2|1|0|0|0", "3|1|0|0|0"}));
    // The argument picks the level: -1 above returns rows of levels 1, 2 and 3 together, while 1
    // returns rows of level 1 alone.
    EXPECT_EQ(jindo.getTodayBean(1), (std::vector<std::string>{"1|2|0|1|0"}));
    // Genies: the later of two leaders leads.
    ASSERT_EQ(Tamsel::genie_info->genie_ar.size(), 2u);
    EXPECT_EQ(Tamsel::genie_info->bossGenie_idx, 1);
    EXPECT_EQ(Tamsel::genie_info->getBossCharID(), 2u);
    // Friends: study position from the last matching entry, else 1/1.
    ASSERT_EQ(Tamsel::friend_ar.size(), 2u);
    EXPECT_EQ(Tamsel::friend_ar[0]->studyLevel, 2u);
    EXPECT_EQ(Tamsel::friend_ar[0]->studyUnit, 5u);
    EXPECT_EQ(Tamsel::friend_ar[1]->studyLevel, 1u);
    EXPECT_TRUE(Tamsel::friend_ar[1]->isBan);
    ASSERT_EQ(Tamsel::friendRecom_ar.size(), 1u);
    EXPECT_EQ(Tamsel::friendRecom_ar[0]->studyLevel, 3u);
    // Items: clamped, unknown ids left out.
    ASSERT_EQ(Tamsel::item_info->item_ar.size(), 2u);
    EXPECT_EQ(Tamsel::item_info->item_ar[0]->itemNum(), 30);
    // Login rewards keep their positions; the first has no count and stays empty.
    ASSERT_EQ(Tamsel::loginItem_ar.size(), 2u);
    EXPECT_FALSE(Tamsel::loginItem_ar[0].has_value());
    ASSERT_TRUE(Tamsel::loginItem_ar[1].has_value());
    EXPECT_EQ(Tamsel::loginItem_ar[1]->kind, "2");
    EXPECT_EQ(Tamsel::loginItem_ar[1]->itemId, "3");
    EXPECT_EQ(Tamsel::loginItem_ar[1]->itemNum, "2");
    ASSERT_EQ(Tamsel::fileVersion_ar.size(), 2u);
    EXPECT_EQ(Tamsel::fileVersion_ar[1].filename, "b.dat");
    // Points: an empty cookie count is 0, coins are capped.
    EXPECT_EQ(doc->cookie->getCookie(), 0);
    EXPECT_EQ(Tamsel::getCoin(), 9999999);
}

// The service knows another password for this id than the one the stored digest was made from, so
// it refuses the login. A refusal wipes the id and the digest, unlike a key or connection failure,
// which keeps both.
TEST_F(PagesTest, RefusedAutomaticLoginClearsTheStoredLoginAndLeadsToTheLoginPage) {
    storeLogin("kid01", hex("old-password"));
    accounts["kid01"] = Account{"new-password"};
    serveLogins();
    launch();
    h.advance(1000);
    settle();
    // The page waits behind the message box; only its OK leads on to the login page.
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    EXPECT_EQ(boxText(), "아이디 또는 비밀번호가 맞지 않습니다.");
    // Forgotten at once, before OK.
    EXPECT_TRUE(Tamsel::isLogout);
    EXPECT_TRUE(Tamsel::uid.empty());
    EXPECT_TRUE(Tamsel::pass.empty());
    EXPECT_EQ(storedDigest(), "");
    // Only the id leaves the line. The date and both switches stay as they were.
    EXPECT_EQ(readFile("set.dat"), "1|20261201||1|1||");
    ASSERT_TRUE(okBox()) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    // The next start no longer tries.
    relaunch();
    // With nothing stored the start takes the plain route again, 1000 ms of intro and 2000 ms of
    // loading.
    h.advance(3000);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    // Requests are counted across both starts, so the one post is that of the first launch.
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 1u);
}

// The password is right, but the reply's key does not match the id and index. The user is logged
// out for this run, while the stored login survives for the next start.
TEST_F(PagesTest, KeyFailureLeadsToTheLoginPageAndKeepsTheStoredLogin) {
    storeLogin("kid01", hex("pw1234"));
    accounts["kid01"] = Account{"pw1234"};
    // The expected key is the hash of "kid01|42"; this one is made from "kid0142", so the two
    // digests differ although id and index are correct.
    reply.userKey = hex("kid0142");  // the key of no separator
    serveLogins();
    launch();
    h.advance(1000);
    settle();
    EXPECT_EQ(boxText(), "로그인 검증 실패 관리자에게 문의해 주세요.");
    EXPECT_TRUE(Tamsel::isLogout);
    EXPECT_EQ(Tamsel::uIdx, 42u) << "the steps before the key stay written";
    ASSERT_TRUE(okBox());
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(storedDigest(), hex("pw1234"));
    EXPECT_EQ(readFile("set.dat"), "1|20261201|kid01|1|1||");
}

// A newer version on the server stops the start even though the login itself is accepted.
TEST_F(PagesTest, ANewerVersionKeepsTheLoadingScreen) {
    // "0.0.15" differs in the last part; "0.1" has fewer parts but is newer, because its second
    // part, 1, is above 0.
    for (const char* version : {"0.0.15", "0.1"}) {
        storeLogin("kid01", hex("pw1234"));
        accounts["kid01"] = Account{"pw1234"};
        // The rule of the previous round has to go before serveLogins() adds a new one, so that
        // this round's version is the one answered.
        h.net().clearRules();
        reply.version = version;
        serveLogins();
        // Without this the second round would count two posts, and the check for exactly one below
        // would fail.
        h.net().clearRequests();
        relaunch();
        h.advance(1000);
        settle();
        EXPECT_EQ(boxText(), "새로운 버전의 앱이 나왔습니다. 업데이트해 주세요.") << version;
        EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
        EXPECT_TRUE(h.exists("loadingPage"));
        EXPECT_EQ(posts(Tamsel::LOGIN_URL), 1u);
        ASSERT_TRUE(closeBox());
        // Five seconds are well past the 2000 ms after which the loading screen would otherwise
        // give way.
        h.advance(5000);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE) << "no way on but the back key";
        EXPECT_EQ(textOf("loadingPage.version_txt"), "version 0.0.14");
    }
}

TEST_F(PagesTest, AnAutomaticLoginThatCannotReachTheServiceLeadsToTheLoginPageWithTheStoredId) {
    // The box closed onto "잠시만 기다려 주세요" for good.
    storeLogin("kid01", hex("pw1234"));
    h.net().on(Tamsel::LOGIN_URL).fail("connection refused");
    launch();
    h.advance(1000);
    settle();
    // The first request and three repeats all fail before the box appears.
    EXPECT_EQ(posts(Tamsel::LOGIN_URL), 4u);
    EXPECT_EQ(boxText(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    ASSERT_TRUE(okBox()) << h.lastError();
    h.advance(500);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(textOf("id_txt"), "kid01");
    // Only a digest is stored, from which the password cannot be shown again, so the field starts
    // empty.
    EXPECT_EQ(textOf("pass_txt"), "");
    EXPECT_EQ(readFile("set.dat"), "1|20261201|kid01|1|1||") << "the stored login stays for the next start";
    // The service is back: the child types the password and is in.
    accounts["kid01"] = Account{"pw1234"};
    // Removes the failing rule first, so the next request is answered by the accounts.
    h.net().clearRules();
    serveLogins();
    ASSERT_TRUE(h.type("pass_txt", "pw1234"));
    ASSERT_TRUE(h.tap("login_btn"));
    settle();
    // Only the password was typed; the id sent is the one the page filled in from the settings
    // line.
    EXPECT_EQ(lastPost(Tamsel::LOGIN_URL).field("uid"), "kid01");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
}

// Older settings lines hold the password itself in their last field. It is told from a digest by
// length alone: 59 characters are hashed, 60 are not.
TEST_F(PagesTest, AStoredPasswordFromAnOlderVersionIsHashedBeforeTheLogin) {
    // 59 characters: a password, not a digest.
    const std::string legacy(59, 'p');
    writeFile("set.dat", "1|20240101|kid01|1|1|" + legacy + "|");
    accounts["kid01"] = Account{legacy};
    serveLogins();
    launch();
    // The conversion is finished when launch() returns. The digest is then in the credential store
    // and the last field of the line is empty, so the plain password no longer lies in the
    // settings.
    EXPECT_EQ(Tamsel::pass, hex(legacy));
    EXPECT_EQ(storedDigest(), hex(legacy));
    EXPECT_EQ(readFile("set.dat"), "1|20240101|kid01|1|1||");
    h.advance(1000);
    settle();
    // From here on the converted login is like any other: the id is joined with the digest of the
    // old password and hashed once more.
    EXPECT_EQ(lastPost(Tamsel::LOGIN_URL).field("uPass"), hex("kid01" + hex(legacy)));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // 60 characters are taken as the digest unchanged.
    writeFile("set.dat", "1|20240101|kid01|1|1|" + std::string(60, 'd') + "|");
    relaunch();
    EXPECT_EQ(Tamsel::pass, std::string(60, 'd'));
}

TEST_F(PagesTest, DigestSpellingAndKeySeparatorComeFromTheConfiguration) {
    // The default: one character, "|", between the id and the index.
    EXPECT_EQ(platform::AppConfig{}.userKeySeparator, "|");
    // appConfig() hands out shared settings that are changed in place. They hold for each later
    // start until they are put back further down.
    platform::appConfig().userKeySeparator = "#";
    platform::appConfig().upperCaseDigests = true;
    auto upper = [](std::string s) {
        // toupper is undefined for negative values, which a plain char may hold, hence the cast
        // through unsigned char.
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // The digest is stored in upper case too, because its text goes into the next hash: another
    // spelling gives another uPass, not merely the same one in other letters.
    const std::string digest = upper(hex("pw1234"));
    storeLogin("kid01", digest);
    reply.userKey = upper(hex("kid01#42"));
    h.net().on(Tamsel::LOGIN_URL).respond([&](const platform::FakeRequest&) { return ok200(reply.xml("kid01")); });
    launch();
    h.advance(1000);
    settle();
    const auto req = lastPost(Tamsel::LOGIN_URL);
    EXPECT_EQ(req.field("chks"), upper(hex("kid01")));
    EXPECT_EQ(req.field("uPass"), upper(hex("kid01" + digest)));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // The default spelling ("|", lower case) does not match such a key.
    platform::appConfig().userKeySeparator = platform::AppConfig{}.userKeySeparator;
    platform::appConfig().upperCaseDigests = false;
    relaunch();
    h.advance(1000);
    settle();
    // The stored login and the reply are the same as before; only the key the program expects has
    // changed, from the hash of "kid01#42" to that of "kid01|42".
    EXPECT_EQ(boxText(), "로그인 검증 실패 관리자에게 문의해 주세요.");
}

// The key is good, but one list is absent from the reply. Genies, items and coins must then all
// stay as they were, not be taken over in part.
TEST_F(PagesTest, ADamagedReplyChangesNothingPastTheKey) {
    storeLogin("kid01", hex("pw1234"));
    accounts["kid01"] = Account{"pw1234"};
    reply.items.clear();  // no ITEM_LIST
    serveLogins();
    launch();
    // Two pieces of item 5 are given after the launch, so there is something to lose if the
    // reply's items were cleared or replaced too early.
    Tamsel::item_info->plusItem(5, 2);
    h.advance(1000);
    settle();
    EXPECT_EQ(boxText(), "통신 오류입니다. 다시 시도해 주세요.");
    EXPECT_EQ(Tamsel::cur_page, Tamsel::INIT_PAGE);
    EXPECT_TRUE(Tamsel::genie_info->genie_ar.empty());
    EXPECT_EQ(Tamsel::item_info->getItem(5)->itemNum(), 2);
    EXPECT_EQ(Tamsel::getCoin(), 0);
}

TEST_F(PagesTest, ServerClockGapTable) {
    using platform::LocalTime;
    // The device stands at 09:00:00 on 26 December 2026; each row moves it by its own offset
    // against the server's time.
    const std::int64_t device = platform::fromLocal(LocalTime{2026, 12, 26, 9, 0, 0, 0, 0});
    struct Case {
        const char* server;
        std::int64_t deviceOffsetMs;
        std::int32_t gap;
    };
    // The gap is device minus server, and anything under a full minute either way counts as 0.
    // Example: server 08:58:00 against device 09:00:00 gives 120000. A month is 30 or 31 days, at
    // least 2592000000 ms, which is beyond 32 bits. Text that is empty, too short or not all
    // digits gives 0.
    const Case cases[] = {
        {"20261226090000", 59999, 0},
        {"20261226090000", -59999, 0},
        {"20261226090000", 60000, 60000},
        {"20261226090000", -60000, -60000},
        {"20261226085800", 0, 120000},
        // A month apart: held at the ends of the 32-bit range instead of wrapping.
        {"20261126090000", 0, 2147483647},
        {"20270126090000", 0, -2147483647 - 1},
        {"", 0, 0},
        {"2026122609", 0, 0},
        {"2026122609000x", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginReply::gapTimeOf(c.server, device + c.deviceOffsetMs), c.gap)
            << c.server << " " << c.deviceOffsetMs;
}

TEST_F(PagesTest, ALoginRewardWithACountBeyondTheRangeIsReadSignedNotWrapped) {
    // -4294967295 once wrapped round to 1 and was offered as a reward of one item.
    const auto rewards = platform::XmlDocument::parse(
        "<data><LOGIN_ITEM><KIND>1</KIND><ITEMID>3</ITEMID><ITEMNUM>-4294967295</ITEMNUM></LOGIN_ITEM>"
        "<LOGIN_ITEM><KIND>1</KIND><ITEMID>3</ITEMID><ITEMNUM>-4294967296</ITEMNUM></LOGIN_ITEM>"
        "<LOGIN_ITEM><KIND>1</KIND><ITEMID>3</ITEMID><ITEMNUM>4294967296</ITEMNUM></LOGIN_ITEM>"
        "<LOGIN_ITEM><KIND>2</KIND><ITEMID>4</ITEMID><ITEMNUM>2</ITEMNUM></LOGIN_ITEM></data>");
    // Rejected rewards leave an empty place, so the list keeps the length and order of the reply:
    // four entries in, four places out.
    const auto items = LoginReply::readLoginItems(rewards.root());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0]);
    EXPECT_FALSE(items[1]);
    ASSERT_TRUE(items[2]);
    // The count stays as the text of the reply, so a number beyond 32 bits is neither cut nor
    // wrapped.
    EXPECT_EQ(items[2]->itemNum, "4294967296");
    ASSERT_TRUE(items[3]);
    EXPECT_EQ(items[3]->itemNum, "2");
}

TEST_F(PagesTest, VersionsCompareByTheirNumberedParts) {
    struct Case {
        const char* server;
        bool newer;
    };
    const Case cases[] = {{"0.0.14", false}, {"0.0.9", false},   {"0.0.15", true}, {"0.0.100", true},  {"0.1", true},
                          {"1.0.0", true},   {"0.0.014", false}, {"", false},      {"0.0.14.1", true}, {"0.0", false}};
    for (const auto& c : cases) EXPECT_EQ(LoginReply::isOlderVersion("0.0.14", c.server), c.newer) << c.server;
}

TEST_F(PagesTest, AnIndexWithLeadingZerosPassesTheKeyCheckAsItsNumber) {
    storeLogin("kid01", hex("pw1234"));
    // The index is read as a number, so "042" becomes 42, and the key is checked against that
    // number written without its zero.
    reply.uIdx = "042";
    reply.userKey = hex("kid01|42");
    // The lambda builds its answer when a request arrives, from reply as it is then. That is why
    // changing userKey further down is enough, without a new rule.
    h.net().on(Tamsel::LOGIN_URL).respond([&](const platform::FakeRequest&) { return ok200(reply.xml("kid01")); });
    launch();
    h.advance(1000);
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE) << boxText();
    EXPECT_EQ(Tamsel::uIdx, 42u);
    // A key made of the index as the reply spells it fails.
    reply.userKey = hex("kid01|042");
    relaunch();
    h.advance(1000);
    settle();
    EXPECT_EQ(boxText(), "로그인 검증 실패 관리자에게 문의해 주세요.");
    EXPECT_TRUE(Tamsel::isLogout);
}

// The request leaves at 1000 ms and its answer comes 800 ms later, with the page already gone in
// between. The page must no longer act on it.
TEST_F(PagesTest, AStartUpPageEndedWhileItsAutomaticLoginIsOutIgnoresTheLateReply) {
    storeLogin("kid01", hex("pw1234"));
    // Coins that differ from 0 make it visible if the late reply is read after all.
    reply.point = "<POINT><COOKIE>5</COOKIE><COIN>4321</COIN></POINT>";
    h.net().on(Tamsel::LOGIN_URL).respond([&](const platform::FakeRequest&) { return ok200(reply.xml("kid01"), 800); });
    launch();
    h.advance(1000);
    // Makes sure the request really is out; otherwise the checks below would hold for want of any
    // reply.
    ASSERT_EQ(posts(Tamsel::LOGIN_URL), 1u);
    // Left before the reply comes (a device back key, an activation after ten minutes...).
    doc->changePage(Tamsel::LOGIN_PAGE);
    // Passes both the 800 ms of the reply and the rest of the loading time, so neither may bring a
    // page change.
    h.advance(2000);
    settle();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::LOGIN_PAGE);
    EXPECT_EQ(homeBuilds, 0) << "the late reply led nowhere";
    EXPECT_EQ(openBoxes(), 0u);
    EXPECT_EQ(Tamsel::uIdx, 0u) << "and was not read";
    EXPECT_EQ(Tamsel::getCoin(), 0);
    EXPECT_TRUE(Tamsel::genie_info->genie_ar.empty());
}
