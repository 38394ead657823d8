#pragma once
// The first login reward as the home page and its popup read it: kind ("1" a present, "2" an
// attendance reward), item id and count, from position 0 of Tamsel::loginItem_ar.
#include <cstdint>
#include <optional>
#include <string>

#include "HubUi.h"
#include "shell/Tamsel.h"

namespace hub {

struct LoginReward {
    std::string kind;
    std::uint32_t itemId = 0;
    std::int64_t itemNum = 0;
};

// Position 0 of the reward list, or nullopt when the list is empty, that position is empty
// (the first reward had no count) or its numbers are not whole numbers that fit.
inline std::optional<LoginReward> firstLoginReward() {
    if (Tamsel::loginItem_ar.empty() || !Tamsel::loginItem_ar.front()) return std::nullopt;
    const LoginItem& e = *Tamsel::loginItem_ar.front();
    const auto id = strictCount(e.itemId, 0, 0xFFFFFFFFll);
    const auto num = strictCount(e.itemNum, 1, 0x7FFFFFFFll);
    if (!id || !num) return std::nullopt;
    return LoginReward{e.kind, static_cast<std::uint32_t>(*id), *num};
}

}  // namespace hub
