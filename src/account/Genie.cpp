/*
 * Holds one genie's experience arithmetic and makes its clip. levelEndExp() is the curve behind
 * both level queries: getLevelExp() measures progress within the stored level, while getLevel()
 * works out a level from an experience total and changes nothing. setExp() touches only exp, so
 * getLevelExp() has to run again before the progress fields reflect it.
 */
#include "Genie.h"

#include <algorithm>
#include <limits>
#include <string>

#include "AccountTrace.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"

namespace {

std::uint32_t saturate32(std::int64_t v) {
    if (v <= 0) return 0;
    if (v >= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

}  // namespace

Genie::Genie(std::uint32_t seq_, std::uint32_t charID_, std::uint32_t boss_, std::uint32_t basicFace_,
             std::uint32_t level_, std::uint32_t exp_, double phy_, double mana_, double dex_,
             std::uint32_t limitLevel_)
    : seq(seq_), charID(charID_), boss(boss_), basicFace(basicFace_), level(level_), exp(exp_), phy(phy_), mana(mana_),
      dex(dex_), limitLevel(limitLevel_) {}

Genie::~Genie() = default;

std::int64_t Genie::levelEndExp(std::uint32_t n) {
    // (2e6)^3 = 8e18 still fits; beyond that the curve is past every reachable experience.
    if (n > 2'000'000) return std::numeric_limits<std::int64_t>::max();
    const std::int64_t m = n;
    // Level 1 ends at 94 + 1*2*3 = 100 and level 2 at 188 + 2*3*4 = 212; n = 0 gives 0, the start
    // of level 1.
    return 94 * m + m * (m + 1) * (m + 2);
}

std::uint32_t Genie::percentOf(std::int64_t value, std::int64_t low, std::int64_t high) {
    // Also keeps the division below from meeting a zero or negative span.
    if (value - low <= 0 || high <= low) return 0;
    const double p = static_cast<double>(value - low) / static_cast<double>(high - low) * 100.0;
    if (p >= 100.0) return 100;
    return static_cast<std::uint32_t>(p);  // truncates toward zero
}

std::shared_ptr<platform::MovieClip> Genie::getGenieMc(const std::shared_ptr<platform::MovieClip>&) const {
    if (!validCharID(charID)) {
        accountTrace("Genie: no art for character " + std::to_string(charID));
        return nullptr;
    }
    auto clip = platform::Runtime::current().assets().makeClip("Genie_" + std::to_string(charID));
    // A face outside the range still shows a picture: 0 becomes frame 1 and 9 becomes frame 5.
    clip->gotoAndStop(static_cast<int>(std::clamp(basicFace, MIN_FACE, MAX_FACE)));
    return clip;
}

void Genie::drawGenie() { genie_mc = getGenieMc(); }

void Genie::setExp(std::int32_t plus) {
    if (plus <= 0) return;
    exp = saturate32(static_cast<std::int64_t>(exp) + plus);
}

void Genie::getLevelExp() {
    if (level >= limitLevel) return;
    // Level 0 is read as level 1; otherwise l - 1 would wrap to the largest unsigned value.
    const std::uint32_t l = std::max<std::uint32_t>(level, 1);
    const std::int64_t low = levelEndExp(l - 1);
    const std::int64_t high = levelEndExp(l);
    curLevelDefaultExp = saturate32(low);
    nextLevelUpExp = saturate32(high);
    curPerExp = percentOf(exp, low, high);
}

std::array<std::uint32_t, 4> Genie::getLevel(std::uint32_t x) const {
    if (limitLevel == 0) return {0, 0, 0, 0};
    // The walk ends by the limit or by the curve passing x; as x is 32-bit, the curve passes
    // it before level 1626 whatever the limit.
    std::uint32_t l = 1;
    std::int64_t low = 0;
    std::int64_t high = levelEndExp(1);
    // An experience equal to a level's end belongs to the next level. With x = 150 and limit 30,
    // one step gives low 100, level 2, high 212 and 44 percent. At the limit the walk stops, so
    // the percentage can stay at 100.
    while (x >= high && l < limitLevel) {
        ++l;
        low = high;
        high = levelEndExp(l);
    }
    return {saturate32(low), l, saturate32(high), percentOf(x, low, high)};
}

std::int32_t Genie::setLimitLevel(std::int32_t plus) {
    // The 64-bit sum keeps a negative plus from wrapping: limit 30 with -40 gives -10, which is
    // clamped to 1.
    const std::int64_t sum = static_cast<std::int64_t>(limitLevel) + plus;
    limitLevel = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 1, MAX_LIMIT_LEVEL));
    return static_cast<std::int32_t>(limitLevel);
}
