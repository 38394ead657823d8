#pragma once
// Small number and text helpers: thousands commas, random whole numbers, a shuffled index
// list and trimming. Random numbers come from the runtime's one seeded source.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace com::tavrin {

class PexorUtil {
public:
    PexorUtil() = delete;

    // The decimal text with commas between groups of three digits: 1000 -> "1,000". A
    // negative number keeps its sign in front ("-1,000").
    static std::string insertComma(std::int32_t num);
    // A random whole number from min to max, both included: floor(r * (max - min + 1)) + min
    // with r uniform in [0, 1).
    static std::int32_t randRange(double min, double max);
    // 0 .. n-1 in a random order (every order equally likely); empty for n <= 0.
    static std::vector<std::int32_t> shuffleIndex(std::int32_t n);
    // The text without leading and trailing spaces, tabs and line breaks.
    static std::string trim(std::string_view text);
};

}  // namespace com::tavrin
