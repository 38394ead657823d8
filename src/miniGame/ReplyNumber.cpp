/*
 * Turns reply text into 64-bit numbers, keeping text that is no number apart from a number too
 * large to hold, and limits values to a range.
 */
#include "miniGame/ReplyNumber.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "com/tavrin/PexorUtil.h"

namespace miniGame {

std::optional<std::int64_t> readNumber(std::string_view raw) {
    const std::string text = com::tavrin::PexorUtil::trim(raw);
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, v);
    // Checked before the range, so an overlong number followed by letters reads as nothing.
    if (end != last) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        return text[0] == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    // A lone + gets this far, as nothing is left to parse.
    if (ec != std::errc()) return std::nullopt;
    return v;
}

std::int64_t held(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::clamp(v, lo, hi); }

}  // namespace miniGame
