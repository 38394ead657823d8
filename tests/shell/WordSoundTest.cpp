// Filling a run's word sounds: from the study packs for units from 3 on (each pack once,
// unneeded bodies skipped, shared names read once), from the built-in sounds for units 1 and 2.
#include <gtest/gtest.h>

#include "PackBytes.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/air/file/LoadSaveFile.h"
#include "platform/AssetLibrary.h"
#include "platform/Credentials.h"
#include "platform/Http.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Sound.h"
#include "platform/Symbol.h"
#include "shell/Tamsel.h"

using packtest::mp3Frames;
using packtest::mp3Ms;
using packtest::pack;

namespace {

struct Heard : platform::Lifetime {  // its listeners end with it
    int complete = 0;
    bool bubbles = false;
    void on(platform::Event& e) {
        ++complete;
        bubbles = e.bubbles();
    }
};

// Runs a loader over `names` of `unit` as a module's start loader does; returns the sounds it
// filled (taken from the loader, which is gone by then).
LoadSaveFile::Sounds run(Heard& heard, const std::vector<std::string>& names, std::uint32_t unit,
                         std::vector<char>* letters = nullptr) {
    auto loader = std::make_shared<LoadSaveFile>();
    loader->addEventListener(com::tavrin::LoadingEvent::LOADING_COMPLETE, &heard, &Heard::on);
    loader->init(names, unit, "./");
    loader->start();
    if (letters) *letters = loader->letters();
    return loader->takeSounds();
}

struct WordSounds : ::testing::Test {
    // Whatever the shell's next run says, the loader takes the unit it is given.
    void SetUp() override { Tamsel::startUnit = 1; }
    void TearDown() override { Tamsel::startUnit = 0; }
    LoadSaveFile::Sounds run(const std::vector<std::string>& names, std::vector<char>* letters = nullptr) {
        return ::run(heard, names, 3, letters);
    }

    platform::Harness h;
    Heard heard;
};

}  // namespace

TEST_F(WordSounds, PacksFillEveryNameOnceAndSkipWhatNoWordNeeds) {
    // b.dat: an unneeded body first, of other frames, so a wrong skip shows in every body after it.
    h.files().write("b.dat",
                    pack(3, {{"zzz.mp3", mp3Frames(9, 48000)}, {"bee.mp3", mp3Frames(2)}, {"box.mp3", mp3Frames(5)}}));
    h.files().write("a.dat", pack(1, {{"ant.mp3", mp3Frames(1)}, {"Ant.mp3", mp3Frames(3)}}));
    std::vector<char> letters;
    const auto sounds = run({"bee.mp3", "Ant.mp3", "bee.mp3", "box.mp3", "nope.mp3"}, &letters);

    EXPECT_EQ(heard.complete, 1);  // within start()
    EXPECT_TRUE(heard.bubbles);
    EXPECT_EQ(letters, (std::vector<char>{'b', 'a', 'n'}));  // first occurrence order, each once
    ASSERT_EQ(sounds.size(), 5u);
    EXPECT_NEAR(sounds[0]->length(), mp3Ms(2), 0.5);
    EXPECT_NEAR(sounds[1]->length(), mp3Ms(3), 0.5);  // the capital name, looked up in a.dat exactly
    EXPECT_NEAR(sounds[2]->length(), mp3Ms(2), 0.5);  // the shared name gets the same body
    EXPECT_NEAR(sounds[3]->length(), mp3Ms(5), 0.5);
    EXPECT_TRUE(sounds[4]->empty());  // no n.dat: stays empty
    EXPECT_EQ(sounds[3]->label(), "bytes:" + std::to_string(5 * 417));
}

TEST_F(WordSounds, MissingDamagedOrOddPacksStillComplete) {
    h.files().write("c.dat", "3|2|100^cat.mp3|");  // header promises more than there is
    h.files().write("d.dat", pack(1, {{"dog.mp3", mp3Frames(2)}}));
    const auto sounds = run({"cat.mp3", "egg.mp3", "dog.mp3", "..mp3", "사과.mp3", "", "/x.mp3"});
    EXPECT_EQ(heard.complete, 1);
    EXPECT_TRUE(sounds[0]->empty());
    EXPECT_TRUE(sounds[1]->empty());  // e.dat missing
    EXPECT_NEAR(sounds[2]->length(), mp3Ms(2), 0.5);
    for (std::size_t i = 3; i < sounds.size(); ++i) EXPECT_TRUE(sounds[i]->empty()) << i;
    EXPECT_TRUE(h.traced("c.dat"));
    EXPECT_TRUE(h.traced("e.dat"));
}

TEST_F(WordSounds, OnlyAnInitialAToZOpensAPack) {
    // Names a file name may begin with but a pack letter may not: such packs are never opened,
    // even when a file of that name lies in storage.
    h.files().write("1.dat", pack(1, {{"1up.mp3", mp3Frames(2)}}));
    h.files().write("_.dat", pack(1, {{"_x.mp3", mp3Frames(2)}}));
    h.files().write("k.dat", pack(1, {{"kite.mp3", mp3Frames(3)}}));
    std::vector<char> letters;
    const auto sounds = run({"1up.mp3", "_x.mp3", "kite.mp3"}, &letters);
    EXPECT_EQ(heard.complete, 1);
    EXPECT_EQ(letters, (std::vector<char>{'k'}));
    EXPECT_TRUE(sounds[0]->empty());
    EXPECT_TRUE(sounds[1]->empty());
    EXPECT_NEAR(sounds[2]->length(), mp3Ms(3), 0.5);
    EXPECT_TRUE(h.traced("'1up.mp3'"));
    EXPECT_TRUE(h.traced("'_x.mp3'"));
}

TEST(WordSoundsBuiltIn, UnitsOneAndTwoUseTheArtsSounds) {
    // An art folder whose sound list has $snd_apple.
    platform::Harness::Options options;
    options.assetDir = std::string(TAMSEL_TEST_DATA) + "/sounds";
    platform::Harness h(std::move(options));
    Heard heard;
    // Packs that would answer differently are there, and must not be read.
    h.files().write("a.dat", pack(1, {{"apple.mp3", mp3Frames(7)}}));
    Tamsel::startUnit = 7;  // the shell's next run is not the loader's business
    for (std::uint32_t unit : {1u, 2u}) {
        SCOPED_TRACE(unit);
        heard = {};
        const auto sounds = run(heard, {"apple.mp3", "apple.v2.mp3", "ant.mp3"}, unit);
        ASSERT_EQ(sounds.size(), 3u);
        EXPECT_EQ(heard.complete, 1);
        EXPECT_EQ(sounds[0]->label(), "$snd_apple");
        EXPECT_EQ(sounds[1]->label(), "$snd_apple");  // up to the first "."
        EXPECT_TRUE(sounds[2]->empty());  // not in the art: empty, and a debug line
    }
    Tamsel::startUnit = 0;
    EXPECT_EQ(LoadSaveFile::builtInSymbol("Ant.mp3"), "$snd_Ant");
    EXPECT_EQ(LoadSaveFile::builtInSymbol("noext"), "$snd_noext");
}
