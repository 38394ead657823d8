#pragma once
// A friend, a recommended user or a friend requester, with that user's leading genie.
#include <cstdint>
#include <string>

#include "Genie.h"

class Friend {
public:
    // Note the stat order: skill, magic, stamina (the genie takes them as stamina, magic, skill).
    Friend(std::uint32_t uIdx, std::uint32_t friendShip, std::string nickName, std::uint32_t charID,
           std::uint32_t basicFace, std::uint32_t level, double dex, double mana, double phy, std::uint32_t studyLevel,
           std::uint32_t studyUnit, std::uint32_t heroNum, std::int32_t ban);

    // Friendship points from which a friend counts as a best friend.
    static constexpr std::uint32_t BEST_FRIENDSHIP = 100;

    std::uint32_t uIdx;
    std::uint32_t friendShip;
    std::string nickName;
    std::uint32_t studyLevel;
    std::uint32_t studyUnit;
    Genie genie;
    std::uint32_t heroNum;
    bool isBan;

    bool isBestFriend() const { return friendShip >= BEST_FRIENDSHIP; }
};
