#pragma once
// What the 20 clouds of a game carry and when they come, drawn on the game's seeded source in
// the order the page draws them: the word order when the start reply is in, the plan when the
// first cloud is made, a wait after each cloud.
#include <cstdint>
#include <vector>

#include "kingOfvalley/BattleRandom.h"

namespace beanStalkPac {

// The games share the valley's draws (an inclusive randRange and a shuffle that takes n
// numbers), so one scripted source replays either game.
using GameRandom = kingOfvalley::BattleRandom;

// Two shuffles of the unit's words joined: each word once in clouds 1 to 10, once more in a
// new order in clouds 11 to 20.
std::vector<std::uint32_t> wordOrder(GameRandom& random, std::uint32_t words = 10);

// The kind codes (0 to 8) of `total` clouds in groups of five: one gift each and the group's
// special codes {2, 6}, {2, 3, 7}, {3, 4, 8}, {4, 5, 7}; the practice (level 0, unit 1) has
// only the gifts.
std::vector<std::int32_t> cloudPlan(GameRandom& random, std::uint32_t total, bool practice);

// Whole seconds to the next cloud by the sky stage in force once a cloud is made.
std::int32_t cloudWait(GameRandom& random, std::uint32_t skyStage);

}  // namespace beanStalkPac
