#pragma once
// The member's owned genies, the leading genie, and the per-character tables.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Genie.h"

class Genie_info {
public:
    Genie_info() = default;

    // The owned genies: the login reply's order, then genies drawn since.
    std::vector<std::shared_ptr<Genie>> genie_ar;
    // Index of the leading genie in genie_ar; -1 while there is none (before a login, or a
    // reply without genies). Use getBossGenie() rather than indexing with it.
    std::int32_t bossGenie_idx = -1;
    // How many characters exist (the gacha's genie tab is complete at this many).
    std::uint32_t genieTotalNum = 6;

    // Rows of the per-character tables (0 is the empty row; 7..10 exist without art).
    static constexpr std::uint32_t TABLE_ROWS = 11;

    // The leading genie, or null when there is none.
    std::shared_ptr<Genie> getBossGenie() const;
    bool hasBoss() const { return getBossGenie() != nullptr; }
    // The leading genie's character, 0 when there is none.
    std::uint32_t getBossCharID() const;
    // Makes genie_ar[idx] the leading genie; an index outside the list changes nothing.
    void changeBoss(std::int32_t idx);
    // Replaces the owned genies; the leader is the last one marked boss 1, else the first
    // genie (marked so), else none.
    void setGenies(std::vector<std::shared_ptr<Genie>> genies);

    // Per-character tables; a character outside them reads the empty row.
    static const char* getGenieName(std::uint32_t charID);
    static std::uint32_t getLikeSnack(std::uint32_t charID);
    // kind "mana", "dex" or "phy"; any other kind gives 0.
    static std::uint32_t getGeniePoint(std::uint32_t charID, std::string_view kind);
    static double getGenieDefault(std::uint32_t charID, std::string_view kind);
    static double getGenieGrow(std::uint32_t charID, std::string_view kind);
    static std::uint32_t getLimitLevel(std::uint32_t charID);

    // Moves the owned genie with that server seq to `level`, growing (or, for a lower level,
    // shrinking) its stats by the character's growth per level. Experience and limit stay.
    // When the leading genie carries that seq it is the one moved: genies made on the device
    // all carry seq 0, and the callers mean the leader.
    void levelUp(std::uint32_t seq, std::uint32_t level);
    // The same on a genie the caller already holds.
    static void levelUpGenie(Genie& genie, std::uint32_t level);
};
