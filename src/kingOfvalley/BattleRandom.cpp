/*
 * Draws the battle's random numbers from one source and turns them into ranges, orders and the key
 * layout of a word. shuffle and layoutKeys both go through randRange, so one number leaves the
 * source for each draw and the order of calls decides the result. The source is held by pointer
 * and must outlive the BattleRandom.
 */
#include "kingOfvalley/BattleRandom.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kingOfvalley/ValleyRules.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace kingOfvalley {

namespace {
platform::Random* testSource = nullptr;
}

BattleRandom::BattleRandom() : source_(testSource ? testSource : &platform::Runtime::current().random()) {}

void BattleRandom::useSource(platform::Random* source) { testSource = source; }

std::int32_t BattleRandom::randRange(std::int32_t min, std::int32_t max) {
    const double r = source_->next();
    // The cast comes before the subtraction, so a wide range does not overflow int32.
    const double span = static_cast<double>(max) - min + 1;
    return static_cast<std::int32_t>(std::floor(r * span) + min);
}

std::vector<std::uint32_t> BattleRandom::shuffle(std::uint32_t n) {
    std::vector<std::uint32_t> out(n);
    for (std::uint32_t i = 0; i < n; ++i) out[i] = i;
    for (std::int64_t j = static_cast<std::int64_t>(n) - 1; j >= 0; --j) {
        const auto k = static_cast<std::size_t>(randRange(0, static_cast<std::int32_t>(j)));
        // The min keeps the index in range if the source gives exactly 1, where randRange(0, j)
        // yields j + 1.
        std::swap(out[static_cast<std::size_t>(j)], out[std::min(k, static_cast<std::size_t>(j))]);
    }
    return out;
}

// Repeated letters of the word each keep a key: "Apple" gives a, p, p, l, e, five keys from four
// distinct letters, which leaves 22 letters for distractors.
KeyLayout layoutKeys(const std::string& word, std::uint32_t distractors, BattleRandom& random) {
    std::vector<char> letters;
    for (char ch : word) letters.push_back(static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch));
    const std::size_t wordLetters = letters.size();
    // Distinct letters left for distractors bound how many can be drawn at all.
    std::vector<char> unused;
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        if (std::find(letters.begin(), letters.end(), ch) == letters.end()) unused.push_back(ch);
    }
    const std::size_t d = std::min<std::size_t>(distractors, unused.size());
    // Ends because d is no more than the letters still unused; a larger request would redraw
    // forever.
    while (letters.size() < wordLetters + d) {
        const char ch = static_cast<char>('a' + random.randRange(0, 25));
        if (std::find(letters.begin(), letters.end(), ch) == letters.end()) letters.push_back(ch);
    }
    KeyLayout layout;
    layout.keyCount = rules::keyCount(static_cast<std::uint32_t>(letters.size()));
    const auto letterOrder = random.shuffle(static_cast<std::uint32_t>(letters.size()));
    const auto keyOrder = random.shuffle(layout.keyCount);
    layout.keyLetter.assign(layout.keyCount + 1, 0);
    for (std::size_t k = 0; k < letters.size() && k < keyOrder.size(); ++k) {
        layout.keyLetter[keyOrder[k] + 1] = letters[letterOrder[k]];
    }
    return layout;
}

}  // namespace kingOfvalley
