#pragma once
// The rules of a beanstalk game as plain numbers: what a cloud's leaving, a bomb and a strike
// take from the genie, how full the bar looks, the stars, how long a pass lasts and where it
// runs, the hints, what a solved cloud scores, the end bonuses and experience, the rolling
// counter's steps, the sky's stages, the battle items and the bat's moves. The game page asks
// these and draws the answers; nothing here knows a clip, a timer or the network.
//
// Fractions are computed on 64-bit reals; a loss is cut toward zero, points round halves up.
// The numbers the valley battle shares (halves up, full energy, the end key) come from its
// rules, so the two games cannot drift apart.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beanStalkPac::rules {

// Cloud kinds; the plan's codes 6 to 8 stand for a monster that comes with a normal cloud.
enum CloudKind : std::int32_t { Normal = 0, Gift = 1, HintHidden = 2, Bomb = 3, Speed = 4, Lightning = 5 };
inline constexpr std::int32_t kBatCode = 6, kWitchCode = 7, kGoblinCode = 8;

// Damage kinds the page is told about: a cloud's kind when it leaves after pass 4, 3 for a
// bomb going off, 6 for a lightning strike.
inline constexpr std::int32_t kBombDamage = 3, kStrikeDamage = 6;

double roundHalfUp(double x);

// Full energy E: the whole part of phy (after item 13's +30) plus 23.
std::uint32_t fullEnergy(double phy);
// The energy a damage kind takes from a game of full energy E; `strikePercent` (30 to 40,
// drawn by the page) only for a strike.
std::int32_t damageLoss(std::int32_t damageKind, std::uint32_t fullEnergy, std::int32_t strikePercent = 0);
// The energy after a loss: never below 0.
std::int32_t energyAfter(std::int32_t energy, std::int32_t loss);
// The bar's frame: 1 full, 100 empty.
std::int32_t energyBarFrame(std::int32_t energy, std::uint32_t total);
// Stars of a clear: 3 at full energy, 2 at half or more (as reals), else 1.
std::uint32_t clearStars(std::int32_t energy, std::uint32_t total);

// Characters of a UTF-8 text, counted as code points.
std::size_t codePoints(std::string_view text);
// A meaning of 15 characters or more goes to the cloud's wide field `txt2`.
bool usesWideMeaning(std::string_view meaning);

// Seconds of each of the four passes, by kind and word length.
std::array<double, 4> passSeconds(std::int32_t kind, std::string_view word);
// The height of a pass (1 to 4), `jitter` drawn from -20 to 20.
double passY(std::int32_t pass, std::int32_t jitter);

// A cloud's x runs from kLeftX to kRightX on every pass.
inline constexpr double kLeftX = -600, kRightX = 1080;

// The flight of one pass from where the cloud stands. `bombTime` 1 to 3 stops pass 3 and 4 to
// 6 stops pass 4 at that many quarters of the path (a bomb's 5 is half-way through pass 4).
struct PassFlight {
    double fromX = 0, toX = 0, seconds = 0;
    bool goesOff = false;  // the cloud's bomb or strike at the end of this flight
};
PassFlight passFlight(std::int32_t pass, bool isLeft, double x, const std::array<double, 4>& seconds,
                      std::int32_t bombTime);

// The hint written at the start of a pass: none, the first character, the whole word;
// nothing while the hint is hidden.
std::string passHint(std::int32_t pass, std::string_view word, bool hidden);

// The points of a solved cloud and the combo after it. A solve in pass 1 raises the combo and
// multiplies by it, at most 10; later passes zero it and take 0.9, 0.7 or 0.5.
struct Solve {
    std::uint32_t points = 0;
    std::uint32_t combo = 0;
};
Solve solvePoints(std::int32_t kind, std::int32_t pass, std::int32_t level, std::uint32_t combo);
// Bonuses of the point items, each in list order: 14, 15, 16 add 10000, 20000, 50000, each 17
// a fifth of the score before any bonus.
std::int64_t itemBonus(std::int64_t score, const std::vector<std::uint32_t>& items);
// The score sent at the end: the score, the item bonuses and, on a clear, 100 a unit.
std::int32_t endScore(std::int32_t score, const std::vector<std::uint32_t>& items, bool cleared, std::int32_t unit);
// Experience: 50 + 2 a solve in a replay, else 2 + the whole part of the level factor.
std::int32_t experience(std::uint32_t solves, bool replay, std::int32_t level);

// The rolling counter has seven places; a reel rolls upward from the old digit to the new one.
inline constexpr std::size_t kScorePlaces = 7;
std::array<std::uint32_t, kScorePlaces> scoreDigits(std::uint32_t score);
std::uint32_t reelSteps(std::uint32_t from, std::uint32_t to);
// Reel i shows unless it and every place before it are 0 (the last always shows).
bool reelShown(const std::array<std::uint32_t, kScorePlaces>& digits, std::size_t place);
// The comma shows once one of the first four places is not 0.
bool commaShown(const std::array<std::uint32_t, kScorePlaces>& digits);
// A pop-up digit's frame: d for 1 to 9, 10 for 0.
std::int32_t popDigitFrame(char digit);

// The sky: a 384 px step per answer, stages 2, 3, 4 from steps 6, 11, 16.
inline constexpr double kSkyStep = 384, kSkyTop = -3840;
std::uint32_t skyStage(std::uint32_t steps);
double skyY(std::uint32_t steps);
// The mountains sink with steps 1 to 6 (taken while the sky is still at stage 1).
bool mountainsMove(std::uint32_t stepBefore);

// Battle items from the game genie's magic and dexterity.
std::uint32_t timeStopCount(double mana);
std::int64_t timeStopMs(double mana);
std::uint32_t dictionaryCount(double dex);
std::uint32_t dictionaryClouds(double dex);

// Where the bat's move on one axis from `at` by `move` ends, held on the field 0 to `limit`:
// near an edge it turns back by the same amount (the far band starts at `farBand`: 880 of
// 1080 across, 860 of 960 down).
double batMove(double at, double move, double farBand, double limit);
// Seconds of a bat's move: speedPick (1 or 2) x round((|x| + |y|) / 60) / 10.
double batSeconds(std::int32_t speedPick, double moveX, double moveY);

// The end request's key: hex SHA-256 of unit, point and stars in decimal, joined.
std::string endKey(std::int32_t unit, std::int32_t point, std::uint32_t stars);
// The start request's items: "11|14|16"; "" when none.
std::string itemsField(const std::vector<std::uint32_t>& items);

}  // namespace beanStalkPac::rules
