/*
 * Answers lookups from a fixed table indexed by id and keeps the member's counts in item_ar.
 * Changes of count go through getItem, which finds or appends the shared record, and then through
 * the record's own clamp. The totals and lists walk item_ar and choose records by table kind, so a
 * kind changed in the table moves an item between the snack and item lists and also changes its
 * storage limit.
 */
#include "Item_info.h"

#include <algorithm>
#include <string>

#include "AccountTrace.h"
#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"

namespace {

struct ItemRow {
    std::uint32_t kind;
    const char* name;
    const char* symbol;
};

// The row of an id stands at index id - 1, so the order is part of the data. Raise MAX_ITEM_ID
// together with a new row: too many rows fail to compile, while a missing one leaves null texts.
constexpr ItemRow kItems[Item_info::MAX_ITEM_ID] = {
    {1, "딸기 머핀", "$item_strawberrymuffin"},
    {1, "행운의 클로버", "$item_clover"},
    {1, "자두맛 도토리", "$item_acorn"},
    {1, "점박이 바나나", "$item_banana"},
    {1, "금단의 열매", "$item_forbiddenfruit"},
    {1, "별모양 쿠키", "$item_starcookie"},
    {1, "덜익은 스테이크", "$item_banana"},
    {1, "쌍쌍 아이스바", "$item_banana"},
    {1, "뜨거운 코코아", "$item_banana"},
    {1, "빙글빙글 막대사탕", "$item_banana"},
    {2, "마법 +30", "$item_mana_plus30"},
    {2, "기술 +30", "$item_dex_plus30"},
    {2, "체력 +30", "$item_phy_plus30"},
    {2, "점수 +10000", "$item_point_plus10000"},
    {2, "점수 +20000", "$item_point_plus20000"},
    {2, "점수 +50000", "$item_point_plus50000"},
    {2, "점수 +20%", "$item_point_plus20per"},
    {2, "레벨상승 +5", "$item_level_plus5"},
    {2, "한계돌파 +10", "$item_limitLevel_plus10"},
    {2, "코인뭉치(100,000코인)", "$item_coin_pocket"},
    {2, "코인상자(240,000코인)", "$item_coin_box"},
};

constexpr ItemRow kNone{0, "", ""};

// Id 0 is caught first because id - 1 would wrap around. kNone holds empty texts, so callers get a
// valid pointer for an unknown id too.
const ItemRow& row(std::uint32_t id) {
    if (id == 0) return kItems[0];
    if (id > Item_info::MAX_ITEM_ID) return kNone;
    return kItems[id - 1];
}

bool isListedItem(const Item& item) {
    return Item_info::getItemKind(item.itemID) == 2 && item.itemID != Item_info::COIN_POCKET &&
        item.itemID != Item_info::COIN_BOX;
}

// The sum is built in 64 bits and capped here, so a huge total stays at INT32_MAX instead of
// turning negative.
std::int32_t toCount(std::int64_t sum) { return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX)); }

}  // namespace

std::uint32_t Item_info::getItemKind(std::uint32_t id) { return row(id).kind; }
const char* Item_info::getItemName(std::uint32_t id) { return row(id).name; }
const char* Item_info::getItemSymbol(std::uint32_t id) { return row(id).symbol; }

std::shared_ptr<platform::MovieClip> Item_info::getItemMc(std::uint32_t id) {
    // The check also turns away id 0, which row() would answer with the first icon.
    if (!validItemID(id)) return nullptr;
    return platform::Runtime::current().assets().makeClip(row(id).symbol);
}

std::int32_t Item_info::coinValue(std::uint32_t id) {
    if (id == COIN_POCKET) return 100000;
    if (id == COIN_BOX) return 240000;
    return 0;
}

std::shared_ptr<Item> Item_info::getItem(std::uint32_t id) {
    if (!validItemID(id)) {
        accountTrace("Item_info: no item " + std::to_string(id));
        return std::make_shared<Item>(id, 0);
    }
    // The first match wins and null entries are skipped. The caller shares the record, so a change
    // to it shows in item_ar.
    for (const auto& item : item_ar)
        if (item && item->itemID == id) return item;
    auto item = std::make_shared<Item>(id, 0);
    item_ar.push_back(item);
    return item;
}

// Using more than is owned ends at 0: 3 owned less 5 gives -2, stored as 0. For an id outside the
// table the change lands on a detached record and is lost.
void Item_info::useItem(std::uint32_t id, std::int32_t n) {
    const auto item = getItem(id);
    item->setItemNum(static_cast<std::int64_t>(item->itemNum()) - n);
}

// The excess over the limit is dropped: 28 of a snack plus 5 gives 33, stored as 30.
void Item_info::plusItem(std::uint32_t id, std::int32_t n) {
    const auto item = getItem(id);
    item->setItemNum(static_cast<std::int64_t>(item->itemNum()) + n);
}

std::int32_t Item_info::getTotalSnackNum() const {
    std::int64_t sum = 0;
    for (const auto& item : item_ar)
        if (item && getItemKind(item->itemID) == 1) sum += item->itemNum();
    return toCount(sum);
}

std::int32_t Item_info::getTotalItemNum() const {
    std::int64_t sum = 0;
    for (const auto& item : item_ar)
        if (item && isListedItem(*item)) sum += item->itemNum();
    return toCount(sum);
}

// Records with count 0 are listed too, and the entries are the owned records themselves, not
// copies.
std::vector<std::shared_ptr<Item>> Item_info::getSnackList() const {
    std::vector<std::shared_ptr<Item>> out;
    for (const auto& item : item_ar)
        if (item && getItemKind(item->itemID) == 1) out.push_back(item);
    return out;
}

std::vector<std::shared_ptr<Item>> Item_info::getItemList() const {
    std::vector<std::shared_ptr<Item>> out;
    for (const auto& item : item_ar)
        if (item && isListedItem(*item)) out.push_back(item);
    return out;
}
