#pragma once
// Fills the word sounds of one run: the built-in sounds for units 1 and 2, otherwise the
// bodies of the study packs, one pack per initial letter of the sound names. The loader owns
// the sounds it fills; the run takes them when "loading_complete" comes.
//
//   loader->addEventListener(LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
//   loader->init(sndStr_ar, Tamsel::startUnit, "./");
//   loader->start();   // "loading_complete" has been sent when this returns
//   ... in onSounds: snd_ar = loader->takeSounds();
//
// Each pack is read once in one pass: its header, then each body that some word needs (read
// once however many words share it) while the others are skipped unread. A name whose pack is
// missing or damaged, or that no pack lists, keeps an empty sound; "loading_complete" comes in
// every case, so a run never waits for ever.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventDispatcher.h"

namespace platform {
class Sound;
class ByteReader;
}  // namespace platform

class LoadSaveFile : public platform::EventDispatcher {
public:
    using Sounds = std::vector<std::shared_ptr<platform::Sound>>;

    LoadSaveFile();
    ~LoadSaveFile() override;

    // The sound names of the run (one empty sound is made for each), the unit they belong to
    // and the folder of the packs.
    void init(std::vector<std::string> names, std::uint32_t unit, std::string folder);
    // Fills every sound, then sends "loading_complete" (bubbling) on this loader.
    void start();
    // The sounds, one per name in the order of the names; filled once start() has run.
    const Sounds& sounds() const { return sounds_; }
    Sounds takeSounds() { return std::move(sounds_); }
    // Reads the pack of the current letter.
    void load();

    // The initial letters of the names, in the order they first occur (after start()).
    const std::vector<char>& letters() const { return letters_; }
    // The symbol of a built-in word sound: "$snd_" + the name up to its first ".".
    static std::string builtInSymbol(const std::string& soundName);

private:
    void loadBuiltIn();

    Sounds sounds_;
    std::vector<std::string> names_;
    std::uint32_t unit_ = 0;
    std::string folder_;
    std::vector<char> letters_;
    char letter_ = 0;  // the pack being read
};
