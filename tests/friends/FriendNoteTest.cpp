// The note inbox: claims and their popups, what a refused, broken or late reply leaves.
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "friends/FriendNotePage.h"
#include "shell/Popup.h"
#include "platform/FileSystem.h"
#include "shell/PopupManage.h"

namespace friendtest {
namespace {

constexpr const char* kRead = "/app/t9d/friend_readnote.html";
// The reply names no present, so what gets credited comes from the note already held in the store.
constexpr const char* kAccepted = "<data><RS>true</RS><MSG></MSG></data>";

struct InboxTest : FriendFixture {
    // Replaces the notes but keeps the demo friends, so senders 101 and 102 have names and any
    // other id is a stranger.
    void open(std::vector<NoteRow> notes) {
        FriendState s = demoState();
        s.notes = std::move(notes);
        load(s);
        go(Tamsel::FRIEND_NOTE_PAGE);
    }
    std::shared_ptr<FriendNotePage> inbox() const { return current<FriendNotePage>(); }
    std::string openPopup() const {
        // A closed popup can still be in the list, so removed ones are skipped. The empty string
        // means that none is open.
        for (const auto& p : doc->popupManage->popup_ar())
            if (!p->isRemoved()) return p->getPopupID();
        return "";
    }
    void closePopup() {
        ASSERT_TRUE(h.tap("btn_close")) << h.lastError();
        h.frames(1);
    }
};

TEST_F(InboxTest, ClaimsCreditOnceShowTheirPopupAndRedraw) {
    Tamsel::initCoin();
    // Only 49,999 coins fit below the top of 9,999,999, so a bundle of 100,000 must be cut to the
    // top instead of running past it.
    Tamsel::setCoin(9950000);
    Tamsel::item_info->item_ar.clear();
    // 28 snacks plus the 5 of the second note would make 33; the stock stops at 30.
    Tamsel::item_info->plusItem(5, 28);
    // One note for each kind of row: coins, a snack, a rare item, and no present at all.
    open({{11, 101, 20, 3}, {12, 101, 5, 5}, {13, 102, 19, 1}, {14, 102}});
    EXPECT_EQ(text("friendNote_page.noteNum_txt"), "(4)");
    EXPECT_EQ(frame("row_0.btn_getItem"), FriendNotePage::ITEM_OPEN);
    EXPECT_EQ(frame("row_1.btn_getItem"), FriendNotePage::SNACK_OPEN);
    EXPECT_FALSE(node("friendNote_page.list_mc.row_3.btn_getItem")->visible()) << "no present, no claim button";
    h.net().on(kRead).reply(200, kAccepted);

    ASSERT_TRUE(h.tap("row_0.btn_getItem")) << h.lastError();
    EXPECT_TRUE(overlay());
    h.frames(2);
    EXPECT_EQ(Tamsel::getCoin(), 9999999) << "100,000 once, held at the top";
    // Items and coins open popup 1310, snacks open 1300.
    EXPECT_EQ(openPopup(), "1310");
    EXPECT_EQ(text("popupStr_txt"), "아래의 아이템을 받았어요.");
    EXPECT_EQ(text("name_txt"), "코인뭉치(100,000코인)");
    EXPECT_FALSE(inbox()->isEnabled()) << "locked while the popup is open";
    // The inbox unlocks and can take the next claim once the popup is closed, so each claim here
    // ends with closing it.
    closePopup();
    EXPECT_TRUE(inbox()->isEnabled());
    EXPECT_EQ(frame("row_0.btn_getItem"), FriendNotePage::ITEM_TAKEN);

    ASSERT_TRUE(h.tap("row_1.btn_getItem")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(openPopup(), "1300");
    EXPECT_EQ(Tamsel::item_info->getItem(5)->itemNum(), 30);
    closePopup();

    ASSERT_TRUE(h.tap("row_2.btn_getItem")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(openPopup(), "1310");
    EXPECT_EQ(text("popupStr_txt"), "희귀 아이템을 받았어요.");
    closePopup();
    const auto posted = sent(kRead);
    ASSERT_EQ(posted.size(), 3u);
    // The request carries the note's own seq and sender and not its row, so the server can find
    // the present whatever the order on screen.
    EXPECT_EQ(posted[2].field("seq"), "13");
    EXPECT_EQ(posted[2].field("f_uIdx"), "102");

    // A claimed note ignores taps.
    ASSERT_TRUE(h.tap("row_2.btn_getItem")) << h.lastError();
    h.frames(2);
    // The tap itself succeeds; it is the isGet mark of the claimed note that keeps a fourth
    // request from going out.
    EXPECT_EQ(sent(kRead).size(), 3u);
}

TEST_F(InboxTest, ARefusedClaimAndAReplyWithoutRSCreditNothing) {
    Tamsel::initCoin();
    open({{11, 101, 21, 1}});
    // A refusal shows the server's own words, while a page that is no valid answer gives the
    // general transfer error.
    const struct {
        const char* reply;
        std::string box;
    } cases[] = {
        {"<data><RS>false</RS><MSG>이미 받은 선물이에요.</MSG></data>", "이미 받은 선물이에요."},
        {"<html><body>error</body></html>", "통신 오류 입니다. 다시 시도해 주세요."},
    };
    for (const auto& c : cases) {
        h.net().clearRules();
        h.net().on(kRead).reply(200, c.reply);
        ASSERT_TRUE(h.tap("row_0.btn_getItem")) << h.lastError();
        h.frames(2);
        EXPECT_EQ(lastBox(), c.box);
        EXPECT_EQ(Tamsel::getCoin(), 0);
        // The mark must stay 0 after a failure, or the present could not be claimed in the next
        // round.
        EXPECT_EQ(store().note_ar[0]->isGet, 0);
        EXPECT_EQ(frame("row_0.btn_getItem"), FriendNotePage::ITEM_OPEN);
        EXPECT_TRUE(inbox()->isEnabled());
        EXPECT_FALSE(overlay());
        for (const auto& box : AlertPopup::alertPopup_ar()) box->end();
    }
}

TEST_F(InboxTest, ANoteGoneMeanwhileCreditsNothingAndARefusedPopupStillUnlocks) {
    Tamsel::initCoin();
    open({{11, 101, 21, 1}, {12, 101, 20, 1}});
    h.net().on(kRead).reply(200, kAccepted).delay(300);
    ASSERT_TRUE(h.tap("row_0.btn_getItem")) << h.lastError();
    // Removes the claimed note while its reply is still under way, so the reply has nothing left
    // to credit.
    store().note_ar.erase(store().note_ar.begin());
    h.advance(400);
    EXPECT_EQ(Tamsel::getCoin(), 0);
    EXPECT_TRUE(inbox()->isEnabled());
    EXPECT_EQ(openPopup(), "");

    // The popup flags hide "1310": the coins still come, the inbox is redrawn and usable.
    ASSERT_TRUE(h.files().write("popup/popup.txt", "1310:0"));
    h.net().clearRules();
    h.net().on(kRead).reply(200, kAccepted);
    // Row 0 now stands for note 12, as note 11 has gone from the store; its item 20 brings the
    // 100,000 coins checked below.
    ASSERT_TRUE(h.tap("row_0.btn_getItem")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(Tamsel::getCoin(), 100000);
    EXPECT_EQ(openPopup(), "");
    // The inbox normally unlocks when the popup closes. Here none opens, so the claim has to
    // unlock it by itself.
    EXPECT_TRUE(inbox()->isEnabled());
    EXPECT_EQ(frame("row_0.btn_getItem"), FriendNotePage::ITEM_TAKEN);
}

TEST_F(InboxTest, TheBackKeyDuringAClaimLeavesTheLateReplyNothingToDo) {
    Tamsel::initCoin();
    open({{11, 101, 21, 1}});
    // The back key leads to the hub, which has nothing loaded yet and fetches friend data, so that
    // request needs an answer.
    serve(demoState());
    h.net().on(kRead).reply(200, kAccepted).delay(500);
    ASSERT_TRUE(h.tap("row_0.btn_getItem")) << h.lastError();
    h.back();
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    // Passes the 500 ms of the claim reply. The page that asked is gone, so neither coins nor a
    // popup may follow.
    h.advance(1000);
    EXPECT_EQ(Tamsel::getCoin(), 0);
    EXPECT_EQ(openPopup(), "");
}

TEST_F(InboxTest, ANoteFromSomeoneNoFriendShowsWithoutSenderOrReply) {
    // The stranger's note comes first, so the second row also shows that a missing sender does not
    // disturb the notes after it.
    open({{11, 999, 0, 0}, {12, 101}});
    EXPECT_EQ(text("row_0._mc.nickname_txt"), "");
    EXPECT_FALSE(node("friendNote_page.list_mc.row_0.btn_goNote")->visible());
    EXPECT_EQ(text("row_0.note_txt"), "안녕!");
    EXPECT_EQ(text("row_1._mc.nickname_txt"), "지민이");
    ASSERT_TRUE(h.tap("row_1.btn_goNote")) << h.lastError();
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_SEND_PAGE);
    // The writing page opens with the sender of the tapped row as the recipient.
    EXPECT_EQ(text("friendWritenote_page.nickname_txt"), "지민이");
}

}  // namespace
}  // namespace friendtest
