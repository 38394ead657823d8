#pragma once
// The rules of a valley battle as plain numbers: what a right word scores, what a monster's hit
// takes, how full a gauge looks, how many stars and how much experience a run earns, how hard a
// word's box is (distractors, keys, seconds) and what the battle items give. The battle page
// asks these and draws the answers; nothing here knows a clip, a timer or the network.
//
// Every computation with a fraction runs on 64-bit reals and rounds halves up (the floor of
// x + 0.5); a value stored in a whole-number field is cut toward zero.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kingOfvalley::rules {

// Halves up: floor(x + 0.5).
double roundHalfUp(double x);

// A genie stat held to what the battle can count with (a hostile or broken reply may carry
// any number): 0 to 10000.
double heldStat(double stat);

// Full energy E of a battle genie: the whole part of (phy + 23), phy after the boosts.
std::uint32_t fullEnergy(double phy);

// What a right word scores.
struct WordScore {
    std::uint32_t secondsLeft = 0;  // at the check; more than 10 count as 10
    std::uint32_t combo = 0;  // right first tries in a row before this word
    bool replay = false;  // a replay run has no level factor
    std::int32_t level = 1;  // 0 to 3, the factor's index
    bool halved = false;  // the missed-word phase, or the word had a wrong try
};
std::uint32_t wordPoints(const WordScore& w);

// The eleven monster kinds in the order of their table.
enum class MonsterKind { Bat, Spider, Cobra, Goldbug, Skeleton, Mummy, Jackal, Shaman, Anubis, Pharaoh, Ra };

struct MonsterInfo {
    MonsterKind kind;
    const char* name;  // "bat" .. "ra": the clip is "$v_" + name + "_m"
    std::int32_t x, y;  // place on the monster layer
    std::int32_t sound;  // n of "$snd_monster_attack" + n
    std::int32_t soundFrame;  // frame of the attack animation that plays it; 0 = at the attack
    std::int32_t base;  // damage = base + round(factor x E)
    double factor;
    std::uint32_t damageKind;  // 0 or 1: the look of the damage number
};
const MonsterInfo& monsterInfo(MonsterKind kind);
std::uint32_t monsterDamage(MonsterKind kind, std::uint32_t fullEnergy);

// The monsters a stage (1 to 10) brings, in list order.
std::vector<MonsterKind> stageMonsters(std::uint32_t stage);
// The map (1 to 4) a stage plays on.
std::uint32_t mapOfStage(std::uint32_t stage);
inline constexpr std::uint32_t kLastStage = 10;

// The frame of the energy gauge (frame n shows n per cent lost; 100 empty, 1 full).
std::uint32_t gaugeFrame(std::uint32_t current, std::uint32_t full);
// The damage number has four digit places.
inline constexpr std::uint32_t kMaxShownDamage = 9999;

// Stars of a clear from the own genie alone: 3 at full energy, 2 above E / 2, else 1.
std::uint32_t clearStars(std::uint32_t current, std::uint32_t full);

// The experience factor m: 2 in a replay, else 2 + the whole part of the level factor.
std::uint32_t experienceFactor(bool replay, std::int32_t level);
// 50 + ((N - W) x 2 - W) x m, never below 0.
std::int32_t runExperience(std::uint32_t words, std::uint32_t missed, std::uint32_t factor);

// The score sent at the end: the score and the bonuses of the point items 14 to 17 in list
// order (17 adds 20 % of the running total).
std::int32_t totalScore(std::int32_t score, const std::vector<std::uint32_t>& items);

// Distractor letters of a word of `letters` characters at a unit and stage.
std::uint32_t distractorCount(std::int32_t unit, std::uint32_t letters, std::uint32_t stage);
// Seconds of a round.
std::uint32_t timeLimit(std::int32_t unit, std::uint32_t letters, std::uint32_t stage);
// The keyboard for letters + distractors: 16 keys below 17, else 24.
std::uint32_t keyCount(std::uint32_t lettersAndDistractors);

// Battle items from the genie's battle stats.
std::uint32_t timeStopCount(double mana);
std::uint32_t dictionaryCount(double dex);
std::int64_t timeStopMs(double mana);
std::uint32_t dictionaryLetters(double dex, std::uint32_t emptySlots);

// A run takes three of the leading genie's favourite snack.
inline constexpr std::uint32_t kValleySnackCost = 3;

// The input row has 18 slots; a word outside 1 to 18 letters a-z / A-Z cannot be played.
inline constexpr std::size_t kSlots = 18;
bool isPlayableWord(std::string_view word);
// The most words a run may bring: the combo mark's art counts to 20.
inline constexpr std::size_t kMaxWords = 20;

// The end request's digest: hex SHA-256 of the decimal texts of unit, total and stars.
std::string endKey(std::int32_t unit, std::int32_t total, std::uint32_t stars);

}  // namespace kingOfvalley::rules
