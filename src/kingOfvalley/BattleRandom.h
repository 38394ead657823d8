#pragma once
// The battle's own draws on the app's seeded source. They differ from PexorUtil on purpose:
// a shuffle of n takes n numbers (the last swap, of item 0 with itself, still draws one),
// so a scripted source replays a battle exactly as the draws are ordered here.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Random;
}

namespace kingOfvalley {

class BattleRandom {
public:
    // The runtime's source, or the one a test gave with useSource().
    BattleRandom();
    // Tests: the source of every battle made from now on (null: the runtime's again).
    static void useSource(platform::Random* source);
    explicit BattleRandom(platform::Random& source) : source_(&source) {}

    // floor(r x (max - min + 1)) + min, r uniform in [0, 1): min to max, both included.
    std::int32_t randRange(std::int32_t min, std::int32_t max);
    // 0 .. n-1 in random order: for j from n-1 down to 0, item j swaps with randRange(0, j).
    std::vector<std::uint32_t> shuffle(std::uint32_t n);

private:
    platform::Random* source_;
};

// The keys of one word box, drawn in this order: the distractors (each a letter a to z drawn
// again until it is neither in the word nor drawn before), a shuffle of the letters, a shuffle
// of the key positions.
struct KeyLayout {
    std::uint32_t keyCount = 16;  // 16 or 24
    std::vector<char> keyLetter;  // by key number 1..keyCount (index 0 unused); 0 = unused
};
KeyLayout layoutKeys(const std::string& word, std::uint32_t distractors, BattleRandom& random);

}  // namespace kingOfvalley
