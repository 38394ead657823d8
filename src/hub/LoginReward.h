#pragma once
// The first login reward as the home page and its popup read it: kind ("1" a present, "2" an
// attendance reward), item id and count, from entry 0 of Tamsel::loginItem_ar. An entry
// whose count is not above 0 stands for a skipped reward (an empty position).
#include <cstdint>
#include <optional>
#include <string>

#include "shell/Tamsel.h"

namespace hub {

struct LoginReward {
    std::string kind;
    std::uint32_t itemId = 0;
    std::int64_t itemNum = 0;
};

namespace detail {
// A count or id text as a number; anything but plain digits (or too long to be one) is 0.
inline std::int64_t asNumber(const std::string& s) {
    if (s.empty() || s.size() > 12) return 0;
    for (char c : s)
        if (c < '0' || c > '9') return 0;
    return std::stoll(s);
}
}  // namespace detail

// Entry 0 of the reward list, or nullopt when the list is empty or that position is empty.
inline std::optional<LoginReward> firstLoginReward() {
    if (Tamsel::loginItem_ar.empty() || !Tamsel::loginItem_ar.front()) return std::nullopt;
    const LoginItem& e = *Tamsel::loginItem_ar.front();
    LoginReward r;
    r.kind = e.kind;
    r.itemId = static_cast<std::uint32_t>(detail::asNumber(e.itemId));
    r.itemNum = detail::asNumber(e.itemNum);
    if (r.itemNum <= 0) return std::nullopt;
    return r;
}

}  // namespace hub
