// Units 1 and 2 of every level play from the app's own sounds: each word the service teaches
// there has a built-in sound under the name the word-sound loader asks for.
#include <gtest/gtest.h>

#include "com/tavrin/air/file/LoadSaveFile.h"
#include "platform/AssetLibrary.h"
#include "service/ContentWords.h"

TEST(BuiltInSounds, EveryWordOfUnitsOneAndTwoHasItsSound) {
    platform::AssetLibrary art(TAMSEL_ASSET_DIR);
    const auto words = contenttest::contentWords(std::string(TAMSEL_SOURCE_DIR) + "/tools/service/content/words.tsv");
    ASSERT_FALSE(words.empty());
    int checked = 0;
    for (const auto& w : words) {
        if (w.unit != 1 && w.unit != 2) continue;
        const std::string& snd = w.snd;
        const auto def = art.sound(LoadSaveFile::builtInSymbol(snd));
        ASSERT_TRUE(def) << snd;
        EXPECT_TRUE(art.readFile(def->file)) << def->file;
        ++checked;
    }
    EXPECT_EQ(checked, 60);
}
