// Note writing with a snack present, and the two-line rule as a child types.
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "friends/FriendPage.h"
#include "friends/FriendSendPage.h"
#include "platform/TextField.h"

namespace friendtest {
namespace {

// Drives the note writing page with simulated taps and typing against a scripted server reply,
// then checks what was posted, what the page shows and what the shared store holds. The helpers of
// SendTest load a friend state, open the writer from a row of the hub and prepare the reply, which
// has to be in place before the send button is tapped. Frames or clock time must pass before that
// reply takes effect. Snack stock is shared state too, so a test that needs a certain stock sets
// it before it opens the page.
constexpr const char* kWrite = "/app/t9d/friend_writenote.html";

struct SendTest : FriendFixture {
    // The hub drawn from `s`, then a tap on the note button of row `row`.
    void writeTo(const FriendState& s, int row) {
        load(s);
        store().isLoading = true;
        go(Tamsel::FRIEND_PAGE);
        // A failed ASSERT returns from this helper alone; the test that called it carries on with
        // whatever page is current.
        ASSERT_TRUE(h.tap("row_" + std::to_string(row) + ".btn_goNote")) << h.lastError();
        h.frames(1);
        ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_SEND_PAGE);
    }
    std::shared_ptr<FriendSendPage> writer() const { return current<FriendSendPage>(); }
    // Works for a snack that is not owned as well: with the item list cleared, the count of id 2
    // reads 0.
    std::int32_t snacks(std::uint32_t id) { return Tamsel::item_info->getItem(id)->itemNum(); }
    // The gain goes into the reply as given, so a test can ask for 0 or for a negative value such
    // as -500.
    void answer(std::int32_t plus) {
        h.net().on(kWrite).reply(200,
                                 "<data><RS>true</RS><MSG>쪽지를 보냈어요.</MSG><PLUSFRIENDSHIP>" +
                                     std::to_string(plus) + "</PLUSFRIENDSHIP></data>");
    }
};

// Friend 101 is not among today's four presents, so the snack is free: one piece of item 2 is
// posted although none is owned. The gain of 3 lifts the friendship from 120 to 123, and today's
// list grows from 4 entries to 5.
TEST_F(SendTest, AFreePresentToABestFriendCostsNoSnackAndIsRecorded) {
    FriendState s = demoState();
    s.today = {102, 301, 302, 303};  // four free presents went out today
    Tamsel::item_info->item_ar.clear();  // and not one of jimin's favourite snack (2) is owned
    writeTo(s, 0);
    EXPECT_TRUE(writer()->isFreePresent);
    EXPECT_TRUE(node("friendWritenote_page.freePresentNotice_m")->visible());
    EXPECT_EQ(frame("friendWritenote_page.btn_giveSnack"), FriendSendPage::PRESENT_ON);
    EXPECT_EQ(frame("friendWritenote_page.genie_icon"), 2);
    answer(3);
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    // Both guards are up as soon as the tap returns, before a frame has run, which leaves no gap
    // for a second post.
    EXPECT_TRUE(overlay());
    EXPECT_FALSE(writer()->isEnabled()) << "nothing goes twice";
    h.frames(2);
    const auto posted = sent(kWrite);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].field("f_uIdx"), "101");
    EXPECT_EQ(posted[0].field("itemID"), "2");
    EXPECT_EQ(posted[0].field("itemNum"), "1");
    // Empty content is accepted because a present goes along; without one the page asks for text.
    EXPECT_EQ(posted[0].field("content"), "");
    EXPECT_EQ(posted[0].field("genieID"), "4") << "the leader";
    EXPECT_EQ(posted[0].field("genieFace"), "3") << "with its own face";
    EXPECT_EQ(lastBox(), "쪽지를 보냈어요.");
    EXPECT_EQ(snacks(2), 0);
    EXPECT_EQ(store().todayPresent_ar.size(), 5u);
    EXPECT_EQ(store().getFriend(101)->friendShip, 123u);
    ASSERT_TRUE(h.tap("btn_ok")) << h.lastError();
    h.frames(1);
    ASSERT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    EXPECT_EQ(frame("row_0.btn_goNote"), 1) << "the free mark is gone";
}

// A friendship of 99 is too low for a free present, where 120 was enough in the test above. The
// one owned snack is spent, and today's list stays empty because this present was paid for.
TEST_F(SendTest, APresentThatIsNotFreeSpendsAnOwnedSnackAndNoneLeavesTheTextNote) {
    FriendState s = demoState();
    s.friends[0].friendship = 99;
    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(2, 1);
    writeTo(s, 0);
    EXPECT_FALSE(writer()->isFreePresent);
    EXPECT_FALSE(node("friendWritenote_page.freePresentNotice_m")->visible());
    answer(0);  // still no best friend after it
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(snacks(2), 0);
    EXPECT_TRUE(store().todayPresent_ar.empty());

    // Now none is owned and the present is not free: frame 3 for good, a text note still goes.
    h.tap("btn_ok");
    h.frames(1);
    ASSERT_TRUE(h.tap("row_0.btn_goNote")) << h.lastError();
    h.frames(1);
    EXPECT_EQ(frame("friendWritenote_page.btn_giveSnack"), FriendSendPage::PRESENT_NONE);
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_giveSnack")) << h.lastError();
    EXPECT_EQ(frame("friendWritenote_page.btn_giveSnack"), FriendSendPage::PRESENT_NONE);
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    EXPECT_EQ(lastBox(), "내용을 작성해주세요.");
    // Still the one post from the first round: the empty note was stopped on the page.
    EXPECT_EQ(sent(kWrite).size(), 1u);
    for (const auto& box : AlertPopup::alertPopup_ar()) box->end();
    ASSERT_TRUE(h.type("friendWritenote_page.note_txt", "안녕 지민아")) << h.lastError();
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    h.frames(2);
    const auto posted = sent(kWrite);
    ASSERT_EQ(posted.size(), 2u);
    // A note without a present is posted with 0 in both item fields.
    EXPECT_EQ(posted[1].field("itemID"), "0");
    EXPECT_EQ(posted[1].field("itemNum"), "0");
    EXPECT_EQ(posted[1].field("content"), "안녕 지민아");
}

// Nothing is sent here; the choice is read from the writer's genieID and genieFace. Picking a
// genie also brings in its own face, so a face has to be picked after the genie to last.
TEST_F(SendTest, TheGenieAndFaceChosenGoWithTheNote) {
    writeTo(demoState(), 1);
    // The member's second genie (character 6), then face 5.
    ASSERT_TRUE(h.tap("strip_mc.row_1")) << h.lastError();
    EXPECT_EQ(writer()->genieID, 6);
    EXPECT_EQ(writer()->genieFace, 5) << "its own face";
    ASSERT_TRUE(h.tap("friendWritenote_page.face_2")) << h.lastError();
    EXPECT_EQ(writer()->genieFace, 2);
    // The mark moves: the new face button goes to frame 2 and the former one falls back to 1.
    EXPECT_EQ(frame("friendWritenote_page.face_2"), 2);
    EXPECT_EQ(frame("friendWritenote_page.face_5"), 1);
    EXPECT_EQ(frame("strip_mc.row_1.genie_icon._mc"), 2);
    // Two genies fit the window: the strip does not scroll, the arrows do nothing.
    const double x = node("strip_mc")->x();
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_rightMove")) << h.lastError();
    EXPECT_EQ(node("strip_mc")->x(), x);
}

TEST_F(SendTest, TwoLinesAtMostWithHangulAndAPaste) {
    writeTo(demoState(), 0);
    auto field = nodeAs<platform::TextField>("friendWritenote_page.note_txt");
    ASSERT_TRUE(field);
    EXPECT_EQ(h.stage().focus(), field) << "the note field takes the focus";
    std::string typed;
    while (field->numLines() < 2) {
        ASSERT_TRUE(h.type("friendWritenote_page.note_txt", "가나다라 ")) << h.lastError();
        typed = field->text();
    }
    for (int i = 0; i < 40 && boxes().empty(); ++i) {
        // Saved before each syllable, so when the warning ends the loop this holds the text
        // without the refused one. The limit of 40 tries ends the loop even if no warning comes.
        typed = field->text();
        h.type("friendWritenote_page.note_txt", "한");
    }
    ASSERT_EQ(lastBox(), "쪽지는 두 줄 까지만 작성할 수 있어요.");
    // A Hangul syllable takes three bytes in UTF-8, so removing just one or two of them would
    // leave a broken character and fail here.
    EXPECT_EQ(field->text(), typed) << "the syllable that began a third line is gone, whole";
    EXPECT_FALSE(field->visible());
    ASSERT_TRUE(h.tap("btn_ok")) << h.lastError();
    EXPECT_TRUE(field->visible());

    std::string paragraph;
    for (int i = 0; i < 10; ++i) paragraph += "친구야 오늘도 같이 영어 단어를 공부하자 ";
    field->setText("");
    h.stage().setFocus(field);
    h.stage().textInput(paragraph);
    EXPECT_EQ(field->numLines(), 2);
    // rfind at position 0 yields 0 when the field's text is a prefix of the paragraph: the paste
    // is cut at its end. An empty field would match too, but the line count above rules that out.
    EXPECT_EQ(paragraph.rfind(field->text(), 0), 0u);
    EXPECT_EQ(lastBox(), "쪽지는 두 줄 까지만 작성할 수 있어요.");
}

TEST_F(SendTest, NoFriendMeansNoPresentNoSendAndBackWorks) {
    load(demoState());
    go(Tamsel::MAIN_PAGE);
    go(Tamsel::FRIEND_SEND_PAGE);  // from another page: index 0, nobody
    ASSERT_TRUE(writer());
    EXPECT_EQ(frame("friendWritenote_page.btn_giveSnack"), FriendSendPage::PRESENT_NONE);
    EXPECT_FALSE(node("friendWritenote_page.btn_send")->visible());
    EXPECT_FALSE(node("friendWritenote_page.freePresentNotice_m")->visible());
    ASSERT_TRUE(h.tap("gNb_mc.btn_back")) << h.lastError();
    h.frames(1);
    // Back returns to the page the writer was opened from, here the home page.
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(sent(kWrite).empty());
}

// Snack and friendship change with the reply, not with the tap. Leaving before its 500 ms are over
// therefore keeps 3 snacks and 40 points, and no box opens when the reply falls due.
TEST_F(SendTest, TheBackKeyDuringASendLeavesTheLateReplyNothingToDo) {
    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(1, 3);
    writeTo(demoState(), 1);  // sora likes snack 1
    h.net()
        .on(kWrite)
        .reply(200, "<data><RS>true</RS><MSG>ok</MSG><PLUSFRIENDSHIP>3</PLUSFRIENDSHIP></data>")
        .delay(500);
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    h.back();
    h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::FRIEND_PAGE);
    EXPECT_FALSE(overlay());
    h.advance(1000);
    EXPECT_EQ(snacks(1), 3);
    EXPECT_EQ(store().getFriend(102)->friendShip, 40u);
    EXPECT_TRUE(boxes().empty());
}

// A friendship of 40 with a gain of -500 comes to -460, which would wrap to 4294966836 in unsigned
// 32-bit arithmetic. The result is held at 0.
TEST_F(SendTest, ANegativeOrHugeFriendshipGainIsHeld) {
    writeTo(demoState(), 1);
    // Text makes the note sendable whether or not a present goes with it.
    ASSERT_TRUE(h.type("friendWritenote_page.note_txt", "안녕")) << h.lastError();
    answer(-500);
    ASSERT_TRUE(h.tap("friendWritenote_page.btn_send")) << h.lastError();
    h.frames(2);
    EXPECT_EQ(store().getFriend(102)->friendShip, 0u);
}

}  // namespace
}  // namespace friendtest
