/*
 * Turns draws from one random source into a game's word order, its cloud kinds and its waits;
 * adding, removing or moving a draw changes what a scripted source gives to those after it.
 */
#include "beanStalkPac/CloudPlan.h"

#include <array>

namespace beanStalkPac {

std::vector<std::uint32_t> wordOrder(GameRandom& random, std::uint32_t words) {
    std::vector<std::uint32_t> order = random.shuffle(words);
    const std::vector<std::uint32_t> again = random.shuffle(words);
    order.insert(order.end(), again.begin(), again.end());
    return order;
}

std::vector<std::int32_t> cloudPlan(GameRandom& random, std::uint32_t total, bool practice) {
    static const std::array<std::vector<std::int32_t>, 4> kSpecials{{{2, 6}, {2, 3, 7}, {3, 4, 8}, {4, 5, 7}}};
    std::vector<std::int32_t> plan(total, 0);
    // Clouds past the last full five keep kind 0; 20 clouds make g run 0 to 3, one group for each
    // row of kSpecials.
    for (std::uint32_t g = 0; g < total / 5; ++g) {
        const std::vector<std::uint32_t> at = random.shuffle(5);
        plan[g * 5 + at[0]] = 1;
        if (practice || g >= kSpecials.size()) continue;
        const std::vector<std::int32_t>& codes = kSpecials[g];
        const std::vector<std::uint32_t> order = random.shuffle(static_cast<std::uint32_t>(codes.size()));
        // at[0] holds the gift, so the codes start at at[1].
        for (std::size_t i = 0; i < codes.size(); ++i) plan[g * 5 + at[i + 1]] = codes[order[i]];
    }
    return plan;
}

std::int32_t cloudWait(GameRandom& random, std::uint32_t skyStage) {
    const std::int32_t low = skyStage <= 1 ? 10 : skyStage <= 3 ? 8 : 7;
    return random.randRange(low, low + 2);
}

}  // namespace beanStalkPac
