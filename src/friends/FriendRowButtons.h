#pragma once
// The buttons inside list rows. Rows are named "row_<n>" by their place in the list; a row's
// button finds its row (and so its person or note) through its parent. The tap rule of
// FriendList decides whether a release acts.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/Event.h"
#include "platform/MovieClip.h"

namespace friends {

std::string rowName(std::size_t index);
// The button that took the event.
platform::MovieClip* buttonOf(platform::Event& e);
// The place of the row of the button that took the event; nothing outside a row.
std::optional<std::size_t> rowIndex(platform::Event& e);
// The place that a row's name gives; nothing for another name.
std::optional<std::size_t> rowNumber(const std::string& name);

}  // namespace friends
