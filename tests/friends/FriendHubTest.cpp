// The friend hub and the requests page, driven as a child would.
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "friends/FriendAllowPage.h"
#include "account/LoginReply.h"
#include "friends/FriendPage.h"

namespace friendtest {
namespace {

struct HubTest : FriendFixture {
    std::shared_ptr<FriendPage> hub() const { return current<FriendPage>(); }
    std::string noteCounter() { return text("friend_page.btn_note.txt"); }
    std::string requestCounter() { return text("friend_page.btn_allowFriend.txt"); }
};

TEST_F(HubTest, TheFirstEntryLoadsASecondDrawsFromMemoryAndRefreshLoads) {
    FriendState s = demoState();
    // The 13 heroes go past the last badge, and the place after the blocked friend makes row
    // numbers and list indices differ.
    s.friends.push_back({104, "새친구", 0, 3, 2, 1, 13});
    s.friends[0].studyLevel = 3;
    s.friends[1].hero = 0;
    // The delay leaves time to see the overlay and the locked page before the reply comes.
    h.net().on(kFriendUrl).reply(200, s.reply()).delay(300);
    go(Tamsel::FRIEND_PAGE);
    EXPECT_TRUE(overlay());
    EXPECT_FALSE(hub()->isEnabled());
    h.advance(400);
    EXPECT_FALSE(overlay());
    ASSERT_TRUE(hub()->isEnabled());
    EXPECT_TRUE(store().isLoading);
    // The blocked friend is not listed; every note counts, claimed or not.
    EXPECT_EQ(hub()->rows(), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(noteCounter(), "쪽지/선물(3)");
    EXPECT_EQ(requestCounter(), "친구신청(1)");
    EXPECT_EQ(text("row_0._mc.studyLevel_txt"), "Advanced");
    EXPECT_EQ(text("row_1._mc.studyLevel_txt"), "Basic");
    EXPECT_EQ(text("row_0._mc.genieLevel_txt"), "7");
    EXPECT_EQ(frame("row_0._mc.heroMark_m"), 5);
    EXPECT_EQ(frame("row_2._mc.heroMark_m"), 12) << "13 heroes show the last badge";
    EXPECT_FALSE(nodeAs<platform::MovieClip>("friend_page.list_mc.row_1._mc.heroMark_m")->visible())
        << "sora has no hero";
    EXPECT_EQ(frame("row_0._mc.friendShip_bar"), 100) << "120 points fill the bar";
    // Frame 2 belongs to friend 101 with 120 points, frame 1 to friend 102 with 40.
    EXPECT_EQ(frame("row_0.btn_goNote"), 2) << "a best friend may get a free present";
    EXPECT_EQ(frame("row_1.btn_goNote"), 1);
    EXPECT_TRUE(node("friend_page.btn_searchFriend")->visible()) << "4 friends, blocked included";

    ASSERT_TRUE(h.tap("friend_page.btn_note")) << h.lastError();
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_NOTE_PAGE);
    h.back();
    h.frames(1);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    // One request in all: the first load set isLoading, and the return from the notes page found
    // it still set.
    EXPECT_EQ(sent(kFriendUrl).size(), 1u) << "the second entry drew from memory";
    EXPECT_TRUE(hub()->isEnabled());

    // The fifth friend crosses the limit for the recommendations button: it is visible with four
    // friends and hidden with five.
    s.friends.push_back({105, "다섯째", 0});
    h.net().clearRules();
    h.net().on(kFriendUrl).reply(200, s.reply());
    ASSERT_TRUE(h.tap("friend_page.btn_refresh")) << h.lastError();
    h.frames(2);
    // clearRules() removes the answers but not the record of what was sent, so the count goes on
    // from one.
    EXPECT_EQ(sent(kFriendUrl).size(), 2u);
    EXPECT_FALSE(node("friend_page.btn_searchFriend")->visible()) << "5 friends hide the recommendations";
    // Five friends less the blocked one.
    EXPECT_EQ(hub()->rows().size(), 4u);
}

TEST_F(HubTest, ARefusedLoadAndFourLostTransfersEndUnlocked) {
    h.net().on(kFriendUrl).reply(200, "<data><RS>false</RS><MSG>점검 중입니다.</MSG></data>");
    go(Tamsel::FRIEND_PAGE);
    h.frames(2);
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(hub()->isEnabled());
    EXPECT_EQ(lastBox(), "점검 중입니다.");
    // A refused load must not count as done, or the next entry would draw an empty hub from
    // memory.
    EXPECT_FALSE(store().isLoading);
    EXPECT_TRUE(hub()->rows().empty());
    // The old box has to go first, so that the message checked at the end can only come from the
    // failed transfers.
    for (const auto& box : AlertPopup::alertPopup_ar()) box->end();

    h.net().clearRules();
    h.net().on(kFriendUrl).fail("reset");
    ASSERT_TRUE(h.tap("friend_page.btn_refresh")) << h.lastError();
    // Long enough for all four transfers of one load to fail, after which the page gives up,
    // unlocks and shows the error.
    h.advance(2000);
    EXPECT_EQ(sent(kFriendUrl).size(), 5u) << "one refused, then one load of four transfers";
    EXPECT_FALSE(overlay());
    EXPECT_TRUE(hub()->isEnabled());
    EXPECT_EQ(lastBox(), "통신 오류 입니다. 다시 시도해 주세요.");
}

TEST_F(HubTest, MemberOnlyButtonsRefuseAGuest) {
    // Undoes the member sign-in that the fixture's constructor makes.
    guest();
    serve(demoState());
    go(Tamsel::FRIEND_PAGE);
    h.frames(2);
    for (const char* b :
         {"friend_page.btn_friendList", "friend_page.btn_searchFriend", "friend_page.btn_goSearchFriend"}) {
        ASSERT_TRUE(h.tap(b)) << h.lastError();
        EXPECT_EQ(lastBox(), "로그인 후 이용해 주세요.") << b;
        EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE) << b;
        EXPECT_TRUE(hub()->isEnabled());
        // Each round must start without a box, or lastBox() could pass on the message of the
        // button before.
        for (const auto& box : AlertPopup::alertPopup_ar()) box->end();
    }
}

TEST_F(HubTest, ARowsNoteButtonActsOnlyOnAStillTap) {
    FriendState s = demoState();
    // Nine friends, of whom eight are listed, make the list longer than its window.
    for (std::uint32_t i = 0; i < 6; ++i) s.friends.push_back({300 + i, "친구" + std::to_string(i), 10});
    serve(s);
    go(Tamsel::FRIEND_PAGE);
    h.frames(2);
    // A list that cannot scroll would make the drag and fling checks below meaningless.
    ASSERT_GT(hub()->list()->range(), 0);
    // A press, a 1 px drag and a release on the same button: nothing.
    pressDragRelease("row_1.btn_goNote", {-1});
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    // Lets any movement left from the short drag die out before the fling starts.
    h.advance(500);
    // A fling, then a still tap: the list does not move on, and the tap acts.
    pressDragRelease("row_3._mc.nickname_txt", {-60, -60});
    h.advance(1000);
    const double settled = hub()->list()->position();
    // The finger moved the list 120 px, so a position below rest() - 120 shows that it ran on
    // after the release.
    EXPECT_LT(settled, hub()->list()->rest() - 120) << "the fling carried the list on";
    // Pressed on the nickname and not on a button, so a leftover fling speed would be the one
    // thing that could move the list.
    pressDragRelease("row_3._mc.nickname_txt", {});
    h.advance(1000);
    EXPECT_NEAR(hub()->list()->position(), settled, 1e-9) << "a still tap after a fling flings nothing";
    // The centre is read after the fling because the rows have moved with the list.
    auto [x, y] = centre("row_2.btn_goNote");
    h.pressAt(x, y);
    h.frames(2);
    h.releaseAt(x, y);
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_SEND_PAGE) << "the still tap opened note writing";
    EXPECT_EQ(Tamsel::friend_info->getFriend(302)->nickName, "친구2");
}

TEST_F(HubTest, AnAcceptedRequestIsListedLastOnTheHub) {
    serve(demoState());
    go(Tamsel::FRIEND_PAGE);
    h.frames(2);
    ASSERT_TRUE(h.tap("friend_page.btn_allowFriend")) << h.lastError();
    ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_ALLOW_PAGE);
    EXPECT_EQ(text("friendAllow_page.allowNum_txt"), "1");
    h.net()
        .on("/app/t9d/friend_allow.html")
        .reply(200, "<data><RS>true</RS><KIND>1</KIND><MSG>친구가 되었어요.</MSG></data>");
    ASSERT_TRUE(h.tap("row_0.btn_allow")) << h.lastError();
    EXPECT_TRUE(overlay());
    h.frames(2);
    const auto posted = sent("/app/t9d/friend_allow.html");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].field("f_uIdx"), "201");
    EXPECT_EQ(posted[0].field("isAllow"), "1");
    EXPECT_FALSE(overlay());
    EXPECT_EQ(text("friendAllow_page.allowNum_txt"), "0");
    // The accepted request joins the global friend list at once, without a new friend-data load;
    // three friends become four.
    ASSERT_EQ(Tamsel::friend_ar.size(), 4u);
    EXPECT_EQ(Tamsel::friend_ar.back()->nickName, "하늘");
    ASSERT_TRUE(h.tap("gNb_mc.btn_back")) << h.lastError();
    ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    // The new friend has index 3 in the list but row 2 on the hub, since the blocked friend before
    // it is skipped.
    EXPECT_EQ(text("row_2._mc.nickname_txt"), "하늘") << "after the two unblocked friends";
    EXPECT_EQ(sent(kFriendUrl).size(), 1u);
}

TEST_F(HubTest, ARequestAnsweredOtherwiseIsDroppedAndARefusalKeepsIt) {
    load(demoState());
    go(Tamsel::FRIEND_ALLOW_PAGE);
    auto allow = current<FriendAllowPage>();
    h.net().on("/app/t9d/friend_allow.html").reply(200, "<data><RS>false</RS><MSG>이미 처리되었어요.</MSG></data>");
    ASSERT_TRUE(h.tap("row_0.btn_delete")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(lastBox(), "이미 처리되었어요.");
    // RS false means the server did not carry out the answer, so the request must stay for another
    // try.
    EXPECT_EQ(store().allowFriend_ar.size(), 1u);
    EXPECT_TRUE(allow->isEnabled());
    for (const auto& box : AlertPopup::alertPopup_ar()) box->end();

    h.net().clearRules();
    // The tap asks to accept, but KIND 0 reports that no friendship came of it: the request goes
    // and the friend list stays at three.
    h.net().on("/app/t9d/friend_allow.html").reply(200, "<data><RS>true</RS><KIND>0</KIND></data>");
    ASSERT_TRUE(h.tap("row_0.btn_allow")) << h.lastError();
    h.frames(2);
    EXPECT_TRUE(store().allowFriend_ar.empty()) << "KIND 0 after an accept drops it too";
    EXPECT_EQ(Tamsel::friend_ar.size(), 3u);

    // A reply without RS changes nothing.
    load(demoState());
    go(Tamsel::FRIEND_ALLOW_PAGE);
    h.net().clearRules();
    h.net().on("/app/t9d/friend_allow.html").reply(200, "<data><KIND>1</KIND></data>");
    ASSERT_TRUE(h.tap("row_0.btn_allow")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(store().allowFriend_ar.size(), 1u);
    // KIND 1 without RS is treated as a broken reply, so the user gets the transfer error instead
    // of a new friend.
    EXPECT_EQ(lastBox(), "통신 오류 입니다. 다시 시도해 주세요.");
}

TEST_F(HubTest, ASignInEmptiesTheFriendStore) {
    load(demoState());
    // Set by hand, so that the false at the end shows the reset cleared it. A flag left true would
    // have the hub draw from memory for the next member.
    store().isLoading = true;
    LoginReply::resetSignedInState(*doc);
    EXPECT_TRUE(store().note_ar.empty());
    EXPECT_TRUE(store().allowFriend_ar.empty());
    EXPECT_TRUE(store().todayPresent_ar.empty());
    EXPECT_FALSE(store().isLoading);
}

}  // namespace
}  // namespace friendtest
