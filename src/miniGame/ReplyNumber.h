#pragma once
// Numbers of the game replies, read as signed 64-bit whole numbers: a text beyond the range
// is held at its end, anything that is not a whole number reads as nothing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace miniGame {

std::optional<std::int64_t> readNumber(std::string_view text);

// The number held to lo..hi.
std::int64_t held(std::int64_t v, std::int64_t lo, std::int64_t hi);

}  // namespace miniGame
