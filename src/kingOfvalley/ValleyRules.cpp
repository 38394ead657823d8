/*
 * Computes the valley battle's numbers as functions of their arguments and constant tables, with
 * no state kept between calls. Inputs that may be out of range are mostly clamped first, so table
 * lookups and conversions to whole numbers stay in range. Stats pass through heldStat before they
 * become energy, item counts or durations.
 */
#include "kingOfvalley/ValleyRules.h"

#include <algorithm>
#include <cmath>

#include "platform/Digest.h"

namespace kingOfvalley::rules {

namespace {

constexpr std::array<double, 4> kLevelFactor{0.5, 1.2, 2, 2.6};

// Levels outside 0 to 3 take the nearest end of the table, so the index stays valid.
double levelFactor(std::int32_t level) { return kLevelFactor[static_cast<std::size_t>(std::clamp(level, 0, 3))]; }

// Indexed by the enum value in monsterInfo, so the rows must keep the order of MonsterKind.
constexpr std::array<MonsterInfo, 11> kMonsters{{
    {MonsterKind::Bat, "bat", 203, 852, 1, 30, 10, 0.0, 0},
    {MonsterKind::Spider, "spider", 880, 230, 2, 0, 8, 0.08, 0},
    {MonsterKind::Cobra, "cobra", 682, 1020, 3, 8, 10, 0.08, 0},
    {MonsterKind::Goldbug, "goldbug", 106, 936, 4, 5, 0, 0.3, 1},
    {MonsterKind::Skeleton, "skeleton", 804, 919, 3, 0, 14, 0.05, 0},
    {MonsterKind::Mummy, "mummy", 278, 990, 1, 0, 6, 0.23, 1},
    {MonsterKind::Jackal, "jackal", 583, 800, 5, 0, 4, 0.3, 1},
    {MonsterKind::Shaman, "shaman", 589, 767, 5, 0, 2, 0.37, 1},
    {MonsterKind::Anubis, "anubis", 55, 640, 6, 0, 5, 0.35, 1},
    {MonsterKind::Pharaoh, "pharaoh", 608, 741, 6, 0, 8, 0.35, 1},
    {MonsterKind::Ra, "ra", 124, 501, 7, 0, 3, 0.5, 1},
}};

}  // namespace

double roundHalfUp(double x) { return std::floor(x + 0.5); }

double heldStat(double stat) {
    // The negated test catches NaN, for which stat >= 0 is false; a plain stat < 0 would let it
    // through to the integer casts.
    if (!(stat >= 0)) return 0;  // also a NaN
    return std::min(stat, 10000.0);
}

std::uint32_t fullEnergy(double phy) { return static_cast<std::uint32_t>(heldStat(phy) + 23); }

std::uint32_t wordPoints(const WordScore& w) {
    const double t = std::min<std::uint32_t>(w.secondsLeft, 10);
    // The combo multiplies the base 370 but not the time part. Level 1 with 5 seconds left and
    // combo 2 gives 444 + 600 + 888 = 1932, or 966 when halved.
    const double c = w.combo;
    double s = 0;
    if (w.replay) {
        s = 370 + 100 * t + 370 * c;
    } else {
        const double f = levelFactor(w.level);
        s = 370 * f + 100 * t * f + 370 * f * c;
    }
    if (w.halved) s = roundHalfUp(s / 2);
    return static_cast<std::uint32_t>(s);
}

const MonsterInfo& monsterInfo(MonsterKind kind) { return kMonsters[static_cast<std::size_t>(kind)]; }

std::uint32_t monsterDamage(MonsterKind kind, std::uint32_t fullEnergy) {
    const MonsterInfo& m = monsterInfo(kind);
    // Only the product is rounded, then the whole base is added. A spider against full energy 123
    // gives 9.84, rounded to 10, plus 8 = 18; a bat has factor 0 and takes 10 at any energy.
    const double product = static_cast<double>(fullEnergy) * m.factor;
    return static_cast<std::uint32_t>(m.base + static_cast<std::int64_t>(roundHalfUp(product)));
}

std::vector<MonsterKind> stageMonsters(std::uint32_t stage) {
    using K = MonsterKind;
    // Stage 0 plays as stage 1 and stages above 10 as stage 10, which is the default case.
    switch (std::clamp<std::uint32_t>(stage, 1, kLastStage)) {
        case 1: return {K::Bat};
        case 2: return {K::Bat, K::Spider};
        case 3: return {K::Skeleton};
        case 4: return {K::Cobra, K::Goldbug};
        case 5: return {K::Skeleton, K::Mummy};
        case 6: return {K::Shaman};
        case 7: return {K::Jackal, K::Mummy};
        case 8: return {K::Jackal, K::Anubis};
        case 9: return {K::Pharaoh};
        default: return {K::Ra};
    }
}

std::uint32_t mapOfStage(std::uint32_t stage) {
    if (stage >= 10) return 4;
    if (stage >= 7) return 3;
    if (stage >= 4) return 2;
    return 1;
}

std::uint32_t gaugeFrame(std::uint32_t current, std::uint32_t full) {
    if (current < 1 || full == 0) return 100;
    // The multiplication by 100.0 comes first and makes the division real. With 50 of 123 left,
    // 40.65 rounds to 41 and the frame is 59; full energy would give 0, so the result is raised to
    // frame 1.
    const double lost = roundHalfUp(100.0 * current / full);
    return static_cast<std::uint32_t>(std::max(1.0, 100 - lost));
}

std::uint32_t clearStars(std::uint32_t current, std::uint32_t full) {
    if (current == full) return 3;
    // Halving as a real keeps odd totals exact: of 123, 62 earns two stars and 61 only one.
    if (static_cast<double>(current) > static_cast<double>(full) / 2) return 2;
    return 1;
}

std::uint32_t experienceFactor(bool replay, std::int32_t level) {
    if (replay) return 2;
    // Levels 0 to 3 give 2, 3, 4 and 4, since the factors 2 and 2.6 are both cut to 2.
    return 2 + static_cast<std::uint32_t>(levelFactor(level));
}

std::int32_t runExperience(std::uint32_t words, std::uint32_t missed, std::uint32_t factor) {
    // Signed 64-bit values let the sum go negative before the floor at 0. Ten words with two
    // missed at factor 3 give 50 + (16 - 2) x 3 = 92; twenty words all missed at factor 4 give
    // -30, so 0.
    const std::int64_t n = words, w = std::min(missed, words);
    const std::int64_t exp = 50 + ((n - w) * 2 - w) * static_cast<std::int64_t>(factor);
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, exp));
}

std::int32_t totalScore(std::int32_t score, const std::vector<std::uint32_t>& items) {
    // The order of items matters because 17 works on the total so far: from 10000, 14 then 17
    // gives 24000, but 17 then 14 gives 22000. The real total is capped before the cast so it
    // cannot overflow.
    double total = score;
    for (std::uint32_t id : items) {
        if (id == 14) total += 10000;
        if (id == 15) total += 20000;
        if (id == 16) total += 50000;
        if (id == 17) total += roundHalfUp(total * 0.2);
    }
    return static_cast<std::int32_t>(std::min(total, 2147483647.0));
}

std::uint32_t distractorCount(std::int32_t unit, std::uint32_t letters, std::uint32_t stage) {
    // Later units and stages add letters, long words remove them. Unit 45, 5 letters, stage 8
    // gives 1 + 0 + 2 = 3; a sum below 0 counts as none.
    const int a = unit <= 30 ? 0 : unit <= 60 ? 1 : 2;
    const int b = letters <= 3 ? 1 : letters <= 6 ? 0 : letters <= 12 ? -1 : -2;
    const int c = stage <= 3 ? 0 : stage <= 6 ? 1 : stage <= 9 ? 2 : 3;
    return static_cast<std::uint32_t>(std::max(0, a + b + c));
}

std::uint32_t timeLimit(std::int32_t unit, std::uint32_t letters, std::uint32_t stage) {
    // The base drops one second per ten units, from 25 to 16. Unit 35 with 5 letters at stage 5
    // gives 22 - 4 - 2 = 16 seconds.
    const int base = unit <= 10 ? 25 : unit >= 91 ? 16 : 25 - (unit - 1) / 10;
    const int length = letters <= 3 ? -5
        : letters <= 6              ? -4
        : letters <= 9              ? -3
        : letters <= 11             ? -1
        : letters <= 13             ? 0
        : letters <= 15             ? 1
                                    : 3;
    const int st = stage <= 1 ? 0 : stage <= 4 ? -1 : stage <= 7 ? -2 : -3;
    return static_cast<std::uint32_t>(std::max(1, base + length + st));
}

std::uint32_t keyCount(std::uint32_t lettersAndDistractors) { return lettersAndDistractors < 17 ? 16 : 24; }

std::uint32_t timeStopCount(double mana) {
    // One use per full 27 points, so 108 already reaches the limit of 4.
    return std::min<std::uint32_t>(4, static_cast<std::uint32_t>(std::floor(heldStat(mana) / 27)));
}

std::uint32_t dictionaryCount(double dex) {
    return std::min<std::uint32_t>(4, static_cast<std::uint32_t>(std::floor(heldStat(dex) / 27)));
}

// Three seconds plus a tenth per point: mana 40 gives 7000 ms.
std::int64_t timeStopMs(double mana) { return 3000 + 100 * static_cast<std::int64_t>(roundHalfUp(heldStat(mana))); }

std::uint32_t dictionaryLetters(double dex, std::uint32_t emptySlots) {
    // One letter per full 15 points, never more than there are slots to fill: dex 50 gives 3.
    return std::min(emptySlots, static_cast<std::uint32_t>(std::floor(heldStat(dex) / 15)));
}

bool isPlayableWord(std::string_view word) {
    if (word.empty() || word.size() > kSlots) return false;
    return std::all_of(word.begin(), word.end(),
                       [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); });
}

std::string endKey(std::int32_t unit, std::int32_t total, std::uint32_t stars) {
    // The texts are joined without a separator, so unit 3, total 1500 and 2 stars are digested as
    // "315002".
    return platform::sha256Hex(std::to_string(unit) + std::to_string(total) + std::to_string(stars));
}

}  // namespace kingOfvalley::rules
