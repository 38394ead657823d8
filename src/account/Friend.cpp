/*
 * Builds a friend record whose display genie leads, with no seq, experience or limit.
 */
#include "Friend.h"

#include <utility>

// With limit 0, getLevelExp() returns early on this genie. A ban other than 1 leaves isBan false.
Friend::Friend(std::uint32_t uIdx_, std::uint32_t friendShip_, std::string nickName_, std::uint32_t charID,
               std::uint32_t basicFace, std::uint32_t level, double dex, double mana, double phy,
               std::uint32_t studyLevel_, std::uint32_t studyUnit_, std::uint32_t heroNum_, std::int32_t ban)
    : uIdx(uIdx_), friendShip(friendShip_), nickName(std::move(nickName_)), studyLevel(studyLevel_),
      studyUnit(studyUnit_), genie(0, charID, 1, basicFace, level, 0, phy, mana, dex, 0), heroNum(heroNum_),
      isBan(ban == 1) {}
