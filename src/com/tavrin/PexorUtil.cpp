/*
 * Formats, trims and randomises without keeping state of its own. The random helpers need a
 * current runtime and advance its shared sequence, so an added or removed draw changes later
 * results under the same seed.
 */
#include "com/tavrin/PexorUtil.h"

#include <cmath>
#include <utility>

#include "platform/Random.h"
#include "platform/Runtime.h"

namespace com::tavrin {

std::string PexorUtil::insertComma(std::int32_t num) {
    // Digits of the magnitude, widened so that the lowest int32 has one too.
    const std::int64_t wide = num;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    const std::size_t n = digits.size();
    std::string out = wide < 0 ? "-" : "";
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // A comma follows a digit that has a multiple of three digits after it: in 12345, i = 1
        // gives 4 % 3 == 1, hence "12,345". The last digit also gives 1, and i + 1 < n keeps a
        // comma off the end.
        if ((n - i) % 3 == 1 && i + 1 < n) out += ',';
    }
    return out;
}

std::int32_t PexorUtil::randRange(double min, double max) {
    const double r = platform::Runtime::current().random().next();
    // With min 1 and max 3, r = 0.99 gives floor(2.97) + 1 = 3; without the + 1 in the span, max
    // would never come up.
    return static_cast<std::int32_t>(std::floor(r * (max - min + 1)) + min);
}

std::vector<std::int32_t> PexorUtil::shuffleIndex(std::int32_t n) {
    std::vector<std::int32_t> out;
    if (n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) out.push_back(i);
    // Fisher-Yates from the top: position i swaps with a uniform pick from 0..i.
    auto& random = platform::Runtime::current().random();
    for (std::int32_t i = n - 1; i > 0; --i) {
        const auto j = static_cast<std::size_t>(random.nextInt(0, i));
        std::swap(out[static_cast<std::size_t>(i)], out[j]);
    }
    return out;
}

std::string PexorUtil::trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here, so the search for the last character below always finds
    // one.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace com::tavrin
