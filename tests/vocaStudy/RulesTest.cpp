// The rules of a word-study run that need no screen: the start and end replies, the result
// key, stars, quiz points, the page clock, the flash-card blank, the sentence markup and the
// genie's lines.
#include <gtest/gtest.h>

#include <string>

#include "platform/Xml.h"
#include "vocaStudyPac/CardTyping.h"
#include "vocaStudyPac/Exchange.h"
#include "vocaStudyPac/PageClock.h"
#include "vocaStudyPac/RunState.h"
#include "vocaStudyPac/Scoring.h"
#include "vocaStudyPac/SentenceMarkup.h"
#include "vocaStudyPac/VocaStudyGenie.h"

namespace vocaStudyPac {
namespace {

// A start reply of `n` words; `sentence` replaces the sentence of word 3.
std::string startReply(int n, const std::string& uIdx = "12", const std::string& sentence = "I like $apples^.") {
    // Only the head index, the word count and the fourth sentence vary between calls, so a case
    // that fails points at the one part it changed.
    std::string s = "<DATA><RS>true</RS><MSG></MSG><head><uIdx>" + uIdx + "</uIdx></head><wordList>";
    for (int i = 0; i < n; ++i) {
        s += "<wordInfo><word>w" + std::to_string(i) + "</word><mean>뜻" + std::to_string(i) +
            "</mean><snd>w.mp3</snd><sentence>" + (i == 3 ? sentence : "A $w^ b.") +
            "</sentence><sentenceMean>$뜻^이다</sentenceMean></wordInfo>";
    }
    // The success list carries kinds 1 and 2 with 3000 and 2, the fail list a single 500.
    // Different lengths and numbers make a reader that swaps the two lists fail below.
    return s +
        "</wordList><SuccessRewardList><REWARD><KIND>1</KIND><NUM>3000</NUM></REWARD>"
        "<REWARD><KIND>2</KIND><NUM>2</NUM></REWARD></SuccessRewardList>"
        "<FailRewardList><REWARD><KIND>1</KIND><NUM>500</NUM></REWARD></FailRewardList></DATA>";
}

// The cases also fix the order of the checks. A refusal without a head is still Refused, so RS is
// judged before the index; a reply with neither head nor words is Ignored, not Malformed, so the
// index is judged before the word list.
TEST(StartReplyTest, OnlyTenCompleteWordsForThisMemberStartARun) {
    using O = StartReply::Outcome;
    struct Case {
        const char* what;
        std::string xml;
        O outcome;
    } cases[] = {
        {"ten words", startReply(10), O::Accepted},
        {"no RS at all is acceptance",
         [] {
             std::string s = startReply(10);
             // 13 is the length of the RS element being cut out. If startReply stopped writing
             // that exact text, find would give npos and replace would throw, so the case cannot
             // quietly test an unchanged reply.
             return s.replace(s.find("<RS>true</RS>"), 13, "");
         }(),
         O::Accepted},
        {"RS false", "<DATA><RS>false</RS><MSG>없는 단원</MSG></DATA>", O::Refused},
        {"another member's index", startReply(10, "13"), O::Ignored},
        {"no head", "<DATA><RS>true</RS></DATA>", O::Ignored},
        {"nine words", startReply(9), O::Malformed},
        {"eleven words", startReply(11), O::Malformed},
        {"a sentence without ^", startReply(10, "12", "I like $apples."), O::Malformed},
        {"^ before $", startReply(10, "12", "I like ^apples$."), O::Malformed},
    };
    for (const Case& c : cases) {
        const auto doc = platform::XmlDocument::parse(c.xml);
        const StartReply r = readStartReply(doc.root(), 12);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
    }
    const auto doc = platform::XmlDocument::parse(startReply(10));
    const StartReply r = readStartReply(doc.root(), 12);
    ASSERT_EQ(r.words.size(), 10u);
    // Index 2 is the third word: the lists count from 0 and keep the order of the reply.
    EXPECT_EQ(r.words.mean_ar[2], "뜻2");
    EXPECT_EQ(r.success.kind_ar, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(r.success.num_ar, (std::vector<std::uint32_t>{3000, 2}));
    EXPECT_EQ(r.fail.num_ar, (std::vector<std::uint32_t>{500}));
    EXPECT_EQ(
        readStartReply(platform::XmlDocument::parse("<DATA><RS>false</RS><MSG>없는 단원</MSG></DATA>").root(), 12).msg,
        "없는 단원");
}

// Covers the two guards on an end reply: counters are forced into 0 to 9999999, and an end date
// that fails its check is reported as absent through hasEndDate.
TEST(EndReplyTest, NumbersStayWithinTheCountersAndADateMustBeADate) {
    struct Case {
        const char* coin;
        std::int64_t expected;
    } numbers[] = {
        {"1500", 1500},        {"-300", 0}, {"abc", 0}, {"", 0}, {"12x", 0}, {"99999999999999999999", 9999999},
        {"10000000", 9999999}, {" 42 ", 42}};
    // The whole text must be a number apart from outer spaces: "12x" gives 0, not 12, while " 42 "
    // gives 42. The run of nines is too long for 64 bits and must end at the upper limit instead
    // of wrapping.
    for (const Case& c : numbers) EXPECT_EQ(counterNumber(c.coin), c.expected) << c.coin;

    auto read = [](const std::string& date) {
        return readEndReply(
            platform::XmlDocument::parse("<DATA><RS>true</RS><studyMin>3</studyMin><getCookie>30</getCookie>"
                                         "<endDate>" +
                                         date + "</endDate><getCoin>4500</getCoin></DATA>")
                .root());
    };
    const EndReply ok = read("261226");
    EXPECT_EQ(ok.outcome, EndReply::Outcome::Accepted);
    EXPECT_TRUE(ok.hasEndDate);
    EXPECT_EQ(ok.endDate, 261226u);
    EXPECT_EQ(ok.getCoin, 4500);
    EXPECT_EQ(ok.getCookie, 30);
    // In turn: empty, a lone zero, month 13, five digits, seven digits, and six characters with a
    // dash among them. The length alone is therefore not enough to accept a date.
    for (const char* bad : {"", "0", "261326", "26122", "2612260", "26-226"}) EXPECT_FALSE(read(bad).hasEndDate) << bad;
    EXPECT_EQ(
        readEndReply(platform::XmlDocument::parse("<DATA><RS>false</RS><MSG>안 돼요</MSG></DATA>").root()).outcome,
        EndReply::Outcome::Refused);
}

TEST(ResultKeyTest, DigestsUnitPointAndStarsJoined) {
    EXPECT_EQ(resultKey(7, 0, 0, false), "99ee50221221864d50c60baea6f14d8ac2e235cc6e78be6088cd40cc97fca394");
    // This call and the next differ only in the last argument, which switches the hex letters to
    // upper case and leaves the digest itself the same.
    EXPECT_EQ(resultKey(5, 100, 3, false), "79bf8ca6acfb327d7b89110c3aabf09fd30e7be1a305d731cbff4f0ec5a3b2f2");
    EXPECT_EQ(resultKey(5, 100, 3, true), "79BF8CA6ACFB327D7B89110C3AABF09FD30E7BE1A305D731CBFF4F0EC5A3B2F2");
}

TEST(RunStateTest, StarsByHeartsAndAScoreThatNeverFallsBelowZero) {
    // Indexed by hearts left: none gives 0 stars, one or two give 1, three give 2, four or five
    // give 3.
    const std::uint32_t stars[] = {0, 1, 1, 2, 3, 3};
    for (std::uint32_t h = 0; h <= 5; ++h) EXPECT_EQ(RunState::starsForHearts(h), stars[h]) << h;
    RunState s;
    s.reset(2, 5);
    s.setScore(300);
    s.setScore(-1000);
    EXPECT_EQ(s.score, 0);
    // Goes on losing hearts after the count has reached zero. An unsigned count without a floor
    // would wrap to a huge number here.
    for (int i = 0; i < 7; ++i) s.loseHeart();
    EXPECT_EQ(s.heart, 0u);
}

TEST(ScoringTest, APerfectFastRunAtLevelTwoUnitFive) {
    // Ten fast first-try rights in each pre-test, then the perfect bonus.
    std::int64_t total = 0, percent = 0;
    // The 2 passed to rightPick is the level's factor, not its number; the cases further down use
    // 1.2 for level 1 and 2.6 for level 3. The 50 is the clock time in tenths, the lowest that
    // still counts as fast.
    for (const ScoreRule* rule : {&PRETEST1_RULE, &PRETEST2_RULE}) {
        for (std::uint32_t combo = 1; combo <= 10; ++combo) {
            const PickScore p = rightPick(*rule, 2, 50, combo, 0);
            total += p.add;
            percent += p.percent;
            // The points shown to the child leave out part of what is added: 1000 here, and 500 in
            // the third-in-a-row case below, where 4700 is added and 4200 shown.
            EXPECT_EQ(p.show, p.add - 1000);
            EXPECT_STREQ(p.face, "great");
        }
    }
    total += perfectBonus(5, 2);
    EXPECT_EQ(total, 306100);
    // Twenty picks share the 100 percent, 5 each on average; the perfect bonus adds points but no
    // percent.
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(rightPick(PRETEST1_RULE, 2, 49, 1, 0).add, 3000);  // 4.9 s shown: no bonus

    // Wrong picks scale with the level factor: 500 x 2.6 = 1300 in pretest 1, 300 x 1.2 = 360 in
    // the test. Time-outs take the plain 500 or 300 and show 0. After a miss a right pick earns no
    // speed bonus, even at time 90: 1000 x 2 = 2000.
    struct Case {
        const char* what;
        PickScore got;
        std::int32_t add, show, percent;
    } cases[] = {
        {"pretest 1 wrong at level 3", wrongPick(PRETEST1_RULE, 2.6), -1300, -1300, -2},
        {"pretest 1 time-out at level 3", timeOutScore(PRETEST1_RULE), -500, 0, -2},
        {"pretest 2 wrong", wrongPick(PRETEST2_RULE, 1.2), -600, -600, -7},
        {"test right after one miss", rightPick(TEST_RULE, 2, 90, 0, 1), 2000, 2000, 3},
        {"test right after two misses", rightPick(TEST_RULE, 2, 90, 0, 2), 2000, 2000, 2},
        {"test third fast first try", rightPick(TEST_RULE, 1.2, 60, 3, 0), 1200 + 500 + 3000, 4200, 5},
        {"test wrong at level 1", wrongPick(TEST_RULE, 1.2), -360, -360, 0},
        {"test time-out", timeOutScore(TEST_RULE), -300, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.add, c.add) << c.what;
        EXPECT_EQ(c.got.show, c.show) << c.what;
        EXPECT_EQ(c.got.percent, c.percent) << c.what;
    }
}

TEST(PageClockTest, TenSecondsWarnAtFiveAndTimeOutOnTheHundredthTick) {
    PageClock clock(99, 50, 100);
    EXPECT_EQ(clock.time(), 100u);  // before the first start: a pick is fast
    clock.start();
    // Each reel's frame is 10 minus its digit, with 0 on frame 10, so 1, 0, 0 stand on frames 9,
    // 10, 10.
    EXPECT_EQ(clock.digitFrames(), (std::array<int, 3>{9, 10, 10}));  // 10.0
    int sounds = 0, warnings = 0, tick = 0;
    unsigned cues = 0;
    // The tick that times out ends the loop before its body runs, so neither counter includes it;
    // hence the + 1 on both checks after the loop.
    while (!((cues = clock.tick()) & PageClock::TIME_OUT)) {
        ++tick;
        sounds += (cues & PageClock::TIMER_SOUND) != 0;
        if (cues & PageClock::WARNING) {
            ++warnings;
            EXPECT_EQ(clock.shownTenths(), 50u);
        }
        // The time falls by one a tick from 99, reaching 50 after 49 ticks and 49 after 50. With
        // the limit of 50 in the scoring rules, a pick after tick 49 is still fast and one after
        // tick 50 is not. The digits show one tenth more than time().
        if (tick == 49) {
            EXPECT_GT(clock.time(), 49u);  // shows 5.1
        }
        if (tick == 50) {
            EXPECT_EQ(clock.time(), 49u);  // shows 5.0
        }
    }
    EXPECT_EQ(tick + 1, 100);
    EXPECT_EQ(sounds + 1, 6);  // the time-out tick sounds too
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(clock.digitFrames(), (std::array<int, 3>{10, 10, 10}));

    PageClock check(299, 50, 300);
    check.start();
    EXPECT_EQ(check.digitFrames(), (std::array<int, 3>{7, 10, 10}));  // 30.0
    // Starts at 1 to count the time-out tick, which leaves the loop without being added.
    int ticks = 1;
    while (!(check.tick() & PageClock::TIME_OUT)) ++ticks;
    EXPECT_EQ(ticks, 300);
}

// The word decides which letters solve the card; the form lends its capitals. Marks and spaces
// fill in by themselves, at the start ("'til" opens with its apostrophe) and after a letter. Back
// removes them with the letter before: "Mr." less one key is "M". Wrong letters stay in the blank
// until taken back, and back on an empty blank does no harm.
TEST(CardTypingTest, TheBlankFillsAsTheChildTypes) {
    struct Case {
        const char* word;
        const char* form;
        const char* keys;  // '<' is back
        const char* blank;
        bool solved;
    } cases[] = {
        {"apple", "apples", "apple", "apple", true},
        {"apple", "apples", "apqle", "apqle", false},
        {"apple", "apples", "apqq<<ple", "apple", true},
        {"monday", "Monday", "monday", "Monday", true},
        {"o'clock", "o'clock", "o", "o'", false},
        {"o'clock", "o'clock", "o<", "", false},
        {"o'clock", "o'clock", "oclock", "o'clock", true},
        {"Mr.", "Mr.", "mr", "Mr.", true},
        {"Mr.", "Mr.", "mr<", "M", false},
        {"T-shirt", "T-shirts", "t", "T-", false},
        {"T-shirt", "T-shirts", "tshirt", "T-shirt", true},
        {"'til", "'til", "", "'", false},
        {"'til", "'til", "<til", "'til", true},
        {"ice cream", "ice cream", "icecream", "ice cream", true},
        {"cat", "cat", "cats", "cats", false},  // past the word: nothing entered, no capitals
    };
    for (const Case& c : cases) {
        CardTyping t(c.word, c.form);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '<')
                t.back();
            else
                t.type(*k);
        }
        EXPECT_EQ(t.blank(), c.blank) << c.word << " " << c.keys;
        EXPECT_EQ(t.solved(), c.solved) << c.word << " " << c.keys;
    }
    // The letters come from the word, each once; the "s" of the form "apples" is not among them.
    EXPECT_EQ(CardTyping("apple", "apples").hintLetters(), (std::set<char>{'a', 'p', 'l', 'e'}));
    // Position 2 lies past the end of the two-letter form, and must answer false rather than read
    // beyond it.
    EXPECT_FALSE(CardTyping("cat", "Ca").upperAt(2));
}

TEST(SentenceMarkupTest, TokensSpansAndLines) {
    using K = SentenceToken::Kind;
    const std::vector<SentenceToken> apples{{K::Word, "I"},    {K::Gap, ""},         {K::Word, "like"},
                                            {K::Gap, ""},      {K::Blank, "apples"}, {K::Gap, ""},
                                            {K::Word, "very"}, {K::Gap, ""},         {K::Word, "much."}};
    EXPECT_EQ(tokenizeSentence("I like $apples^ very much."), apples);
    EXPECT_EQ(tokenizeSentence("$Monday^ is."),
              (std::vector<SentenceToken>{{K::Blank, "Monday"}, {K::Gap, ""}, {K::Word, "is."}}));
    // A full stop right after the blank becomes a Word of its own with no Gap between, so it is
    // set directly against the blank.
    EXPECT_EQ(tokenizeSentence("I saw $cats^."),
              (std::vector<SentenceToken>{
                  {K::Word, "I"}, {K::Gap, ""}, {K::Word, "saw"}, {K::Gap, ""}, {K::Blank, "cats"}, {K::Word, "."}}));
    EXPECT_EQ(tokenizeSentence("no marks").size(), 3u);
    EXPECT_EQ(markedForm("I like $apples^."), "apples");

    const Translation two = readTranslation("나는 $사과$를 ^아주 $좋아한다^.");
    // The first "$" pairs with the first "^" after it.
    EXPECT_EQ(two.text, "나는 사과$를 아주 좋아한다.");
    ASSERT_EQ(two.spans.size(), 2u);
    // Start and end count characters of the cleaned text, not bytes, and the end is exclusive:
    // positions 3 to 7 hold the marked part, including the stray "$" and the space before the "^".
    EXPECT_EQ(two.spans[0], (std::pair<std::size_t, std::size_t>{3, 8}));
    const Translation unmatched = readTranslation("$사과^를 $좋아");  // no "^" after the last "$"
    EXPECT_EQ(unmatched.text, "사과를 $좋아");
    EXPECT_EQ(unmatched.spans.size(), 1u);
    EXPECT_EQ(readTranslation("표시 없음").spans.size(), 0u);

    // 100 px a word: a clip that would pass 957 opens a line 70 lower; its gap is dropped.
    std::vector<SentenceToken> many;
    for (int i = 0; i < 8; ++i) {
        if (i) many.push_back({K::Gap, ""});
        many.push_back({K::Word, "w"});
    }
    // Gaps get no entry in the result, so index 7 is the eighth word. Words start at 29, 154, 279
    // and so on; the eighth would start at 904 and end near 1004, past 957, so it returns to 29 on
    // the next line.
    const auto placed = layoutSentence(many, [](const SentenceToken&) { return 100.5; });
    EXPECT_EQ(placed[0].x, 29);
    EXPECT_EQ(placed[1].x, 154);  // 29 + 100.5 -> 129, + 25
    EXPECT_EQ(placed[7].x, 29);
    EXPECT_EQ(placed[7].y, 90);
}

// The number picks one of a situation's variants, counted from 1. An unknown name or a number
// outside the range gives an empty line or face 0 instead of failing.
TEST(GenieTableTest, LinesAreExactAndUnknownSituationsSayNothing) {
    EXPECT_EQ(VocaStudyGenie::lineOf("bonus", 4), "히히히, 보너스 점수 획득! ");
    EXPECT_EQ(VocaStudyGenie::lineOf("perfect", 2), "어쩜……^0^\n이렇게 완벽할 줄이야!");
    EXPECT_EQ(VocaStudyGenie::lineOf("idle", 1), "");
    EXPECT_EQ(VocaStudyGenie::faceOf("great", 4), 2);
    EXPECT_EQ(VocaStudyGenie::faceOf("dance", 1), 0);
    EXPECT_EQ(VocaStudyGenie::faceOf("hope", 7), 0);
    EXPECT_EQ(VocaStudyGenie::lineOf("hope", 0), "");
}

}  // namespace
}  // namespace vocaStudyPac
