// The rules of the friend pages that hold apart from a screen.
#include <gtest/gtest.h>

#include "FriendFixture.h"
#include "friends/FriendRules.h"
#include "platform/TextField.h"
#include "platform/Utf8.h"

namespace friendtest {
namespace {

TEST(FriendRules, SearchTextChecksRunInOrder) {
    const std::string chars = "검색어는 한글/영어/숫자만 가능합니다.", length = "검색어 길이는 2~8자 입니다.";
    // An empty refusal means the text may be searched. Length counts characters, not bytes: "철" is
    // three bytes long and still too short, and eight syllables pass although they take 24 bytes.
    // Single consonants, accented letters and broken UTF-8 fail the character check.
    const struct {
        const char* text;
        std::string refusal;
    } cases[] = {
        {"", "검색할 별명을 입력해 주세요."},
        {"a", length},
        {"철", length},
        {"철수", ""},
        {"김 철수", chars},
        {"ㄱㄴ", chars},
        {"abcdefgh", ""},
        {"abcdefghi", length},
        {"철수12", ""},
        {"é", chars},
        {" ", chars},  // the character check comes before the length
        {"가나다라마바사아", ""},
        {"가나다라마바사아자", length},
        {"\xff\xfe", chars},
    };
    for (const auto& c : cases) {
        const auto r = friends::searchRefusal(c.text);
        EXPECT_EQ(r.value_or(""), c.refusal) << c.text;
    }
}

struct NoteField : FriendFixture {
    std::shared_ptr<platform::TextField> field() {
        auto f = platform::make<platform::TextField>();
        // The line count depends on a fixed width with wrapping on; without these the long
        // paragraph would stay on one line and nothing would be cut.
        f->setWidth(600);
        f->setMultiline(true);
        f->setWordWrap(true);
        f->setAutoSize(platform::TextField::AutoSize::Left);
        return f;
    }
};

TEST_F(NoteField, TwoLinesKeepWholeCharactersAndCutAPasteDownToTwoLines) {
    auto f = field();
    f->setText("안녕 오늘도 같이 공부하자");
    // The result tells whether text was cut, so false goes with an unchanged field.
    EXPECT_FALSE(friends::keepLines(*f, 2));
    EXPECT_EQ(f->text(), "안녕 오늘도 같이 공부하자");

    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "탐셀에서 단어를 배우는 친구들아 안녕 ";
    f->setText(paragraph);
    // More than four lines ensures that the cut has to take away several lines and not just the
    // last one.
    ASSERT_GT(f->numLines(), 4);
    EXPECT_TRUE(friends::keepLines(*f, 2));
    EXPECT_EQ(f->numLines(), 2);
    // A Hangul syllable takes three bytes, so a cut at any byte could leave a broken character at
    // the end.
    EXPECT_TRUE(platform::utf8::isValid(f->text()));
    // rfind at position 0 is a test for a common beginning.
    EXPECT_EQ(paragraph.rfind(f->text(), 0), 0u) << "only the end is cut";
    // One character more would start the third line.
    const std::string kept = f->text();
    f->setText(kept + "가");
    EXPECT_EQ(f->numLines(), 3);
    EXPECT_TRUE(friends::keepLines(*f, 2));
    EXPECT_EQ(f->text(), kept);

    f->setText("a\nb\nc\n");
    friends::keepLines(*f, 2);
    // The line break before "c" goes too, since it would open a third line.
    EXPECT_EQ(f->text(), "a\nb");
}

TEST_F(FriendFixture, AClaimCreditsOnceAndHoldsTheLimits) {
    Tamsel::initCoin();
    Tamsel::setCoin(9950000);
    Note coins(1, 101, "", 20, 3, 1, 1, 0, "");
    // Takes the note by reference and sets isGet on it, which is why the second call on the same
    // note returns nothing.
    auto c = friends::creditPresent(coins);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->snack);
    EXPECT_EQ(c->popupText, "아래의 아이템을 받았어요.");
    EXPECT_EQ(Tamsel::getCoin(), 9999999);
    EXPECT_EQ(coins.isGet, 1);
    EXPECT_FALSE(friends::creditPresent(coins)) << "claimed once";

    Tamsel::initCoin();
    Note box(2, 101, "", 21, 2, 1, 1, 0, "");
    friends::creditPresent(box);
    // Two boxes of item 21 bring 240,000 coins together.
    EXPECT_EQ(Tamsel::getCoin(), 240000);

    Tamsel::item_info->item_ar.clear();
    Tamsel::item_info->plusItem(5, 28);
    Note snacks(3, 101, "", 5, 5, 1, 1, 0, "");
    c = friends::creditPresent(snacks);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->snack);
    // 28 and 5 would make 33, but the stock is held at 30.
    EXPECT_EQ(Tamsel::item_info->getItem(5)->itemNum(), 30);

    Note rare(4, 101, "", 19, 1, 1, 1, 0, "");
    EXPECT_EQ(friends::creditPresent(rare)->popupText, "희귀 아이템을 받았어요.");
    EXPECT_EQ(Tamsel::item_info->getItem(19)->itemNum(), 1);

    // The four notes that credit nothing: no item, a count of zero, a negative count and an
    // unknown item id. The loop copies each note because creditPresent needs one it can change,
    // and the elements of a braced list are const.
    for (Note none : {Note(5, 101, "", 0, 0, 1, 1, 0, ""), Note(6, 101, "", 4, 0, 1, 1, 0, ""),
                      Note(7, 101, "", 4, -2, 1, 1, 0, ""), Note(8, 101, "", 99, 1, 1, 1, 0, "")}) {
        EXPECT_FALSE(friends::creditPresent(none)) << none.seq;
        // A note that gave nothing must not be marked as claimed.
        EXPECT_EQ(none.isGet, 0);
    }
    EXPECT_EQ(Tamsel::item_info->getItem(4)->itemNum(), 0);
}

TEST(FriendRules, FriendshipGainIsSignedAndHeld) {
    // The second argument is the starting friendship of 50.
    Friend f(1, 50, "a", 1, 1, 1, 0, 0, 0, 1, 1, 0, 0);
    friends::addFriendship(f, 3);
    EXPECT_EQ(f.friendShip, 53u);
    // friendShip is unsigned, so 53 - 100 must stop at 0 instead of wrapping round to a huge
    // number.
    friends::addFriendship(f, -100);
    EXPECT_EQ(f.friendShip, 0u);
    // The upper end is held as well: a gain of 20,000,000 stops at 9,999,999.
    friends::addFriendship(f, 20000000);
    EXPECT_EQ(f.friendShip, 9999999u);
}

}  // namespace
}  // namespace friendtest
