// The search and recommendations, and the block list.
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "friends/FriendBanPage.h"
#include "friends/FriendFindPage.h"
#include "platform/TextField.h"

namespace friendtest {
namespace {

// Each path serves both as the rule the fake transport answers and as the key sent() looks
// requests up by, so a test that mixes two of them would count the wrong requests.
constexpr const char* kSearch = "/app/t9d/friend_searchFriend.html";
constexpr const char* kApply = "/app/t9d/friend_apply.html";
constexpr const char* kBan = "/app/t9d/friend_ban.html";

struct FindTest : FriendFixture {
    std::shared_ptr<FriendFindPage> finder() const { return current<FriendFindPage>(); }
    std::shared_ptr<platform::TextField> field() const {
        return nodeAs<platform::TextField>("friendFind_page.searchNickname_txt");
    }
    // Clears the boxes by one of two routes. If a box of kind 2 is open, its btn_ok is tapped as a
    // user would; otherwise each box is ended directly. A failed ASSERT leaves this helper but not
    // the test that called it.
    void closeBoxes() {
        for (const auto& b : AlertPopup::alertPopup_ar())
            if (b->kind() == 2) {
                ASSERT_TRUE(h.tap("btn_ok")) << h.lastError();
                // Returning straight after the tap ends the loop before it reads a list that the
                // tap may have changed.
                return;
            }
        for (const auto& b : AlertPopup::alertPopup_ar()) b->end();
    }
};

TEST_F(FindTest, TheChecksRefuseInABoxAndGiveTheFocusBack) {
    load(demoState());
    go(Tamsel::FRIEND_FIND_PAGE);  // no kind: the search, focus in the field
    EXPECT_EQ(finder()->showKind(), "");
    EXPECT_EQ(h.stage().focus(), field());
    // One case for each refusal plus both ends of the length: one letter is under 2, nine are over
    // 8, and the name with a space has an acceptable length of four, so the character rule alone
    // refuses it.
    const struct {
        const char* text;
        const char* box;
    } cases[] = {
        {"", "검색할 별명을 입력해 주세요."},
        {"a", "검색어 길이는 2~8자 입니다."},
        {"김 철수", "검색어는 한글/영어/숫자만 가능합니다."},
        {"abcdefghi", "검색어 길이는 2~8자 입니다."},
    };
    for (const auto& c : cases) {
        field()->setText(c.text);
        ASSERT_TRUE(h.tap("friendFind_page.btn_search")) << h.lastError();
        EXPECT_EQ(lastBox(), c.box) << c.text;
        EXPECT_EQ(h.stage().focus(), field()) << c.text;
        // Enter while the box is open does nothing.
        h.key(platform::keys::ENTER);
        // A second box here would mean that Enter had run the check again underneath the first
        // one.
        EXPECT_EQ(boxes().size(), 1u) << c.text;
        // The box has to go before the next round, since an open box blocks the Enter key and
        // would add to the count of one.
        closeBoxes();
        EXPECT_TRUE(finder()->isKeydown());
    }
    // Checked once after the loop, so it covers the button and the Enter key in all four cases: a
    // refused text is not posted.
    EXPECT_TRUE(sent(kSearch).empty());
}

TEST_F(FindTest, ASyllableInProgressIsCommittedAndEnterWaitsForTheReply) {
    load(demoState());
    go(Tamsel::FRIEND_FIND_PAGE);
    // The 300 ms delay keeps the request open long enough for the second Enter to fall inside it.
    h.net()
        .on(kSearch)
        .reply(200, "<data><RS>true</RS>" + friendList({{401, "철수", 0, 3}, {402, "철수맘", 0, 1}}) + "</data>")
        .delay(300);
    ASSERT_TRUE(h.type("friendFind_page.searchNickname_txt", "철")) << h.lastError();
    // The field holds "철" and "수" is still being composed when Enter arrives. The posted searchStr
    // of "철수" shows that the unfinished syllable was taken into the text first.
    h.compose("수");
    h.key(platform::keys::ENTER);
    h.key(platform::keys::ENTER);  // during the request: nothing more
    h.frames(1);
    auto posted = sent(kSearch);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].field("searchStr"), "철수");
    EXPECT_FALSE(overlay()) << "a search shows no overlay";
    // isKeydown is the page's gate for Enter: false while the request runs, true again once the
    // reply is shown.
    EXPECT_FALSE(finder()->isKeydown());
    h.advance(400);
    EXPECT_EQ(finder()->showKind(), "search");
    ASSERT_EQ(finder()->shown().size(), 2u);
    EXPECT_EQ(text("row_1._mc.nickname_txt"), "철수맘");
    EXPECT_TRUE(finder()->isKeydown());

    // The recommendations replace the result with exactly the recommended users.
    Tamsel::friendRecom_ar.clear();
    // With the global recommendation list emptied, the two search hits must vanish; anything left
    // in shown() would be a leftover of the search.
    ASSERT_TRUE(h.tap("friendFind_page.btn_recomFriend")) << h.lastError();
    EXPECT_EQ(finder()->showKind(), "recom");
    EXPECT_TRUE(finder()->shown().empty());
    EXPECT_EQ(field()->text(), "");
    EXPECT_TRUE(node("friendFind_page.nickname_str")->visible());
}

TEST_F(FindTest, EveryApplyShowsItsMessageAndOnlyAllowMakesTheHubLoadAgain) {
    FriendState s = demoState();
    s.recommended = {{301, "유나", 0, 3}, {302, "민준", 0, 6}};
    load(s);
    // Set by hand so that the later checks can tell a flag left alone (apply) from one that was
    // reset (allow).
    store().isLoading = true;
    go(Tamsel::MAIN_PAGE);
    doc->go(Tamsel::FRIEND_FIND_PAGE);  // as the home page asks: the recommendations
    h.frames(1);
    ASSERT_EQ(finder()->showKind(), "recom");
    ASSERT_EQ(finder()->shown().size(), 2u);
    // Arriving with recommendations leaves the focus out of the field, unlike the plain search
    // entry, which puts it there.
    EXPECT_NE(h.stage().focus(), field());
    h.net().on(kApply).reply(200, "<data><RS>true</RS><RSKIND>apply</RSKIND><MSG>친구 신청을 보냈어요.</MSG></data>");
    ASSERT_TRUE(h.tap("row_0.btn_apply")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(lastBox(), "친구 신청을 보냈어요.");
    EXPECT_TRUE(store().isLoading);
    closeBoxes();
    // Dropping the first rule leaves the allow reply as the one answer registered for this path.
    h.net().clearRules();
    h.net().on(kApply).reply(200, "<data><RS>true</RS><RSKIND>allow</RSKIND><MSG>친구가 되었어요.</MSG></data>");
    ASSERT_TRUE(h.tap("row_1.btn_apply")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(lastBox(), "친구가 되었어요.");
    // A false isLoading is what makes the hub fetch on its next entry, and the new friend is not
    // in the models yet. The plain apply above changed no friendship, so it kept the flag.
    EXPECT_FALSE(store().isLoading);
    // Row 1 still belongs to user 302, so the first application did not remove or reorder the
    // rows.
    EXPECT_EQ(sent(kApply).back().field("f_uIdx"), "302");
    EXPECT_TRUE(finder()->isEnabled());
}

struct BanTest : FriendFixture {
    std::shared_ptr<FriendBanPage> bans() const { return current<FriendBanPage>(); }
};

TEST_F(BanTest, BlockingKeepsOnlyTheRareNotesAndTheStateFollowsKind) {
    FriendState s = demoState();
    // Blocking 102 must drop the first note (item 3) and keep the second (item 19). The third
    // carries an ordinary item too but comes from 101, so it stays, which leaves two notes with
    // item 19 in front.
    s.notes = {{1, 102, 3, 2}, {2, 102, 19, 1}, {3, 101, 4, 1}};
    load(s);
    go(Tamsel::FRIEND_BAN_PAGE);
    // The number counts all friends, the blocked one included, so it is still (3) after the block
    // below.
    EXPECT_EQ(text("friendBan_page.friendNum_txt"), "(3)");
    EXPECT_EQ(frame("row_2.btn_ban"), FriendBanPage::BLOCKED);
    EXPECT_EQ(frame("row_1.btn_ban"), FriendBanPage::OPEN);

    h.net().on(kBan).reply(200, "<data><RS>true</RS><KIND>1</KIND><MSG>친구를 차단했어요.</MSG></data>");
    ASSERT_TRUE(h.tap("row_1.btn_ban")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(sent(kBan).back().field("isBan"), "1");
    EXPECT_EQ(sent(kBan).back().field("f_uIdx"), "102");
    EXPECT_TRUE(store().getFriend(102)->isBan);
    EXPECT_EQ(frame("row_1.btn_ban"), FriendBanPage::BLOCKED);
    ASSERT_EQ(store().note_ar.size(), 2u);
    EXPECT_EQ(store().note_ar[0]->itemID, 19);
    EXPECT_EQ(lastBox(), "친구를 차단했어요.");
    for (const auto& b : AlertPopup::alertPopup_ar()) b->end();

    // Asked to unblock taeyang, the answer KIND 1 keeps him blocked; asked to block jimin,
    // KIND 0 leaves her unblocked.
    h.net().clearRules();
    h.net().on(kBan).reply(200, "<data><RS>true</RS><KIND>0</KIND><MSG>ok</MSG></data>");
    ASSERT_TRUE(h.tap("row_0.btn_ban")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(sent(kBan).back().field("isBan"), "1");
    // The request asked for a block (isBan 1) but the reply says KIND 0, and the model and the
    // button follow the reply, not the request.
    EXPECT_FALSE(store().getFriend(101)->isBan);
    EXPECT_EQ(frame("row_0.btn_ban"), FriendBanPage::OPEN);
    EXPECT_EQ(text("friendBan_page.friendNum_txt"), "(3)");

    // A press, a drag of the list and a release on the toggle sends nothing.
    const auto count = sent(kBan).size();
    pressDragRelease("row_2.btn_ban", {-1});
    EXPECT_EQ(sent(kBan).size(), count);

    // Back on the hub, drawn from memory: sora is gone, jimin listed.
    for (const auto& b : AlertPopup::alertPopup_ar()) b->end();
    // With the flag true the hub draws from the models. No friend-data reply is registered here,
    // so a fetch would have nothing to show.
    store().isLoading = true;
    ASSERT_TRUE(h.tap("gNb_mc.btn_back")) << h.lastError();
    go(Tamsel::FRIEND_PAGE);
    EXPECT_EQ(text("row_0._mc.nickname_txt"), "지민이");
    // Friends 102 and 103 are both blocked now, which leaves a single row.
    EXPECT_FALSE(node("row_1"));
}

TEST_F(BanTest, TheBackKeyDuringABlockLeavesTheLateReplyNothingToDo) {
    load(demoState());
    go(Tamsel::FRIEND_BAN_PAGE);
    // The reply is due after 500 ms, well after the back key has closed the page.
    h.net().on(kBan).reply(200, "<data><RS>true</RS><KIND>1</KIND><MSG>x</MSG></data>").delay(500);
    ASSERT_TRUE(h.tap("row_0.btn_ban")) << h.lastError();
    EXPECT_TRUE(overlay());
    h.back();
    h.frames(1);
    EXPECT_FALSE(overlay());
    // Runs past the moment the reply is due, so the checks below cover its arrival and not just
    // the wait.
    h.advance(1000);
    EXPECT_FALSE(store().getFriend(101)->isBan);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(BanTest, ARefusedOrUnreadableAnswerChangesNothing) {
    load(demoState());
    go(Tamsel::FRIEND_BAN_PAGE);
    // The first reply is a proper refusal. The second has KIND 1 but no RS, so KIND alone must not
    // count as consent.
    for (const char* reply : {"<data><RS>false</RS><MSG>안 돼요.</MSG></data>", "<data><KIND>1</KIND></data>"}) {
        h.net().clearRules();
        h.net().on(kBan).reply(200, reply);
        ASSERT_TRUE(h.tap("row_0.btn_ban")) << h.lastError();
        h.frames(2);
        EXPECT_FALSE(store().getFriend(101)->isBan) << reply;
        EXPECT_EQ(frame("row_0.btn_ban"), FriendBanPage::OPEN) << reply;
        // The page has to be usable again after each failure, or the tap of the next round would
        // not reach the server.
        EXPECT_TRUE(bans()->isEnabled());
        for (const auto& b : AlertPopup::alertPopup_ar()) b->end();
    }
}

}  // namespace
}  // namespace friendtest
