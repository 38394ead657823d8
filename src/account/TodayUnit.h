#pragma once
// One entry of today's units: the text "level|unit|flag|kind|stars".
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TodayUnit {
    std::uint32_t level = 0;
    std::uint32_t unit = 0;
    std::uint32_t flag = 0;  // 0 plain; anything else a today's unit with the present box
    std::uint32_t kind = 0;  // word study: 0 new unit, 1/2/7 a review; games: 1
    std::uint32_t stars = 0;  // word-study reviews: the record's stars

    bool operator==(const TodayUnit&) const = default;

    std::string toString() const {
        return std::to_string(level) + "|" + std::to_string(unit) + "|" + std::to_string(flag) + "|" +
            std::to_string(kind) + "|" + std::to_string(stars);
    }

    // Reads an entry text; null unless it has five unsigned decimal fields.
    static std::optional<TodayUnit> parse(std::string_view text) {
        std::uint32_t f[5] = {};
        for (int i = 0; i < 5; ++i) {
            const std::size_t bar = i < 4 ? text.find('|') : text.size();
            if (bar == std::string_view::npos) return std::nullopt;
            const std::string_view part = text.substr(0, bar);
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), f[i]);
            if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
            text.remove_prefix(i < 4 ? bar + 1 : bar);
        }
        return TodayUnit{f[0], f[1], f[2], f[3], f[4]};
    }
};
