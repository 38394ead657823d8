// The word table and its sounds, as the study modules and the packs rely on them.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "Content.h"

namespace service::test {
namespace {

namespace fs = std::filesystem;

// A sound is named after its word in lower case, without its marks, a space written "_":
// "o'clock" oclock.mp3, "ice cream" ice_cream.mp3.
std::string soundName(const std::string& word) {
    std::string name;
    for (char c : word) {
        if (c == ' ') name += '_';
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name + ".mp3";
}

TEST(ContentTest, EveryUnitHasTenMarkedWordsWithTheirSounds) {
    const fs::path dir = fs::path(TAMSEL_SERVICE_DIR) / "content";
    const Content content(dir);
    std::set<std::string> words;
    for (int level = 1; level <= 3; ++level) {
        ASSERT_GE(content.unitCount(level), 5) << level;
        for (int unit = 1; unit <= content.unitCount(level); ++unit) {
            const auto unitWords = content.unitWords(level, unit);
            ASSERT_EQ(unitWords.size(), 10u) << level << "/" << unit;
            for (const Word* w : unitWords) {
                EXPECT_TRUE(words.insert(w->word).second) << "twice: " << w->word;
                EXPECT_NE(w->sentence.find("$" + w->word + "^"), std::string::npos) << w->sentence;
                const auto open = w->sentenceMean.find('$'), close = w->sentenceMean.find('^');
                EXPECT_TRUE(open != std::string::npos && close != std::string::npos && open + 1 < close)
                    << w->sentenceMean;
                EXPECT_FALSE(w->mean.empty()) << w->word;
                EXPECT_EQ(w->snd, soundName(w->word));
                ASSERT_TRUE(fs::exists(dir / "sounds" / w->snd)) << w->snd;
                EXPECT_GT(fs::file_size(dir / "sounds" / w->snd), 500u) << w->snd;
                EXPECT_EQ(fs::exists(dir / "builtin" / w->snd), unit < kFirstPackUnit) << w->snd;
            }
        }
    }
}

}  // namespace
}  // namespace service::test
