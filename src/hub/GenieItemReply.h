#pragma once
// A used genie item's reply, applied to the genie it was used on. The server said "true", so
// the item is used whatever the numbers beside the flag say; what cannot be read is left out
// of the display only.
#include <cstdint>
#include <string>

#include "platform/Xml.h"

class Genie;

namespace hub {

// The level item: PLUSEXP is added to the experience and the genie rises to the level that
// reaches. Gives the levels gained as shown: RSLEVEL (or the level reached when it is not a
// number) minus levelBefore, never below 0.
std::int64_t applyLevelItemReply(const platform::XmlNode& root, Genie& target, std::uint32_t levelBefore);

// The limit item: 10 more levels whatever the reply says; gives "(+" PLUSLIMITLEVEL ")" as
// shown, empty when the reply has none.
std::string applyLimitItemReply(const platform::XmlNode& root, Genie& target);

}  // namespace hub
