/*
 * Holds the game's arithmetic as functions that keep no state: each result follows from the
 * arguments and fixed tables. They cover energy and stars, the course and hints of a cloud's
 * passes, points and the end score, the digits of the score reels, the sky, the items' strength
 * and a bat's moves. Several results are clamped before they are narrowed to a smaller type, so
 * extreme input gives a limit instead of an overflow. Rules shared with the valley game are passed
 * on to its own functions.
 */
#include "beanStalkPac/BeanRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kingOfvalley/ValleyRules.h"
#include "platform/Utf8.h"
#include "shell/Tamsel.h"

namespace beanStalkPac::rules {

namespace valley = kingOfvalley::rules;

namespace {

// A level outside 0 to 3 takes the nearest end of the table, so the index stays in range.
double levelFactor(std::int32_t level) {
    return ::Tamsel::levelAddScore_ar[static_cast<std::size_t>(std::clamp(level, 0, 3))];
}

// A loss as a real, cut toward zero; nothing a stored field could not hold.
std::int32_t cut(double loss) { return static_cast<std::int32_t>(std::clamp(loss, 0.0, 2147483647.0)); }

}  // namespace

double roundHalfUp(double x) { return valley::roundHalfUp(x); }

std::uint32_t fullEnergy(double phy) { return valley::fullEnergy(phy); }

// With a full energy of 100, Speed costs 26, a bomb 43, a strike of 50 percent 50, and any other
// kind 16. The share is taken from the full energy, not from what is left.
std::int32_t damageLoss(std::int32_t damageKind, std::uint32_t fullEnergy, std::int32_t strikePercent) {
    const double e = fullEnergy;
    switch (damageKind) {
        case Speed: return cut(11 + 0.15 * e);
        case kBombDamage: return cut(23 + 0.2 * e);
        case kStrikeDamage: return cut(e * (strikePercent / 100.0));
        default: return cut(11 + 0.05 * e);
    }
}

std::int32_t energyAfter(std::int32_t energy, std::int32_t loss) {
    // The subtraction runs in 64 bits so that it cannot overflow before the floor of 0 is applied.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{energy} - loss));
}

// The bar's frames run backwards: full energy is frame 1 and none is frame 100. 50 of 200 is a
// share of 25, hence frame 75. A total of 0 returns early to avoid the division.
std::int32_t energyBarFrame(std::int32_t energy, std::uint32_t total) {
    if (total == 0) return 100;
    const double share = static_cast<double>(energy) / total * 100;
    return std::clamp(100 - static_cast<std::int32_t>(share), 1, 100);
}

// Three stars need the energy untouched; exactly half still earns two, so 100 of 200 gives 2 and
// 99 gives 1.
std::uint32_t clearStars(std::int32_t energy, std::uint32_t total) {
    if (energy >= 0 && static_cast<std::uint32_t>(energy) == total) return 3;
    if (static_cast<double>(energy) >= static_cast<double>(total) / 2) return 2;
    return 1;
}

std::size_t codePoints(std::string_view text) { return platform::utf8::count(text); }

bool usesWideMeaning(std::string_view meaning) { return codePoints(meaning) >= 15; }

std::array<double, 4> passSeconds(std::int32_t kind, std::string_view word) {
    std::array<double, 4> s = kind == Speed ? std::array<double, 4>{3, 3, 3, 3} : std::array<double, 4>{8, 6, 5, 5};
    const std::size_t n = codePoints(word);
    // Length shifts all four passes alike. A five-letter word on a cloud other than Speed gets 7,
    // 5, 4 and 4 seconds; a three-letter Speed word gets 1 second a pass, the shortest possible.
    const double term = n < 4 ? -2 : n <= 6 ? -1 : n <= 9 ? 0 : n <= 12 ? 1 : n <= 15 ? 2 : 3;
    for (double& v : s) v += term;
    return s;
}

double passY(std::int32_t pass, std::int32_t jitter) { return 74 + 166.0 * pass + jitter; }

PassFlight passFlight(std::int32_t pass, bool isLeft, double x, const std::array<double, 4>& seconds,
                      std::int32_t bombTime) {
    constexpr double path = kRightX - kLeftX;
    const std::int32_t p = std::clamp(pass, 1, 4);
    // Passes 1 and 3 run in the first direction, 2 and 4 back.
    const bool rightwards = (p % 2 == 1) == isLeft;
    const double entry = rightwards ? kLeftX : kRightX;
    const double exit = rightwards ? kRightX : kLeftX;
    const double time = seconds[static_cast<std::size_t>(p - 1)];
    PassFlight f;
    // A bombTime of 1 to 3 counts quarters of pass 3, and 4 to 6 counts quarters of pass 4. With
    // 5, pass 3 is flown as usual and pass 4 ends halfway across, in half its time. 0 means the
    // bomb does not go off in this pass.
    const std::int32_t quarters = p == 3 && bombTime >= 1 && bombTime <= 3 ? bombTime
        : p == 4 && bombTime >= 4 && bombTime <= 6                         ? bombTime - 3
                                                                           : 0;
    if (quarters > 0) {
        f.fromX = entry;
        f.toX = entry + (rightwards ? 1 : -1) * path * quarters / 4;
        f.seconds = time * quarters / 4;
        f.goesOff = true;
        return f;
    }
    if (p <= 2) {
        f.fromX = entry;
        f.toX = exit;
        f.seconds = time;
        return f;
    }
    // Passes 3 and 4 without a bomb start from the given x instead of the edge. The time shrinks
    // with the distance left, so the speed stays that of a full crossing.
    f.fromX = std::clamp(x, kLeftX, kRightX);
    f.toX = exit;
    f.seconds = time * std::abs(exit - f.fromX) / path;
    return f;
}

// Pass 2 gives away the first character, cut by the UTF-8 helper and not by bytes; from pass 3 on
// the whole word shows.
std::string passHint(std::int32_t pass, std::string_view word, bool hidden) {
    if (hidden || pass <= 1 || word.empty()) return {};
    if (pass >= 3) return std::string(word);
    return std::string(platform::utf8::truncate(word, 1));
}

Solve solvePoints(std::int32_t kind, std::int32_t pass, std::int32_t level, std::uint32_t combo) {
    const double f = levelFactor(level);
    const double base = f * (kind == Normal ? 1000 : kind == Gift ? 2400 : 1600);
    Solve s;
    double points = 0;
    switch (pass) {
        case 1:
            // Only a first-pass answer extends the combo; for later passes s.combo keeps the
            // default of Solve. The multiplier stops at 10 while the combo counts on. With a level
            // factor of 1, a Normal cloud solved at combo 2 makes it 3 and pays 3000.
            s.combo = combo + 1;
            points = base * std::min<std::uint32_t>(s.combo, 10);
            break;
        case 2: points = base * 0.9; break;
        case 3: points = base * 0.7; break;
        default: points = base * 0.5; break;
    }
    s.points = static_cast<std::uint32_t>(roundHalfUp(points));
    return s;
}

// Each entry counts, so an id listed twice pays twice. The 20 percent of id 17 is taken from the
// bare score, without the other bonuses: 5000 gives 1000 in any order of items.
std::int64_t itemBonus(std::int64_t score, const std::vector<std::uint32_t>& items) {
    std::int64_t bonus = 0;
    for (std::uint32_t id : items) {
        if (id == 14) bonus += 10000;
        if (id == 15) bonus += 20000;
        if (id == 16) bonus += 50000;
        if (id == 17) bonus += static_cast<std::int64_t>(roundHalfUp(0.2 * static_cast<double>(score)));
    }
    return bonus;
}

std::int32_t endScore(std::int32_t score, const std::vector<std::uint32_t>& items, bool cleared, std::int32_t unit) {
    std::int64_t total = std::int64_t{score} + itemBonus(score, items);
    // Added after the item bonus, so the percentage never includes it; clearing unit 12 adds 1200.
    if (cleared) total += std::int64_t{unit} * 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, 2147483647));
}

std::int32_t experience(std::uint32_t solves, bool replay, std::int32_t level) {
    // The level factor loses its fraction before it is added, and a replay ignores the level: 10
    // solves on a replay give 70.
    const std::int64_t m = replay ? 2 : 2 + static_cast<std::int64_t>(levelFactor(level));
    return static_cast<std::int32_t>(std::min<std::int64_t>(50 + std::int64_t{solves} * m, 2147483647));
}

std::array<std::uint32_t, kScorePlaces> scoreDigits(std::uint32_t score) {
    std::array<std::uint32_t, kScorePlaces> d{};
    // More than the places hold shows the most they hold.
    std::uint32_t v = std::min<std::uint32_t>(score, 9999999);
    // Fills from the last place backwards, so a short score has leading zeros: 305 ends in 3, 0,
    // 5.
    for (std::size_t i = kScorePlaces; i-- > 0;) {
        d[i] = v % 10;
        v /= 10;
    }
    return d;
}

// A reel only turns forwards, so going from 8 to 3 passes 9 and 0 and takes 5 steps.
std::uint32_t reelSteps(std::uint32_t from, std::uint32_t to) { return to >= from ? to - from : to + 10 - from; }

// Hides leading zeros: a place shows once it or one before it is not 0. The last place is always
// shown, so a score of 0 still reads 0.
bool reelShown(const std::array<std::uint32_t, kScorePlaces>& digits, std::size_t place) {
    if (place + 1 >= kScorePlaces) return true;
    for (std::size_t i = 0; i <= place; ++i) {
        if (digits[i] != 0) return true;
    }
    return false;
}

bool commaShown(const std::array<std::uint32_t, kScorePlaces>& digits) {
    return std::any_of(digits.begin(), digits.begin() + 4, [](std::uint32_t d) { return d != 0; });
}

std::int32_t popDigitFrame(char digit) { return digit == '0' ? 10 : digit - '0'; }

std::uint32_t skyStage(std::uint32_t steps) { return steps >= 16 ? 4 : steps >= 11 ? 3 : steps >= 6 ? 2 : 1; }

double skyY(std::uint32_t steps) { return steps * kSkyStep + kSkyTop; }

bool mountainsMove(std::uint32_t stepBefore) { return skyStage(stepBefore) == 1; }

// One for each full 20 points of the held stat, up to 5: 47 gives 2.
std::uint32_t timeStopCount(double mana) {
    return std::min<std::uint32_t>(5, static_cast<std::uint32_t>(std::floor(valley::heldStat(mana) / 20)));
}

// The fraction is cut before the change to milliseconds, so a stop lasts whole seconds: a held
// stat of 47 gives 12.4, hence 12000 ms.
std::int64_t timeStopMs(double mana) { return 1000 * static_cast<std::int64_t>(3 + valley::heldStat(mana) / 5); }

std::uint32_t dictionaryCount(double dex) {
    return std::min<std::uint32_t>(5, static_cast<std::uint32_t>(std::floor(valley::heldStat(dex) / 20)));
}

// Not capped here. The first dictionary needs a held stat of 20, which already gives one cloud, so
// an item in stock has at least one to solve.
std::uint32_t dictionaryClouds(double dex) {
    return static_cast<std::uint32_t>(std::floor(valley::heldStat(dex) / 15));
}

// Near either edge a move towards it is turned round: at 30, a move of -40 leads to 70. Further
// in, a move that would overshoot stops on the edge: at 60, -80 leads to 0.
double batMove(double at, double move, double farBand, double limit) {
    if (at < 50 && move < 0) return at - move;
    if (at + move < 0) return 0;
    if (at > farBand && move > 0) return at - move;
    if (at + move > limit) return limit;
    return at + move;
}

// Time grows with the sum of both distances in rounded steps of 60: 150 and 90 make 4, and a pick
// of 5 gives 2 seconds. A sum below 30 gives 0.
double batSeconds(std::int32_t speedPick, double moveX, double moveY) {
    return speedPick * roundHalfUp((std::abs(moveX) + std::abs(moveY)) / 60) / 10;
}

std::string endKey(std::int32_t unit, std::int32_t point, std::uint32_t stars) {
    return valley::endKey(unit, point, stars);
}

std::string itemsField(const std::vector<std::uint32_t>& items) {
    std::string s;
    // The separator goes before each id but the first: 14 and 17 become "14|17", and no items give
    // an empty string.
    for (std::uint32_t id : items) s += (s.empty() ? "" : "|") + std::to_string(id);
    return s;
}

}  // namespace beanStalkPac::rules
