#pragma once
// One study character: an owned genie, a friend's leading genie or a display genie. The
// module genie classes derive from it and keep its operations as they are.
#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class MovieClip;
}

class Genie {
public:
    // Highest level limit a genie can be given (item 19 stops here).
    static constexpr std::uint32_t MAX_LIMIT_LEVEL = 100;
    // Character and face ids that have art (Genie_1..Genie_6, frames 1..5).
    static constexpr std::uint32_t MIN_CHAR_ID = 1;
    static constexpr std::uint32_t MAX_CHAR_ID = 6;
    static constexpr std::uint32_t MIN_FACE = 1;
    static constexpr std::uint32_t MAX_FACE = 5;
    static bool validCharID(std::uint32_t id) { return id >= MIN_CHAR_ID && id <= MAX_CHAR_ID; }
    static bool validFace(std::uint32_t face) { return face >= MIN_FACE && face <= MAX_FACE; }

    Genie(std::uint32_t seq, std::uint32_t charID, std::uint32_t boss, std::uint32_t basicFace, std::uint32_t level,
          std::uint32_t exp, double phy, double mana, double dex, std::uint32_t limitLevel);
    virtual ~Genie();
    Genie(const Genie&) = default;
    Genie& operator=(const Genie&) = default;

    std::uint32_t seq;
    std::uint32_t charID;
    std::uint32_t boss;
    std::uint32_t basicFace;
    std::uint32_t level;
    std::uint32_t exp;  // total experience since level 1
    double phy;
    double mana;
    double dex;
    std::uint32_t limitLevel;

    // Set by getLevelExp().
    std::uint32_t nextLevelUpExp = 0;
    std::uint32_t curLevelDefaultExp = 0;
    std::uint32_t curPerExp = 0;

    std::shared_ptr<platform::MovieClip> genie_mc;

    // Total experience at which level n ends: 94n + n(n+1)(n+2). Levels whose end lies past
    // the 64-bit range (far beyond any 32-bit experience) read as the largest 64-bit value.
    static std::int64_t levelEndExp(std::uint32_t n);

    // A new clip of this genie's character at its face, kept in genie_mc (null when the
    // character has no art).
    void drawGenie();
    // A new clip of this genie's character at its face; `slot` is not used (callers pass the
    // clip they are about to replace). Null when the character has no art.
    std::shared_ptr<platform::MovieClip> getGenieMc(const std::shared_ptr<platform::MovieClip>& slot = nullptr) const;

    // Adds experience; zero and negative amounts change nothing. Saturates rather than wraps.
    void setExp(std::int32_t plus);
    // Refreshes curLevelDefaultExp, nextLevelUpExp and curPerExp for the current level; at or
    // past the limit the three keep their values.
    void getLevelExp();
    // [E(L-1), L, E(L), percent] for the level L that `exp` reaches under this genie's limit.
    std::array<std::uint32_t, 4> getLevel(std::uint32_t exp) const;
    // Adds to the level limit, kept within 1..MAX_LIMIT_LEVEL; returns the new limit.
    std::int32_t setLimitLevel(std::int32_t plus);

    // Percent (0..100, truncated) of the way from `low` to `high` that `exp` has come.
    static std::uint32_t percentOf(std::int64_t exp, std::int64_t low, std::int64_t high);
};
