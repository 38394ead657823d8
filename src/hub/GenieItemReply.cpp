/*
 * Brings a genie up to date after an item was used on it and returns what the page shows for it. A
 * number that fails strictCount changes the display or adds no experience, but does not stop the
 * rest.
 */
#include "GenieItemReply.h"

#include <algorithm>
#include <limits>

#include "HubUi.h"
#include "account/Genie.h"
#include "account/Genie_info.h"
#include "com/tavrin/PexorUtil.h"
#include "platform/Runtime.h"

namespace hub {

namespace {
constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
}  // namespace

std::int64_t applyLevelItemReply(const platform::XmlNode& root, Genie& target, std::uint32_t levelBefore) {
    if (const auto plusExp = strictCount(root.child("PLUSEXP"), 0, kMaxInt))
        target.setExp(static_cast<std::int32_t>(*plusExp));
    else
        platform::trace("genie settings: PLUSEXP '" + root.child("PLUSEXP").text() + "' adds nothing");
    const std::uint32_t reached = target.getLevel(target.exp)[1];
    // The larger of the two levels is passed on, so experience that maps to a lower level does not
    // pull the genie down.
    Genie_info::levelUpGenie(target, std::max(reached, target.level));
    // Counted wide and held at 0: a level below the one before is no gain.
    const auto rsLevel = strictCount(root.child("RSLEVEL"), 0, kMaxInt);
    // With levelBefore 10, an RSLEVEL of 12 shows a gain of 2 and one of 9 shows 0.
    const std::int64_t after = rsLevel ? *rsLevel : static_cast<std::int64_t>(target.level);
    return std::max<std::int64_t>(0, after - static_cast<std::int64_t>(levelBefore));
}

std::string applyLimitItemReply(const platform::XmlNode& root, Genie& target) {
    target.setLimitLevel(10);
    const platform::XmlNode plus = root.child("PLUSLIMITLEVEL");
    return plus.exists() ? "(+" + com::tavrin::PexorUtil::trim(plus.text()) + ")" : std::string();
}

}  // namespace hub
