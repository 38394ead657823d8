/*
 * Changes the shared run state within its limits: score and hearts stop at their bounds, and the
 * level selects a score factor.
 */
#include "RunState.h"

#include <algorithm>
#include <limits>

#include "shell/Tamsel.h"

namespace vocaStudyPac {

void RunState::reset(std::int32_t lv, std::int32_t un) {
    *this = RunState{};
    level = lv;
    unit = un;
}

void RunState::setScore(std::int64_t delta) {
    // Summed in 64 bits because a 32-bit sum could overflow before the clamp; 300 with a delta of
    // -500 ends at 0.
    const std::int64_t next = static_cast<std::int64_t>(score) + delta;
    score = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, std::numeric_limits<std::int32_t>::max()));
}

bool RunState::loseHeart() {
    if (heart == 0) return false;
    --heart;
    return true;
}

std::uint32_t RunState::starsForHearts(std::uint32_t hearts) {
    if (hearts == 0) return 0;
    if (hearts <= 2) return 1;
    if (hearts == 3) return 2;
    return 3;
}

double RunState::factor() const {
    const auto& f = Tamsel::levelAddScore_ar;
    // A level outside the table takes entry 1; entry 0 is never read here.
    return level >= 1 && level < static_cast<std::int32_t>(f.size()) ? f[static_cast<std::size_t>(level)] : f[1];
}

}  // namespace vocaStudyPac
