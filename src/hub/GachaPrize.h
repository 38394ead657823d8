#pragma once
// What a draw's reply gives, read whole before anything is added: two snacks for the snack
// machine, one item for the item machine, one genie character for the genie machine. The page
// checks RS first; a prize that is not one the machine can give reads as nothing.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Xml.h"

namespace hub {

struct GachaPrize {
    std::array<std::int32_t, 2> snackIDs{}, snackNums{};
    std::int32_t itemID = 0, itemNum = 0;
    std::uint32_t charID = 0;
};

// The tab is the machine drawn (0 snacks, 1 items, 2 genies).
std::optional<GachaPrize> readGachaPrize(const platform::XmlNode& root, std::uint32_t tab);

}  // namespace hub
