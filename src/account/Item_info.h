#pragma once
// The item table (snacks 1..10, items 11..21) and the member's owned items.
#include <cstdint>
#include <memory>
#include <vector>

#include "Item.h"

namespace platform {
class MovieClip;
}

class Item_info {
public:
    static constexpr std::uint32_t snackLimit = 30;
    static constexpr std::uint32_t itemLimit = 10;
    static constexpr std::uint32_t MIN_ITEM_ID = 1;
    static constexpr std::uint32_t MAX_ITEM_ID = 21;
    // The coin bundles: worth coins, never kept as a count on the item lists.
    static constexpr std::uint32_t COIN_POCKET = 20;
    static constexpr std::uint32_t COIN_BOX = 21;
    static bool validItemID(std::uint32_t id) { return id >= MIN_ITEM_ID && id <= MAX_ITEM_ID; }

    Item_info() = default;

    // Owned records in the login reply's order, then records added since.
    std::vector<std::shared_ptr<Item>> item_ar;

    // The table. Id 0 reads the row of id 1; ids past 21 have kind 0 and no name or icon.
    static std::uint32_t getItemKind(std::uint32_t id);
    static const char* getItemName(std::uint32_t id);
    static const char* getItemSymbol(std::uint32_t id);
    // A new icon clip, null outside 1..21.
    static std::shared_ptr<platform::MovieClip> getItemMc(std::uint32_t id);
    // Coins a bundle is worth (100,000 or 240,000), 0 for any other id.
    static std::int32_t coinValue(std::uint32_t id);

    // The owned record of that id; one with count 0 is appended when none exists. An id
    // outside 1..21 gets a detached record with count 0 that is not kept.
    std::shared_ptr<Item> getItem(std::uint32_t id);
    void useItem(std::uint32_t id, std::int32_t n);
    void plusItem(std::uint32_t id, std::int32_t n);

    std::int32_t getTotalSnackNum() const;
    std::int32_t getTotalItemNum() const;
    std::vector<std::shared_ptr<Item>> getSnackList() const;
    std::vector<std::shared_ptr<Item>> getItemList() const;
};
