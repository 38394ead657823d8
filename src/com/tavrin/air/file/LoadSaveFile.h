#pragma once
// Fills the word sounds of one run: the built-in sounds for units 1 and 2, otherwise the
// bodies of the study packs, one pack per initial letter of the sound names.
//
//   loader->addEventListener(LoadingEvent::LOADING_COMPLETE, this, &StudyData::onSounds);
//   loader->init(sounds, names, "", "./");
//   loader->start();   // "loading_complete" has been sent when this returns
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

    // Takes the caller's lists (one sound per name, filled in place; the caller keeps them alive
    // until start() returns) and the folder of the packs. The file name is not used.
    void init(Sounds& sounds, const std::vector<std::string>& names, const std::string& fileName,
              const std::string& folder);
    // Fills every sound, then sends "loading_complete" (bubbling) on this loader.
    void start();
    // Reads the pack of the current letter.
    void load();

    // The initial letters of the names, in the order they first occur (after start()).
    const std::vector<char>& letters() const { return letters_; }
    // The symbol of a built-in word sound: "$snd_" + the name up to its first ".".
    static std::string builtInSymbol(const std::string& soundName);

private:
    void loadBuiltIn();
    std::shared_ptr<platform::Sound>& soundAt(std::size_t i);

    Sounds* sounds_ = nullptr;
    std::vector<std::string> names_;
    std::string folder_;
    std::vector<char> letters_;
    char letter_ = 0;  // the pack being read
};
