#pragma once
// The valley run's start and end replies as the run can use them, read in full before
// anything is spent or stored; nothing when a reply is not one the run can play or apply. The
// shared readers with the valley's rules.
#include <cstdint>
#include <optional>

#include "miniGame/GameReplies.h"

namespace kingOfvalley {

using StartReply = miniGame::StartReply;
using EndReply = miniGame::EndReply;

// The start reply for the member `uIdx` (a reply for another member is nothing).
std::optional<StartReply> readStartReply(const platform::XmlNode& root, std::uint32_t uIdx);
std::optional<EndReply> readEndReply(const platform::XmlNode& root);

}  // namespace kingOfvalley
