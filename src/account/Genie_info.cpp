/*
 * Keeps the owned genies, tracks which one leads and answers per-character lookups from a constant
 * table. Leadership is stored twice, as bossGenie_idx and as the boss flag on the genies, and
 * setGenies() and changeBoss() write both so that they agree. Level-ups take their growth from the
 * table and change the genie in place, so everyone holding the same pointer sees the new stats.
 */
#include "Genie_info.h"

#include <algorithm>
#include <string>

#include "AccountTrace.h"

namespace {

struct CharRow {
    const char* name;
    std::uint32_t snack;
    // Star points, start stats and growth, each as mana / dex / phy.
    std::uint32_t pMana, pDex, pPhy;
    double sMana, sDex, sPhy;
    double gMana, gDex, gPhy;
    std::uint32_t limit;
};

// The position in the array is the character id, so rows can't be reordered. Row 1 reads as snack
// 1, points 3/4/3, start stats 20.7/25.7/20.7, growth 0.5/0.6/0.5 and limit 30.
constexpr CharRow kRows[Genie_info::TABLE_ROWS] = {
    {"", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"앨리", 1, 3, 4, 3, 20.7, 25.7, 20.7, 0.5, 0.6, 0.5, 30},
    {"베키", 2, 4, 3, 3, 25.7, 20.7, 20.7, 0.6, 0.5, 0.5, 30},
    {"토리", 3, 4, 5, 2, 25.7, 30.7, 15.7, 0.6, 0.7, 0.4, 40},
    {"윌리", 4, 2, 5, 3, 15.7, 30.7, 20.7, 0.4, 0.7, 0.5, 30},
    {"랄프", 5, 4, 3, 4, 25.7, 20.7, 25.7, 0.6, 0.5, 0.6, 40},
    {"젬마", 6, 3, 5, 4, 20.7, 30.7, 25.7, 0.5, 0.7, 0.6, 50},
    {"", 7, 3, 4, 5, 20.7, 25.7, 30.7, 0.5, 0.6, 0.7, 50},
    {"", 8, 5, 4, 3, 30.7, 25.7, 20.7, 0.7, 0.6, 0.5, 40},
    {"", 9, 4, 3, 5, 25.7, 20.7, 30.7, 0.6, 0.5, 0.7, 40},
    {"", 10, 4, 4, 4, 25.7, 25.7, 25.7, 0.6, 0.6, 0.6, 40},
};

// Id 11 or above falls back to row 0, whose numbers are all 0, so levelling such a genie changes
// its level but not its stats.
const CharRow& row(std::uint32_t charID) { return kRows[charID < Genie_info::TABLE_ROWS ? charID : 0]; }

// The values must be passed in the order mana, dex, phy; they share one type, so a swap would
// still compile.
template <class T>
T pick(std::string_view kind, T mana, T dex, T phy) {
    if (kind == "mana") return mana;
    if (kind == "dex") return dex;
    if (kind == "phy") return phy;
    return T{};
}

}  // namespace

std::shared_ptr<Genie> Genie_info::getBossGenie() const {
    // The index is tested on each call because both it and the list are public and can change
    // separately. The negative test has to precede the cast. The entry itself may still be null.
    if (bossGenie_idx < 0 || static_cast<std::size_t>(bossGenie_idx) >= genie_ar.size()) return nullptr;
    return genie_ar[static_cast<std::size_t>(bossGenie_idx)];
}

std::uint32_t Genie_info::getBossCharID() const {
    const auto boss = getBossGenie();
    return boss ? boss->charID : 0;
}

void Genie_info::changeBoss(std::int32_t idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= genie_ar.size() || !genie_ar[static_cast<std::size_t>(idx)]) {
        accountTrace("Genie_info: no genie at " + std::to_string(idx) + " to lead");
        return;
    }
    // The old leader is unmarked before the new one is marked; in the reverse order, choosing the
    // current leader again would leave it with boss 0.
    if (const auto old = getBossGenie()) old->boss = 0;
    bossGenie_idx = idx;
    genie_ar[static_cast<std::size_t>(idx)]->boss = 1;
}

void Genie_info::setGenies(std::vector<std::shared_ptr<Genie>> genies) {
    // Nulls go first because the loops below dereference each entry, and the leader's index must
    // count positions in the cleaned list.
    std::erase(genies, nullptr);
    genie_ar = std::move(genies);
    bossGenie_idx = -1;
    // Without a break the last mark wins: boss flags 0, 1, 1 give index 2, and the final loop then
    // clears the flag at 1.
    for (std::size_t i = 0; i < genie_ar.size(); ++i)
        if (genie_ar[i]->boss == 1) bossGenie_idx = static_cast<std::int32_t>(i);
    if (bossGenie_idx < 0 && !genie_ar.empty()) {
        // Every page and run shows a leader; without one from the server the first stands in.
        accountTrace("Genie_info: no leading genie given, the first one leads");
        bossGenie_idx = 0;
    }
    // Exactly one genie is marked as the leader.
    for (std::size_t i = 0; i < genie_ar.size(); ++i)
        genie_ar[i]->boss = static_cast<std::int32_t>(i) == bossGenie_idx ? 1 : 0;
}

const char* Genie_info::getGenieName(std::uint32_t charID) { return row(charID).name; }
std::uint32_t Genie_info::getLikeSnack(std::uint32_t charID) { return row(charID).snack; }
std::uint32_t Genie_info::getLimitLevel(std::uint32_t charID) { return row(charID).limit; }

std::uint32_t Genie_info::getGeniePoint(std::uint32_t charID, std::string_view kind) {
    const CharRow& r = row(charID);
    return pick(kind, r.pMana, r.pDex, r.pPhy);
}

double Genie_info::getGenieDefault(std::uint32_t charID, std::string_view kind) {
    const CharRow& r = row(charID);
    return pick(kind, r.sMana, r.sDex, r.sPhy);
}

double Genie_info::getGenieGrow(std::uint32_t charID, std::string_view kind) {
    const CharRow& r = row(charID);
    return pick(kind, r.gMana, r.gDex, r.gPhy);
}

void Genie_info::levelUpGenie(Genie& genie, std::uint32_t newLevel) {
    // Signed: a level below the current one shrinks the stats instead of wrapping.
    const double d = static_cast<double>(static_cast<std::int64_t>(newLevel) - static_cast<std::int64_t>(genie.level));
    // Character 1 going from level 5 to 8 gains 3 * 0.5 = 1.5 mana. A stat cut off at 0 on the way
    // down isn't fully restored by going back up.
    genie.mana = std::max(0.0, genie.mana + d * getGenieGrow(genie.charID, "mana"));
    genie.dex = std::max(0.0, genie.dex + d * getGenieGrow(genie.charID, "dex"));
    genie.phy = std::max(0.0, genie.phy + d * getGenieGrow(genie.charID, "phy"));
    genie.level = newLevel;
}

void Genie_info::levelUp(std::uint32_t seq, std::uint32_t newLevel) {
    std::shared_ptr<Genie> target = getBossGenie();
    // If two genies carry seq 0 and the second leads, the second is moved; a plain search would
    // stop at the first.
    if (!target || target->seq != seq) {
        target = nullptr;
        for (const auto& g : genie_ar)
            if (g && g->seq == seq) {
                target = g;
                break;
            }
    }
    if (!target) return;
    levelUpGenie(*target, newLevel);
}
