/*
 * Turns the reply to a draw into a prize or into nothing. Each number passes through strictCount
 * with the range the machine can give, and one bad field drops the whole reply. The fields of the
 * machines not drawn keep their zeros, so a caller must read the result by the same tab it passed
 * in.
 */
#include "GachaPrize.h"

#include <limits>

#include "HubUi.h"
#include "account/Genie.h"
#include "account/Item_info.h"

namespace hub {

namespace {
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t SNACK = 0, ITEM = 1;
}  // namespace

std::optional<GachaPrize> readGachaPrize(const platform::XmlNode& root, std::uint32_t tab) {
    GachaPrize p;
    if (tab == SNACK) {
        const auto snacks = root.children("SNACK");
        if (snacks.size() != 2) return std::nullopt;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto id = strictCount(snacks[i].child("SNACKID"), 1, 10);
            const auto num = strictCount(snacks[i].child("SNACKNUM"), 0, kMaxCount);
            // Lying within 1 to 10 is not enough: the id must also be of kind 1. The tests on id
            // and num come first, so *id is not read when empty.
            if (!id || !num || Item_info::getItemKind(static_cast<std::uint32_t>(*id)) != 1) return std::nullopt;
            p.snackIDs[i] = static_cast<std::int32_t>(*id);
            p.snackNums[i] = static_cast<std::int32_t>(*num);
        }
    } else if (tab == ITEM) {
        const platform::XmlNode item = root.child("ITEM");
        const auto id = strictCount(item.child("ITEMID"), 11, 21);
        const auto num = strictCount(item.child("ITEMNUM"), 0, kMaxCount);
        if (!id || !num) return std::nullopt;
        p.itemID = static_cast<std::int32_t>(*id);
        p.itemNum = static_cast<std::int32_t>(*num);
    } else {
        // Every tab other than 0 and 1 is read as the genie machine.
        const auto id = strictCount(root.child("GENIEID"), Genie::MIN_CHAR_ID, Genie::MAX_CHAR_ID);
        if (!id) return std::nullopt;
        p.charID = static_cast<std::uint32_t>(*id);
    }
    return p;
}

}  // namespace hub
