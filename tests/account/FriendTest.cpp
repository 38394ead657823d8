/*
 * Checks the friend models: how a Friend builds its genie, when today's free present may be given,
 * and how requests, bans and notes change the lists. Friends and recommendations sit in static
 * lists of Tamsel, while requests, notes and presents given belong to a Friend_info, so a test
 * fills both sides by hand.
 */
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "account/Friend_info.h"
#include "shell/Tamsel.h"

using account_testing::AccountTest;

namespace {

std::shared_ptr<Friend> pal(std::uint32_t uIdx, std::uint32_t friendShip, std::int32_t ban = 0) {
    return std::make_shared<Friend>(uIdx, friendShip, "친구" + std::to_string(uIdx), 3, 2, 7, 30.7, 25.7, 15.7, 1, 1, 0,
                                    ban);
}

// An itemID of 0 means the note carries no present, so its item count is 0 as well.
std::shared_ptr<Note> note(std::int32_t seq, std::int32_t from, std::int32_t itemID) {
    return std::make_shared<Note>(seq, from, "안녕", itemID, itemID ? 1 : 0, 1, 1, 0, "2026-12-01");
}

}  // namespace

TEST_F(AccountTest, FriendBuildsTheGenieWithStatsInGenieOrder) {
    // The three stats differ from each other, so a swap between the argument order and the genie's
    // fields would show.
    const Friend f(101, 120, "하늘", 3, 2, 7, 30.7, 25.7, 15.7, 2, 9, 4, 1);
    EXPECT_EQ(f.genie.seq, 0u);
    EXPECT_EQ(f.genie.charID, 3u);
    EXPECT_EQ(f.genie.boss, 1u);
    EXPECT_EQ(f.genie.basicFace, 2u);
    EXPECT_EQ(f.genie.level, 7u);
    EXPECT_EQ(f.genie.exp, 0u);
    EXPECT_EQ(f.genie.limitLevel, 0u);
    EXPECT_DOUBLE_EQ(f.genie.dex, 30.7);
    EXPECT_DOUBLE_EQ(f.genie.mana, 25.7);
    EXPECT_DOUBLE_EQ(f.genie.phy, 15.7);
    EXPECT_TRUE(f.isBan);
    // The flag is not a test for non-zero: 2 and -1 both leave it false.
    EXPECT_FALSE(Friend(1, 0, "", 1, 1, 1, 0, 0, 0, 1, 1, 0, 2).isBan);
    EXPECT_FALSE(Friend(1, 0, "", 1, 1, 1, 0, 0, 0, 1, 1, 0, -1).isBan);
}

TEST_F(AccountTest, TodaysFreePresent) {
    Friend_info info;
    // Friendship 99 and 100 stand on either side of what a best friend needs.
    Tamsel::friend_ar = {pal(1, 99), pal(2, 100), pal(3, 250)};
    Tamsel::friendRecom_ar = {pal(9, 500)};
    EXPECT_FALSE(info.isTodayPresent(1));  // not a best friend
    EXPECT_TRUE(info.isTodayPresent(2));
    EXPECT_FALSE(info.isTodayPresent(9));  // recommended, not a friend
    EXPECT_FALSE(info.isTodayPresent(-2));
    info.todayPresent_ar = {2};
    EXPECT_FALSE(info.isTodayPresent(2));
    EXPECT_TRUE(info.isTodayPresent(3));
    // None of these ids is friend 3, so the refusal comes from the count alone.
    info.todayPresent_ar = {11, 12, 13, 14, 15};
    EXPECT_FALSE(info.isTodayPresent(3));  // five given today
}

TEST_F(AccountTest, RequestsBansAndLookups) {
    Friend_info info;
    // Friend 1 is listed twice: a lookup returns the first entry, while ban and unban reach both.
    Tamsel::friend_ar = {pal(1, 10), pal(2, 20), pal(1, 30)};
    info.allowFriend_ar = {pal(7, 0), pal(8, 0), pal(7, 0)};

    EXPECT_EQ(info.getFriend(1), Tamsel::friend_ar[0]);
    EXPECT_EQ(info.getFriend(5), nullptr);

    info.banFriend(1);
    EXPECT_TRUE(Tamsel::friend_ar[0]->isBan);
    EXPECT_TRUE(Tamsel::friend_ar[2]->isBan);
    EXPECT_FALSE(Tamsel::friend_ar[1]->isBan);
    info.unBanFriend(1);
    EXPECT_FALSE(Tamsel::friend_ar[2]->isBan);

    // Kept to show that the request object itself moves to the friend list, and that just the
    // first of the two requests from 7 goes.
    const auto first7 = info.allowFriend_ar[0];
    info.allowFriend(7);
    ASSERT_EQ(Tamsel::friend_ar.size(), 4u);
    EXPECT_EQ(Tamsel::friend_ar.back(), first7);
    ASSERT_EQ(info.allowFriend_ar.size(), 2u);
    info.allowFriend(42);  // not a request
    EXPECT_EQ(Tamsel::friend_ar.size(), 4u);
    info.allowFriend_delete(8);
    ASSERT_EQ(info.allowFriend_ar.size(), 1u);
    EXPECT_EQ(info.allowFriend_ar[0]->uIdx, 7u);
    info.allowFriend_delete(8);
    EXPECT_EQ(info.allowFriend_ar.size(), 1u);
}

TEST_F(AccountTest, DeleteNoteKeepsRarePresents) {
    Friend_info info;
    info.note_ar = {note(1, 5, 0), note(2, 6, 2), note(3, 5, 19), note(4, 5, 3), note(5, 5, 21), note(6, 6, 0)};
    // The argument is the sender, not the seq. Of user 5's notes, seq 1 (no present) and seq 4
    // (item 3) go, while seq 3 (item 19) and seq 5 (item 21) stay.
    info.deleteNote(5);
    ASSERT_EQ(info.note_ar.size(), 4u);
    EXPECT_EQ(info.note_ar[0]->seq, 2);
    EXPECT_EQ(info.note_ar[1]->seq, 3);
    EXPECT_EQ(info.note_ar[2]->seq, 5);
    EXPECT_EQ(info.note_ar[3]->seq, 6);

    info.todayPresent_ar = {1};
    info.allowFriend_ar = {pal(7, 0)};
    info.isLoading = true;
    info.clear();
    EXPECT_TRUE(info.note_ar.empty());
    EXPECT_TRUE(info.todayPresent_ar.empty());
    EXPECT_TRUE(info.allowFriend_ar.empty());
    EXPECT_FALSE(info.isLoading);
}
