/*
 * Clamps a record's count to a ceiling chosen by the kind of its id, at construction as well.
 */
#include "Item.h"

#include <algorithm>

#include "Item_info.h"

Item::Item(std::uint32_t id, std::uint32_t num) : itemID(id) { setItemNum(num); }

void Item::setItemNum(std::int64_t n) {
    const std::int64_t limit = Item_info::getItemKind(itemID) == 1 ? Item_info::snackLimit : Item_info::itemLimit;
    itemNum_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, limit));
}
