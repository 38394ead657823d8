// The game's draws (word order, plan, waits) on a seeded and a scripted source, and the typing:
// the answer check, the held "back" and its repeat, the input's limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "beanStalkPac/AnswerInput.h"
#include "beanStalkPac/CloudPlan.h"
#include "platform/Random.h"

using namespace beanStalkPac;

TEST(CloudPlan, WordOrderShowsEachWordOnceInEachHalf) {
    platform::Random seeded(11);
    GameRandom random(seeded);
    for (int game = 0; game < 20; ++game) {
        const auto order = wordOrder(random);
        ASSERT_EQ(order.size(), 20u);
        for (std::size_t half : {0u, 10u}) {
            std::set<std::uint32_t> seen(order.begin() + static_cast<long>(half),
                                         order.begin() + static_cast<long>(half) + 10);
            EXPECT_EQ(seen.size(), 10u);
            EXPECT_EQ(*seen.rbegin(), 9u);
        }
    }
}

TEST(CloudPlan, EachGroupHoldsOneGiftAndItsSpecialsOnce) {
    platform::Random seeded(5);
    GameRandom random(seeded);
    const std::vector<std::multiset<std::int32_t>> groups{
        {0, 0, 1, 2, 6}, {0, 1, 2, 3, 7}, {0, 1, 3, 4, 8}, {0, 1, 4, 5, 7}};
    std::set<std::vector<std::int32_t>> distinct;
    for (int game = 0; game < 50; ++game) {
        const auto plan = cloudPlan(random, 20, false);
        ASSERT_EQ(plan.size(), 20u);
        for (std::size_t g = 0; g < 4; ++g) {
            EXPECT_EQ(std::multiset<std::int32_t>(plan.begin() + static_cast<long>(g * 5),
                                                  plan.begin() + static_cast<long>(g * 5 + 5)),
                      groups[g])
                << "group " << g;
        }
        distinct.insert(plan);
    }
    EXPECT_GT(distinct.size(), 40u);  // the places are drawn, not fixed
    const auto practice = cloudPlan(random, 20, true);
    EXPECT_EQ(std::count(practice.begin(), practice.end(), 1), 4);
    EXPECT_EQ(std::count(practice.begin(), practice.end(), 0), 16);
}

TEST(CloudPlan, ScriptedDrawsPlaceTheCodes) {
    // Each group: shuffle(5) then the specials' shuffle; all draws 0 rotate the list by one.
    platform::ScriptedRandom zero{0.0};
    GameRandom random(zero);
    const auto plan = cloudPlan(random, 20, false);
    // shuffle(5) with every draw 0 gives [1, 2, 3, 4, 0]: the gift at 1, specials at 2, 3, 4.
    EXPECT_EQ(plan, (std::vector<std::int32_t>{0, 1, 6, 2, 0, 0, 1, 3, 7, 2, 0, 1, 4, 8, 3, 0, 1, 5, 7, 4}));
}

TEST(CloudPlan, WaitsBySkyStage) {
    struct Case {
        std::uint32_t stage;
        double r;
        std::int32_t wait;
    };
    const Case cases[] = {{1, 0, 10}, {1, 0.999, 12}, {2, 0, 8}, {3, 0.5, 9}, {3, 0.999, 10}, {4, 0, 7}, {4, 0.999, 9}};
    for (const Case& c : cases) {
        platform::ScriptedRandom r{c.r};
        GameRandom random(r);
        EXPECT_EQ(cloudWait(random, c.stage), c.wait) << c.stage << " " << c.r;
    }
}

TEST(Typing, KeyTable) {
    const auto& slots = keySlots();
    std::set<std::int32_t> letters;
    for (std::size_t i = 0; i < 26; ++i) {
        const KeySlot& k = slots[i];
        ASSERT_EQ(std::string(k.text).size(), 1u);
        EXPECT_EQ(k.frame, k.text[0] - 'a' + 1) << k.text;
        letters.insert(k.frame);
    }
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_STREQ(slots[26].text, "enter");
    EXPECT_STREQ(slots[27].text, "back");
    EXPECT_EQ(slots[27].frame, 28);
}

TEST(Typing, AnswerCheck) {
    const std::vector<LiveWord> clouds{{"Monday", true}, {"o'clock", true}, {"Mr.", true}, {"ice cream", true},
                                       {"cat", false},   {"catch", true},   {"cat", true}, {"cat", true}};
    struct Case {
        const char* input;
        int index;  // -1 none
    };
    const Case cases[] = {
        {"monday", 0}, {"MONDAY", 0},    {"mond", -1},     {"oclock", 1}, {"o'clock", -1} /* no key gives the mark */,
        {"mr", 2},     {"icecream", -1}, {"ice cream", 3},  // no key gives a space: only a dictionary solves it
        {"cat", 6},  // the oldest live one; the dead one is passed
        {"catc", -1},  {"catch", 5},     {"", -1},         {"나", -1},
    };
    for (const Case& c : cases) {
        const auto at = answerIndex(clouds, c.input);
        EXPECT_EQ(at ? static_cast<int>(*at) : -1, c.index) << c.input;
    }
    EXPECT_EQ(delSymbol("o'clock"), "oclock");
    EXPECT_EQ(delSymbol("Mr."), "Mr");
}

TEST(Typing, BackRepeatReleaseAndSlideOff) {
    AnswerInput in;
    for (char ch : std::string("abcdefghij")) in.letter(ch);
    // Held 1000 ms: ten ticks, the first five delete nothing; release deletes one more.
    in.press(true);
    for (int t = 0; t < 10; ++t) in.repeatTick();
    EXPECT_EQ(in.text(), "abcde");
    in.backReleased();
    EXPECT_EQ(in.text(), "abcd");
    EXPECT_FALSE(in.backHeld());
    in.repeatTick();  // a stray tick after the release changes nothing
    EXPECT_EQ(in.text(), "abcd");
    // Slid off: the repeat's deletions stay, no more.
    in.press(true);
    for (int t = 0; t < 7; ++t) in.repeatTick();
    EXPECT_EQ(in.text(), "ab");
    in.slideOff(true);
    in.repeatTick();
    EXPECT_EQ(in.text(), "ab");
    // "back" on empty does nothing.
    AnswerInput empty;
    empty.press(true);
    empty.backReleased();
    EXPECT_EQ(empty.text(), "");
}

TEST(Typing, SolvedWordClearsOnPressOrHop) {
    AnswerInput in;
    for (char ch : std::string("monday")) in.letter(ch);
    in.solved("Monday");
    EXPECT_EQ(in.text(), "Monday");
    EXPECT_TRUE(in.correcting());
    // "back" while solved clears the bubble and deletes nothing more on release... of an empty input.
    in.press(true);
    EXPECT_EQ(in.text(), "");
    in.backReleased();
    EXPECT_EQ(in.text(), "");
    in.letter('a');
    in.solved("a");
    in.hopEnded();
    EXPECT_EQ(in.text(), "");
    in.letter('b');
    in.hopEnded();  // only a solved word is cleared by the hop
    EXPECT_EQ(in.text(), "b");
}

TEST(Typing, InputKeepsFiftyLettersAndOnlyKeys) {
    AnswerInput in;
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(in.letter('a'));
    EXPECT_FALSE(in.letter('b'));  // the 51st is ignored
    EXPECT_EQ(in.text(), std::string(50, 'a'));
    AnswerInput other;
    EXPECT_FALSE(other.letter('A'));
    EXPECT_FALSE(other.letter(' '));
    EXPECT_EQ(other.text(), "");
}
