// Units 1 and 2 of every level play from the app's own sounds: each word the service teaches
// there has a built-in sound under the name the word-sound loader asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "com/tavrin/air/file/LoadSaveFile.h"
#include "platform/AssetLibrary.h"

TEST(BuiltInSounds, EveryWordOfUnitsOneAndTwoHasItsSound) {
    platform::AssetLibrary art(TAMSEL_ASSET_DIR);
    std::ifstream words(std::string(TAMSEL_SOURCE_DIR) + "/tools/service/content/words.tsv");
    ASSERT_TRUE(words);
    std::string line;
    int checked = 0;
    while (std::getline(words, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string level, unit, word, mean, snd;
        std::getline(row, level, '\t');
        std::getline(row, unit, '\t');
        std::getline(row, word, '\t');
        std::getline(row, mean, '\t');
        std::getline(row, snd, '\t');
        if (unit != "1" && unit != "2") continue;
        const auto def = art.sound(LoadSaveFile::builtInSymbol(snd));
        ASSERT_TRUE(def) << snd;
        EXPECT_TRUE(art.readFile(def->file)) << def->file;
        ++checked;
    }
    EXPECT_EQ(checked, 60);
}
