/*
 * Checks how the server's XML replies become the app's models: progress, genies, friends, items
 * and points from the login, then the friend data reply with its requests, notes and presents. A
 * reader returns false, or no value, when an element it needs is absent, and then leaves its model
 * as it was. The LoginReply tests share one fixture document that readAll takes through the
 * readers in a fixed order, while the AccountTest ones parse small replies written in place.
 * Friends go to the static lists of Tamsel, the rest to models the test holds.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/Cookie.h"
#include "account/Friend_info.h"
#include "account/Genie_info.h"
#include "account/Item_info.h"
#include "account/Jindo.h"
#include "account/LoginReplyModels.h"
#include "shell/Tamsel.h"

using account_testing::AccountTest;
using Strings = std::vector<std::string>;

namespace {

// GoogleTest makes a new object for each test, so the models start fresh. They are members, hence
// constructed before SetUp creates the runtime, and their constructors must manage without one.
class LoginReply : public AccountTest {
protected:
    void SetUp() override {
        // The base step comes first: it sets the zone, builds the runtime and clears the static
        // lists the reply is read into.
        AccountTest::SetUp();
        root = loadFixture("login_reply.xml");
    }
    // The model steps of the login reading, in their order.
    void readAll() {
        // A failed ASSERT leaves this helper but not the test that called it: the later readers
        // are skipped and the test goes on with partly filled models.
        ASSERT_TRUE(LoginReplyModels::missingLoginElements(root).empty());
        ASSERT_TRUE(LoginReplyModels::readProgress(root.child("STUDY"), jindo));
        ASSERT_TRUE(LoginReplyModels::readGenies(root.child("GENIE"), genies));
        // Takes the root instead of one element, because the friends and their study positions
        // stand in separate lists of the reply.
        ASSERT_TRUE(LoginReplyModels::readFriends(root));
        ASSERT_TRUE(LoginReplyModels::readItems(root.child("ITEM_LIST"), items));
        coin = LoginReplyModels::readPoints(root.child("POINT"), cookie);
    }

    platform::XmlNode root;
    Jindo jindo;
    Genie_info genies;
    Item_info items;
    // The count behind it is shared by the whole app, so it is the base SetUp that resets it, not
    // the construction of this member.
    Cookie cookie;
    std::optional<std::int32_t> coin;
};

}  // namespace

TEST_F(LoginReply, ProgressRecordsTodayListsAndRows) {
    readAll();
    EXPECT_EQ(*jindo.getVocaRecord(1, 3), (VocaRecord{2, 261210, 8, 0, 1, 1, 1}));
    EXPECT_EQ(*jindo.getVocaRecord(3, 1), (VocaRecord{2, 261201, 7, 0, 1, 0, 0}));  // short line: reNum 0
    EXPECT_EQ(jindo.getVocaRecord(2, 2), nullptr);  // kind 0
    EXPECT_EQ(jindo.getVocaFinalRecord(1, 6), nullptr);  // review lines not kept
    EXPECT_EQ(*jindo.getBeanRecord(1, 1), (GameRecord{2, 261215, 4, 0, 1, 3}));
    EXPECT_EQ(jindo.getBeanRecord(1, 2), nullptr);
    EXPECT_EQ(*jindo.getValleyRecord(1, 3), (GameRecord{3, 261215, 4, 0, 1, 2}));
    EXPECT_EQ(jindo.studiedCount(1), 5u);
    EXPECT_EQ(jindo.studiedCount(2), 1u);
    EXPECT_EQ(jindo.studiedCount(0), 0u);
    // Level 1 is begun but not complete, so study stays there although levels 2 and 3 have records
    // too. The session's first unit is the studied count plus one, 5 + 1 = 6.
    EXPECT_EQ(jindo.curStudyLevel, 1u);
    EXPECT_EQ(jindo.initStudyUnit, 6u);
    // Lines whose level or unit has no place in the tables were dropped with a line each.
    EXPECT_TRUE(traced("level 4 unit 1 ignored"));
    EXPECT_TRUE(traced("level 1 unit 201 ignored"));
    EXPECT_TRUE(traced("level 0 unit 7 ignored")) << "a level of -1, held at 0";
    EXPECT_TRUE(traced("valley record for level 9 unit 9 ignored"));

    // Each level gives its due reviews and then its next new unit, which has 0 in the last two
    // fields. In level 1, units 3 and 4 are due at stages 1 and 7 with 2 stars and 1 star, and
    // unit 6 is new. Level 3 has nothing due, so just its new unit 2 appears.
    EXPECT_EQ(jindo.getTodayVoca(-1),
              (Strings{"1|3|0|1|2", "1|4|0|7|1", "1|6|0|0|0", "2|1|0|2|1", "2|2|0|0|0", "3|2|0|0|0"}));
    // A unit with its words studied is offered for a game until that game has a record of its own.
    // Unit 1 of level 1 has a beanstalk record and is missing here; unit 3 has a valley record and
    // is missing from the valley list below. Unit 5 is in neither, since its study date lies after
    // today.
    EXPECT_EQ(jindo.getTodayBean(-1), (Strings{"1|2|0|1|0", "1|3|0|1|0", "1|4|0|1|0", "2|1|0|1|0", "3|1|0|1|0"}));
    EXPECT_EQ(jindo.getTodayValley(1), (Strings{"1|1|0|1|0", "1|2|0|1|0", "1|4|0|1|0"}));
    EXPECT_EQ(jindo.curBeanLevel, 1);
    EXPECT_EQ(jindo.curValleyLevel, 1);

    const auto voca = jindo.getVocaJindo(1);
    // The first number of a row is its state: 1 studied, 2 offered today, 4 not open yet. Units 3,
    // 4 and 6 are the ones in today's list and read 2, while unit 7 lies past the next new unit
    // and reads 4. Row 0 is unused because units count from 1, so the loop starts at 1.
    const Jindo::VocaRow wantVoca[] = {{0, 0, 0, 0, 0}, {1, 3, 1, 0, 1}, {1, 2, 2, 0, 2}, {2, 2, 1, 1, 1},
                                       {2, 1, 7, 7, 3}, {1, 3, 1, 0, 1}, {2, 0, 0, 0, 1}, {4, 0, 0, 0, 1}};
    for (std::size_t k = 1; k < std::size(wantVoca); ++k) EXPECT_EQ(voca[k], wantVoca[k]) << "unit " << k;
    const auto bean = jindo.getBeanJindo(1);
    // After the state come the record's stars (2), its kind (1) and its reNum (3). A unit without
    // a record gets 0, 0 and 1 there.
    EXPECT_EQ(bean[1], (Jindo::GameRow{1, 2, 1, 3}));
    EXPECT_EQ(bean[2], (Jindo::GameRow{2, 0, 0, 1}));
    EXPECT_EQ(bean[5], (Jindo::GameRow{4, 0, 0, 1}));  // ends after today
}

TEST_F(LoginReply, GeniesWithOutOfRangeIdsLeftOut) {
    readAll();
    // One of the player's own genies is dropped when its character or face is out of range. A
    // friend's genie is treated differently: the friend is kept and another picture is used.
    ASSERT_EQ(genies.genie_ar.size(), 2u);
    EXPECT_EQ(genies.genie_ar[0]->seq, 11u);
    EXPECT_EQ(genies.genie_ar[1]->seq, 13u);
    // The later of two leaders leads, at its place in the kept list.
    EXPECT_EQ(genies.bossGenie_idx, 1);
    EXPECT_EQ(genies.getBossCharID(), 6u);
    EXPECT_EQ(genies.genie_ar[0]->boss, 0u);
    const Genie& g = *genies.genie_ar[0];
    EXPECT_EQ(g.charID, 4u);
    EXPECT_EQ(g.basicFace, 3u);
    EXPECT_EQ(g.level, 5u);
    EXPECT_EQ(g.exp, 600u);
    EXPECT_DOUBLE_EQ(g.phy, 22.7);
    EXPECT_DOUBLE_EQ(g.mana, 17.3);
    EXPECT_DOUBLE_EQ(g.dex, 33.5);
    EXPECT_EQ(g.limitLevel, 30u);
    EXPECT_TRUE(traced("genie 12 with character 9 face 1 left out"));
    EXPECT_TRUE(traced("genie 14 with character 2 face 6 left out"));
}

TEST_F(LoginReply, NegativeAndHugeNumbersAreHeldWithinTheModelsRanges) {
    // A level of -5 read "Lv. 4294967291 /4294967291" and spilled off its card.
    auto doc = platform::XmlDocument::parse(
        "<GENIE><GENIECHAR><SEQ>-3</SEQ><CHARID>2</CHARID><BOSS>1</BOSS><BASICFACE>1</BASICFACE><LEVEL>-5</LEVEL>"
        "<EXP>-100</EXP><PHY>1</PHY><MANA>1</MANA><DEX>1</DEX><LIMITLEVEL>-5</LIMITLEVEL></GENIECHAR>"
        "<GENIECHAR><SEQ>9</SEQ><CHARID>4</CHARID><BOSS>0</BOSS><BASICFACE>2</BASICFACE><LEVEL>99999999999</LEVEL>"
        "<EXP>5000000000</EXP><PHY>1</PHY><MANA>1</MANA><DEX>1</DEX><LIMITLEVEL>4294967297</LIMITLEVEL></GENIECHAR>"
        "</GENIE>");
    ASSERT_TRUE(LoginReplyModels::readGenies(doc.root(), genies));
    ASSERT_EQ(genies.genie_ar.size(), 2u);
    const Genie& low = *genies.genie_ar[0];
    // Level and limit have a floor of 1, experience and seq a floor of 0, so -5 reads 1 while -100
    // and -3 read 0.
    EXPECT_EQ(low.level, 1u);
    EXPECT_EQ(low.limitLevel, 1u);
    EXPECT_EQ(low.exp, 0u);
    EXPECT_EQ(low.seq, 0u);
    const Genie& high = *genies.genie_ar[1];
    // Level and limit share one cap, while experience is held just by the range of its type. The
    // limit in the reply is 2^32 + 1, which a plain cast to 32 bits would turn into 1.
    EXPECT_EQ(high.level, Genie::MAX_LIMIT_LEVEL);
    EXPECT_EQ(high.limitLevel, Genie::MAX_LIMIT_LEVEL);
    EXPECT_EQ(high.exp, 4294967295u);
    auto itemList =
        platform::XmlDocument::parse("<ITEM_LIST><ITEM><ITEMID>3</ITEMID><ITEMNUM>-4</ITEMNUM></ITEM></ITEM_LIST>");
    ASSERT_TRUE(LoginReplyModels::readItems(itemList.root(), this->items));
    ASSERT_EQ(this->items.item_ar.size(), 1u);
    // A negative count keeps its record and reads 0; it is an unknown id that gets an entry left
    // out.
    EXPECT_EQ(this->items.item_ar[0]->itemNum(), 0);
}

TEST_F(LoginReply, FriendsWithTheirStudyPositions) {
    readAll();
    // 103's genie has a character no art shows: the friend stays, the genie gets the nearest picture.
    ASSERT_EQ(Tamsel::friend_ar.size(), 4u);
    const Friend& a = *Tamsel::friend_ar[0];
    EXPECT_EQ(a.uIdx, 101u);
    EXPECT_EQ(a.friendShip, 120u);
    EXPECT_EQ(a.nickName, "하늘");
    EXPECT_EQ(a.studyLevel, 3u);  // the later of its two study entries
    EXPECT_EQ(a.studyUnit, 7u);
    EXPECT_EQ(a.heroNum, 2u);
    EXPECT_EQ(a.genie.charID, 3u);
    EXPECT_DOUBLE_EQ(a.genie.dex, 30.7);
    EXPECT_DOUBLE_EQ(a.genie.phy, 15.7);
    EXPECT_FALSE(a.isBan);
    const Friend& b = *Tamsel::friend_ar[1];
    EXPECT_EQ(b.studyLevel, 2u);  // its entry stands first in the study list
    EXPECT_EQ(b.studyUnit, 50u);
    EXPECT_TRUE(b.isBan);
    const Friend& pictureless = *Tamsel::friend_ar[2];
    EXPECT_EQ(pictureless.uIdx, 103u);
    EXPECT_EQ(pictureless.nickName, "없는지니");
    EXPECT_EQ(pictureless.genie.charID, 1u);
    EXPECT_EQ(pictureless.genie.basicFace, 1u);  // its face was valid and stays
    EXPECT_TRUE(traced("user 103: genie character 0 shown as 1"));
    const Friend& c = *Tamsel::friend_ar[3];
    EXPECT_EQ(c.uIdx, 104u);
    EXPECT_FALSE(c.isBan);  // BAN 2
    EXPECT_EQ(c.studyLevel, 1u);  // its only entry names level 5
    // Level 5 lies outside 1 to 3, so the friend is given the first unit of level 1.
    EXPECT_EQ(c.studyUnit, 1u);

    ASSERT_EQ(Tamsel::friendRecom_ar.size(), 1u);
    EXPECT_EQ(Tamsel::friendRecom_ar[0]->friendShip, 0u);
    EXPECT_EQ(Tamsel::friendRecom_ar[0]->studyUnit, 4u);
    EXPECT_FALSE(Tamsel::friendRecom_ar[0]->isBan);

    // A later reply without recommendations keeps them.
    const auto next = parse("<data><FRIEND_LIST/><FRIEND_RECOM_LIST/></data>");
    ASSERT_TRUE(LoginReplyModels::readFriends(next));
    EXPECT_TRUE(Tamsel::friend_ar.empty());
    EXPECT_EQ(Tamsel::friendRecom_ar.size(), 1u);
}

TEST_F(LoginReply, ItemsAndPoints) {
    readAll();
    ASSERT_EQ(items.item_ar.size(), 4u);  // ids 22 and 0 left out
    // The values are compared by place, so the order of the list counts too. 10 and 30 are the
    // limits for the kinds of items 12 and 3.
    const std::pair<std::uint32_t, std::int32_t> want[] = {{12, 10}, {3, 30}, {20, 3}, {4, 6}};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(items.item_ar[i]->itemID, want[i].first);
        EXPECT_EQ(items.item_ar[i]->itemNum(), want[i].second);
    }
    EXPECT_TRUE(traced("item 22 left out"));
    EXPECT_EQ(cookie.getCookie(), 1234);
    ASSERT_TRUE(coin.has_value());
    // Coins are returned to the caller instead of going into the Cookie, so the cookie limit of
    // 9999999 does not apply to them.
    EXPECT_EQ(*coin, 12000000);  // the document's counter caps it

    // POINT starts the counter over; an empty COOKIE is 0.
    cookie.setCookie(50, 0);
    EXPECT_EQ(LoginReplyModels::readPoints(parse("<data><POINT><COOKIE/><COIN>7</COIN></POINT></data>").child("POINT"),
                                           cookie),
              7);
    EXPECT_EQ(cookie.getCookie(), 0);
}

TEST_F(AccountTest, ReplyWithoutAUsableLeader) {
    Genie_info info;
    const auto none = parse("<data><GENIE/></data>");
    // The element is there but empty, which counts as a successful reading with no genies. False
    // is kept for an absent element.
    ASSERT_TRUE(LoginReplyModels::readGenies(none.child("GENIE"), info));
    EXPECT_TRUE(info.genie_ar.empty());
    EXPECT_FALSE(info.hasBoss());
    EXPECT_EQ(info.getBossCharID(), 0u);

    // No BOSS "1" (here "01"): the first kept genie leads.
    const auto unmarked = parse(
        "<data><GENIE><GENIECHAR><SEQ>5</SEQ><CHARID>2</CHARID><BOSS>01</BOSS><BASICFACE>1</BASICFACE></GENIECHAR>"
        "<GENIECHAR><SEQ>6</SEQ><CHARID>3</CHARID><BOSS>0</BOSS><BASICFACE>2</BASICFACE></GENIECHAR></GENIE></data>");
    ASSERT_TRUE(LoginReplyModels::readGenies(unmarked.child("GENIE"), info));
    EXPECT_EQ(info.bossGenie_idx, 0);
    // The genie chosen for want of a marked one gets the mark as well, so the index and the boss
    // fields agree.
    EXPECT_EQ(info.genie_ar[0]->boss, 1u);
    EXPECT_EQ(info.genie_ar[1]->boss, 0u);
}

TEST_F(AccountTest, MissingRequiredElementsChangeNothing) {
    const auto root = parse(
        "<data><FRIEND_LIST><FRIEND><UIDX>1</UIDX><GENIE_CHARID>1</GENIE_CHARID>"
        "<GENIE_BASICFACE>1</GENIE_BASICFACE></FRIEND></FRIEND_LIST></data>");
    // FRIEND_STUDY counts as missing here, where FRIEND_LIST holds a friend. In
    // FriendsWithTheirStudyPositions, a reply with an empty FRIEND_LIST is read without it.
    EXPECT_EQ(
        LoginReplyModels::missingLoginElements(root),
        (Strings{"USERKEY", "STUDY", "GENIE", "ITEM_LIST", "NOTICE_LIST", "FILE_VERSION", "POINT", "FRIEND_STUDY"}));
    Tamsel::friend_ar = {std::make_shared<Friend>(9, 0, "", 1, 1, 1, 0, 0, 0, 1, 1, 0, 0)};
    // A refused reply must leave the earlier friends in place, so the elements have to be checked
    // before the list is cleared.
    EXPECT_FALSE(LoginReplyModels::readFriends(root));
    EXPECT_EQ(Tamsel::friend_ar.size(), 1u);

    Jindo jindo;
    Genie_info genies;
    // The genies, items and cookies are given content first, so a reader that cleared its model
    // before checking the element would show.
    genies.setGenies({std::make_shared<Genie>(1, 1, 1, 1, 1, 0, 0, 0, 0, 30)});
    Item_info items;
    items.item_ar = {std::make_shared<Item>(1, 3)};
    Cookie cookie;
    cookie.setCookie(10, 0);
    // Asking for an absent child still gives a node that can be passed on, and the reader has to
    // tell it from an element that is present but empty.
    EXPECT_FALSE(LoginReplyModels::readProgress(root.child("STUDY"), jindo));
    EXPECT_FALSE(LoginReplyModels::readGenies(root.child("GENIE"), genies));
    EXPECT_FALSE(LoginReplyModels::readItems(root.child("ITEM_LIST"), items));
    EXPECT_FALSE(LoginReplyModels::readPoints(root.child("POINT"), cookie).has_value());
    EXPECT_EQ(genies.genie_ar.size(), 1u);
    EXPECT_EQ(items.item_ar.size(), 1u);
    EXPECT_EQ(cookie.getCookie(), 10);
}

TEST_F(AccountTest, FriendDataReply) {
    Friend_info info;
    Tamsel::friendRecom_ar = {std::make_shared<Friend>(300, 0, "추천", 1, 1, 1, 0, 0, 0, 1, 1, 0, 0)};
    // An old entry that the reply must replace: the presents are read anew, while the
    // recommendation set above has to survive.
    info.todayPresent_ar = {77};
    // Friends carry their genie under names with a GENIE_ prefix, requests under plain CHARID,
    // BASICFACE and LEVEL, so the two lists need different lookups. Each list has its own study
    // list, matched by UIDX.
    const auto root = parse(R"(<data><RS>true</RS>
        <FRIEND_LIST><FRIEND><UIDX>101</UIDX><FRIENDSHIP>100</FRIENDSHIP><NICKNAME>하늘</NICKNAME>
          <GENIE_CHARID>3</GENIE_CHARID><GENIE_BASICFACE>2</GENIE_BASICFACE><GENIE_LEVEL>7</GENIE_LEVEL>
          <HERONUM>0</HERONUM><BAN>0</BAN></FRIEND></FRIEND_LIST>
        <FRIEND_STUDY><FRIEND><UIDX>101</UIDX><STUDY_LEVEL>2</STUDY_LEVEL><STUDY_UNIT>8</STUDY_UNIT></FRIEND></FRIEND_STUDY>
        <ALLOWFRIEND_LIST>
          <FRIEND><UIDX>501</UIDX><NICKNAME>요청</NICKNAME><CHARID>5</CHARID><BASICFACE>4</BASICFACE><LEVEL>3</LEVEL>
            <DEX>20.7</DEX><MANA>25.7</MANA><PHY>25.7</PHY><HERONUM>1</HERONUM></FRIEND>
          <FRIEND><UIDX>502</UIDX><NICKNAME>낯선지니</NICKNAME><CHARID>11</CHARID><BASICFACE>7</BASICFACE></FRIEND>
        </ALLOWFRIEND_LIST>
        <ALLOWFRIEND_STUDY><FRIEND><UIDX>501</UIDX><STUDY_LEVEL>3</STUDY_LEVEL><STUDY_UNIT>120</STUDY_UNIT></FRIEND></ALLOWFRIEND_STUDY>
        <NOTE_LIST>
          <NOTE><SEQ>9</SEQ><UIDX>101</UIDX><CONTENT><![CDATA[간식 받아!]]></CONTENT><ITEMID>3</ITEMID><ITEMNUM>1</ITEMNUM>
            <MYGENIEID>3</MYGENIEID><MYGENIEFACE>2</MYGENIEFACE><ISGET>0</ISGET><WDATE>2026-12-25</WDATE></NOTE>
          <NOTE><SEQ>10</SEQ><UIDX>101</UIDX><ITEMID>40</ITEMID><MYGENIEID>3</MYGENIEID><MYGENIEFACE>2</MYGENIEFACE></NOTE>
          <NOTE><SEQ>11</SEQ><UIDX>101</UIDX><ITEMID>0</ITEMID><MYGENIEID>8</MYGENIEID><MYGENIEFACE>2</MYGENIEFACE></NOTE>
        </NOTE_LIST>
        <TODAYPRESENT_LIST><UIDX>101</UIDX><UIDX>104</UIDX></TODAYPRESENT_LIST></data>)");
    ASSERT_TRUE(LoginReplyModels::readFriendData(root, info));
    ASSERT_EQ(Tamsel::friend_ar.size(), 1u);
    EXPECT_EQ(Tamsel::friend_ar[0]->studyUnit, 8u);
    EXPECT_EQ(Tamsel::friendRecom_ar[0]->uIdx, 300u);  // kept: the reply has no recommendations
    // A requester whose genie no art shows stays, with the nearest picture (character 1, face 3).
    ASSERT_EQ(info.allowFriend_ar.size(), 2u);
    EXPECT_EQ(info.allowFriend_ar[1]->nickName, "낯선지니");
    EXPECT_EQ(info.allowFriend_ar[1]->genie.charID, 1u);
    EXPECT_EQ(info.allowFriend_ar[1]->genie.basicFace, 3u);
    EXPECT_TRUE(traced("user 502: genie character 11 shown as 1"));
    EXPECT_TRUE(traced("user 502: genie face 7 shown as 3"));
    const Friend& r = *info.allowFriend_ar[0];
    EXPECT_EQ(r.genie.charID, 5u);
    EXPECT_EQ(r.genie.level, 3u);
    EXPECT_DOUBLE_EQ(r.genie.mana, 25.7);
    // The request has no FRIENDSHIP element, which reads as 0.
    EXPECT_EQ(r.friendShip, 0u);
    EXPECT_EQ(r.studyLevel, 3u);
    EXPECT_EQ(r.studyUnit, 120u);
    // Note 10 names item 40, past the table's last id 21, and note 11 names genie 8, past the six
    // characters with art. The ITEMID of 0 in note 11 is no reason to drop it, as it just means no
    // present.
    ASSERT_EQ(info.note_ar.size(), 1u);  // an unknown present and an unknown genie left out
    EXPECT_EQ(info.note_ar[0]->content, "간식 받아!");
    EXPECT_EQ(info.note_ar[0]->itemID, 3);
    EXPECT_EQ(info.note_ar[0]->wDate, "2026-12-25");
    // 104 is not in this reply's friend list and is kept all the same. That matters because
    // isTodayPresent counts the entries towards the five a day.
    EXPECT_EQ(info.todayPresent_ar, (std::vector<std::int32_t>{101, 104}));

    // A reply missing a list it must carry changes nothing.
    EXPECT_FALSE(LoginReplyModels::readFriendData(parse("<data><FRIEND_LIST/><NOTE_LIST/></data>"), info));
    EXPECT_EQ(Tamsel::friend_ar.size(), 1u);
    EXPECT_EQ(info.note_ar.size(), 1u);
}

// The unsigned conversion reads decimal, so 042 is 42 and not octal 34, and it understands
// exponents, so 1e30 goes to the top of the range instead of reading 1. A fraction is cut off, and
// negative or non-numeric text gives 0.
TEST(ReplyNumbers, ConversionsOfReplyTexts) {
    struct Case {
        const char* text;
        std::uint32_t want;
    } cases[] = {
        {"042", 42},           {"", 0},     {"abc", 0}, {"7.9", 7}, {"-1", 0}, {"-5", 0}, {"4294967297", 4294967295u},
        {"1e30", 4294967295u}, {" 12 ", 12}};
    for (const auto& c : cases) EXPECT_EQ(LoginReplyModels::toUint(c.text), c.want) << c.text;
    const auto node = [](const char* text) {
        static platform::XmlDocument doc;
        doc = platform::XmlDocument::parse(std::string("<n>") + text + "</n>");
        return doc.root();
    };
    EXPECT_EQ(LoginReplyModels::toInt(node("-5")), -5);
    // Values past either end stop at that end; a plain cast to 32 bits would make 3000000000 into
    // -1294967296.
    EXPECT_EQ(LoginReplyModels::toInt(node("3000000000")), 2147483647);
    // Written as a subtraction because 2147483648 by itself does not fit an int.
    EXPECT_EQ(LoginReplyModels::toInt(node("-3000000000")), -2147483647 - 1);
    // The result has exactly the number of fields asked for. Five are present, of which x and the
    // empty one read 0, and two zeros fill it up to seven. This padding lets a short progress line
    // be read with 0 for its missing last values.
    EXPECT_EQ(LoginReplyModels::unitInfoFields("1|2|x||5", 7), (std::vector<std::uint32_t>{1, 2, 0, 0, 5, 0, 0}));
    EXPECT_EQ(LoginReplyModels::unitInfoFields("", 3), (std::vector<std::uint32_t>{0, 0, 0}));
}
