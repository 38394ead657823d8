/*
 * Turns engine output into fractions and whole numbers; nextInt draws through the virtual next(),
 * so a scripted list steers it too.
 */
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

double Random::next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

std::int64_t Random::nextInt(std::int64_t min, std::int64_t max) {
    if (max <= min) return min;
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    const auto offset = static_cast<std::int64_t>(std::floor(next() * span));
    // A scripted 1.0 over 1 to 6 gives offset 6, and the resulting 7 is capped to 6.
    return std::min(min + offset, max);
}

std::uint64_t Random::entropySeed() {
    std::random_device rd;
    return (std::uint64_t{rd()} << 32) ^ rd();
}

double ScriptedRandom::next() {
    if (values_.empty()) return 0.0;
    const double v = values_[index_];
    index_ = (index_ + 1) % values_.size();
    return v;
}

}  // namespace platform
