// The battle's numbers, case by case: points, damages, energy and gauge, stars, experience,
// totals, word-box difficulty, battle items, the end digest and the battle's own draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kingOfvalley/BattleRandom.h"
#include "kingOfvalley/ValleyRules.h"
#include "platform/Digest.h"
#include "platform/Random.h"

using namespace kingOfvalley;
using namespace kingOfvalley::rules;

// Checks the battle's rule functions against worked numbers, with no page, document or transport
// involved. Most tests are tables of inputs and expected results, picked around roundings, limits
// and the places where a rule switches. The last two tests drive BattleRandom from a scripted or
// seeded source, so the shuffle and the key layout come out the same on each run. Some figures
// recur in the lifecycle tests, such as the energy of 43 and the bat's damage of 10.
TEST(ValleyRules, WordPoints) {
    struct Case {
        WordScore w;
        std::uint32_t points;
    };
    // The rows fit (370 x (combo + 1) + 100 x seconds) x level factor, with no level factor where
    // the third field is true. For {10, 9, false, 3, false} that is (3700 + 1000) x 2.6 = 12220.
    // Halving comes last.
    const Case cases[] = {
        {{12, 0, true, 1, false}, 1370},  // more than 10 seconds count as 10
        {{3, 0, true, 1, false}, 670},     {{10, 2, true, 1, false}, 2110},  // the combo adds 370 a word
        {{3, 0, true, 1, true}, 335},  // halved after a wrong try
        {{5, 0, false, 1, false}, 1044},  // level factor 1.2
        {{5, 0, false, 1, true}, 522},     {{1, 0, false, 0, true}, 118},  // 235 / 2 rounds half up
        {{10, 9, false, 3, false}, 12220},  // the largest of a 10-word run: five digits
        {{0, 0, false, 2, false}, 740},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wordPoints(c.w), c.points) << c.w.secondsLeft << " s, combo " << c.w.combo << ", level " << c.w.level;
    }
    // A clean replay of ten words, all with 12 s left: 30350.
    std::uint32_t total = 0;
    // The seconds part is 10 x 1000 and the combo part 370 x (1 + 2 + ... + 10) = 20350, together
    // 30350.
    for (std::uint32_t combo = 0; combo < 10; ++combo) total += wordPoints({12, combo, true, 1, false});
    EXPECT_EQ(total, 30350u);
}

TEST(ValleyRules, MonsterDamagesFromTheTargetsOwnEnergy) {
    using K = MonsterKind;
    // Anubis and Pharaoh fit 0.35 of the energy, rounded, plus 5 and 8: 43 gives 15 + 5 = 20 and
    // 15 + 8 = 23. At 90 the same sums are 31 + 5 = 36 and 31 + 8 = 39, so rounding 31.5 up would
    // show in both.
    const std::vector<std::pair<K, std::uint32_t>> at43{
        {K::Bat, 10},    {K::Spider, 11}, {K::Cobra, 13},  {K::Goldbug, 13}, {K::Skeleton, 16}, {K::Mummy, 16},
        {K::Jackal, 17}, {K::Shaman, 18}, {K::Anubis, 20}, {K::Pharaoh, 23}, {K::Ra, 25}};
    for (auto [kind, d] : at43) EXPECT_EQ(monsterDamage(kind, 43), d) << monsterInfo(kind).name;
    // 90 x 0.35 is a little below 31.5 as a 64-bit real: 31.
    const std::vector<std::pair<K, std::uint32_t>> at90{{K::Spider, 15},  {K::Skeleton, 19}, {K::Anubis, 36},
                                                        {K::Pharaoh, 39}, {K::Ra, 48},       {K::Bat, 10}};
    for (auto [kind, d] : at90) EXPECT_EQ(monsterDamage(kind, 90), d) << monsterInfo(kind).name;
    // The bat's damage does not grow with the target: it is 10 even at 10023, the highest value
    // fullEnergy() gives.
    EXPECT_EQ(monsterDamage(K::Bat, 10023), 10u);
}

TEST(ValleyRules, StagesBringTheirMonstersAndMaps) {
    EXPECT_EQ(stageMonsters(1), std::vector<MonsterKind>{MonsterKind::Bat});
    // A stage can have more than one monster. The comparison is of whole vectors, so their order
    // counts too.
    EXPECT_EQ(stageMonsters(4), (std::vector<MonsterKind>{MonsterKind::Cobra, MonsterKind::Goldbug}));
    EXPECT_EQ(stageMonsters(10), std::vector<MonsterKind>{MonsterKind::Ra});
    // Three stages share a map and stage 10 has the fourth to itself. Stages count from 1, hence
    // maps[stage - 1].
    const std::uint32_t maps[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4};
    for (std::uint32_t stage = 1; stage <= 10; ++stage) EXPECT_EQ(mapOfStage(stage), maps[stage - 1]) << stage;
}

TEST(ValleyRules, EnergyGaugeAndStars) {
    // Full energy is the stat plus 23 with the fraction dropped: 20.7 + 23 = 43.7 gives 43, not
    // 44.
    EXPECT_EQ(fullEnergy(20.7), 43u);
    EXPECT_EQ(fullEnergy(20.7 + 30), 73u);
    EXPECT_EQ(fullEnergy(45.6), 68u);
    // A hostile stat is held to 0..10000 first.
    EXPECT_EQ(fullEnergy(-500), 23u);
    EXPECT_EQ(fullEnergy(1e12), 10023u);

    // The gauge runs backwards: the frame is the percentage already lost, so 1 of 68 left gives
    // 98.5, rounded to 99. Full energy would give 0 and is held at frame 1; frame 100 is reached
    // only when nothing is left.
    EXPECT_EQ(gaugeFrame(68, 68), 1u);
    EXPECT_EQ(gaugeFrame(34, 68), 50u);
    EXPECT_EQ(gaugeFrame(1, 68), 99u);
    EXPECT_EQ(gaugeFrame(0, 68), 100u);

    // Three stars need untouched energy and two need more than half: 22 of 43 is just above 21.5.
    EXPECT_EQ(clearStars(43, 43), 3u);
    EXPECT_EQ(clearStars(22, 43), 2u);
    EXPECT_EQ(clearStars(21, 42), 1u);  // exactly half
    EXPECT_EQ(clearStars(1, 43), 1u);
}

TEST(ValleyRules, Experience) {
    // A true first argument gives 2 whatever the level; otherwise the factor rises with the level
    // and stops at 4.
    EXPECT_EQ(experienceFactor(true, 3), 2u);
    EXPECT_EQ(experienceFactor(false, 0), 2u);
    EXPECT_EQ(experienceFactor(false, 1), 3u);
    EXPECT_EQ(experienceFactor(false, 2), 4u);
    EXPECT_EQ(experienceFactor(false, 3), 4u);
    const std::uint32_t missed[] = {0, 1, 3, 10};
    // The rows are factors 2 to 4, the columns the missed counts. The values fit 50 + 2 x factor
    // for each word right - factor for each word missed: with 3 of 10 missed at factor 2, 50 + 28
    // - 6 = 72.
    const std::int32_t table[3][4] = {{90, 84, 72, 30}, {110, 101, 83, 20}, {130, 118, 94, 10}};
    for (std::uint32_t m = 2; m <= 4; ++m) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(runExperience(10, missed[i], m), table[m - 2][i]) << m << " " << missed[i];
    }
    EXPECT_EQ(runExperience(1, 1, 40), 10);
    // Here 50 - 2 x 40 = -30 is held at 0, while one missed word above still leaves 50 - 40 = 10.
    EXPECT_EQ(runExperience(2, 2, 40), 0);  // never negative
}

TEST(ValleyRules, TotalScoreTakesThePointItemsInListOrder) {
    EXPECT_EQ(totalScore(1000, {}), 1000);
    // Item 17 multiplies by 1.2 and item 14 adds 10000, so order matters: 1000 x 1.2 + 10000 =
    // 11200, but (1000 + 10000) x 1.2 = 13200. Sorting the list would change scores.
    EXPECT_EQ(totalScore(1000, {17, 14}), 11200);
    EXPECT_EQ(totalScore(1000, {14, 17}), 13200);
    EXPECT_EQ(totalScore(30350, {15, 16, 11, 13}), 100350);
    EXPECT_EQ(totalScore(3, {17}), 4);  // 0.6 rounds up
}

TEST(ValleyRules, WordBoxDifficulty) {
    struct Case {
        std::int32_t unit;
        std::uint32_t letters, stage, distractors, seconds;
    };
    const Case cases[] = {
        {95, 3, 10, 6, 8}, {5, 12, 1, 0, 25},  {61, 18, 10, 3, 19}, {1, 16, 1, 0, 28}, {31, 4, 4, 2, 17},
        {60, 7, 7, 2, 15}, {11, 10, 2, 0, 22}, {200, 13, 9, 2, 13}, {30, 6, 3, 0, 18}, {45, 1, 5, 3, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(distractorCount(c.unit, c.letters, c.stage), c.distractors)
            << c.unit << "/" << c.letters << "/" << c.stage;
        EXPECT_EQ(timeLimit(c.unit, c.letters, c.stage), c.seconds) << c.unit << "/" << c.letters << "/" << c.stage;
    }
    // The board has two sizes. The argument counts the word's letters and the distractors
    // together, so an 18-letter word with 3 distractors needs the 24 keys.
    EXPECT_EQ(keyCount(16), 16u);
    EXPECT_EQ(keyCount(17), 24u);
}

TEST(ValleyRules, BattleItems) {
    EXPECT_EQ(timeStopCount(25.7), 0u);
    EXPECT_EQ(dictionaryCount(20.7), 0u);
    // Adding 30 to a stat of 25.7, which gives no time stop, is enough for two of them.
    EXPECT_EQ(timeStopCount(55.7), 2u);
    // The length is 3000 ms plus 100 ms for each point of the rounded stat: 55.7 counts as 56,
    // giving 8600. The stat is held to 10000, as the last check shows.
    EXPECT_EQ(timeStopMs(55.7), 8600);
    EXPECT_EQ(dictionaryCount(50.7), 1u);
    EXPECT_EQ(dictionaryLetters(50.7, 18), 3u);
    // The dictionary never gives more letters than the word has, so the 3 letters of this stat
    // become 2.
    EXPECT_EQ(dictionaryLetters(50.7, 2), 2u);
    EXPECT_EQ(timeStopCount(135), 4u);
    EXPECT_EQ(timeStopMs(1e9), 3000 + 100 * 10000);
}

TEST(ValleyRules, PlayableWordsAndTheEndKey) {
    EXPECT_TRUE(isPlayableWord("apple"));
    EXPECT_TRUE(isPlayableWord("Monday"));
    EXPECT_TRUE(isPlayableWord(std::string(18, 'a')));
    // Only plain letters count, in either case, and from 1 to 18 of them. The accented letter
    // fails because its UTF-8 bytes are not plain letters.
    for (const char* bad : {"", "ice cream", "don't", "e-mail", "caf\xc3\xa9", "aaaaaaaaaaaaaaaaaaa"}) {
        EXPECT_FALSE(isPlayableWord(bad)) << bad;
    }
    // The key hashes the three numbers written one after another in decimal with no separator, so
    // their order and format are part of the result.
    EXPECT_EQ(endKey(7, 0, 0), platform::sha256Hex("700"));
    EXPECT_EQ(endKey(5, 30350, 3), platform::sha256Hex("5303503"));
}

TEST(BattleRandom, ShuffleDrawsOneNumberPerItem) {
    // Each value picks floor(r x (j + 1)); the last swap, of item 0, still draws.
    platform::ScriptedRandom source{0.0, 0.0, 0.0, 0.99};
    BattleRandom random(source);
    // From 0, 1, 2 the first draw swaps the last item with item 0, giving 2, 1, 0; the second
    // swaps the middle with item 0, giving 1, 2, 0.
    EXPECT_EQ(random.shuffle(3), (std::vector<std::uint32_t>{1, 2, 0}));
    // A range of one value still uses up a draw. If it did not, the next call would get 0.99 and
    // return 9 instead of 5.
    EXPECT_EQ(random.randRange(0, 0), 0);  // the 4th value
    EXPECT_EQ(random.randRange(5, 9), 5);  // the list starts again
    platform::ScriptedRandom high{0.999};
    BattleRandom top(high);
    EXPECT_EQ(top.randRange(0, 25), 25);
    // Near 1 each draw picks the item itself, floor(0.999 x 4) = 3 and so on down, so the order
    // stays as it was.
    EXPECT_EQ(top.shuffle(4), (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

TEST(BattleRandom, KeysHoldTheWordAndDistinctDistractors) {
    platform::Random seeded(7);
    BattleRandom random(seeded);
    for (int round = 0; round < 50; ++round) {
        // Both words have 6 letters, so 6 distractors make 12 and fit the 16 keys. They cover
        // repeated letters and a capital, which goes on its key in lower case.
        const std::string word = round % 2 ? "Letter" : "banana";
        const auto layout = layoutKeys(word, 6, random);
        EXPECT_EQ(layout.keyCount, 16u);
        std::string used;
        // Keys count from 1, and a zero letter marks a blank key.
        for (std::uint32_t k = 1; k <= layout.keyCount; ++k) {
            if (layout.keyLetter[k]) used += layout.keyLetter[k];
        }
        ASSERT_EQ(used.size(), word.size() + 6);
        std::string rest = used;
        for (char ch : word) {
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const auto at = rest.find(lower);
            ASSERT_NE(at, std::string::npos) << used;
            // Erasing one match at a time proves that each repeat has its own key: banana needs
            // three keys with an a, since a used key cannot be pressed again.
            rest.erase(at, 1);
        }
        // What remains is the 6 distractors. A double, or a letter of the word, would give the
        // child a second key that looks right.
        for (char ch : rest) {
            EXPECT_EQ(std::count(rest.begin(), rest.end(), ch), 1) << used;
            EXPECT_EQ(word.find(ch), std::string::npos) << used;
        }
    }
    // 17 letters and distractors take the 24-key board.
    EXPECT_EQ(layoutKeys("abcdefghijklmn", 3, random).keyCount, 24u);
}
