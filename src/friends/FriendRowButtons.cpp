/*
 * Turns a row's place into its name and back, so a handler finds its row from the event alone.
 */
#include "FriendRowButtons.h"

#include <charconv>

namespace friends {

namespace {
constexpr std::string_view ROW_PREFIX = "row_";
}

std::string rowName(std::size_t index) { return std::string(ROW_PREFIX) + std::to_string(index); }

platform::MovieClip* buttonOf(platform::Event& e) { return dynamic_cast<platform::MovieClip*>(e.currentTarget()); }

std::optional<std::size_t> rowIndex(platform::Event& e) {
    auto* button = buttonOf(e);
    // Looks at the direct parent only; a button nested deeper in the row gives nothing.
    auto* row = button ? button->parent() : nullptr;
    if (!row) return std::nullopt;
    return rowNumber(row->name());
}

std::optional<std::size_t> rowNumber(const std::string& name) {
    if (name.rfind(ROW_PREFIX, 0) != 0) return std::nullopt;
    std::size_t index = 0;
    const char* first = name.data() + ROW_PREFIX.size();
    const char* last = name.data() + name.size();
    // The whole rest must be a number: "row_12" gives 12, while "row_", "row_1a", "row_-1" and a
    // number too big for size_t give nothing.
    const auto [end, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return index;
}

}  // namespace friends
