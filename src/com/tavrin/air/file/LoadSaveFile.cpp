/*
 * Fills a list of sounds that runs parallel to a list of names, so index i means the same word in
 * both. init() has to come first, since it makes the empty sounds that start() then fills. start()
 * either looks up built-in symbols or gathers the initial letters and calls load() for each,
 * handing the letter over in letter_. load() walks one pack and matches its entries to the names.
 */
#include "com/tavrin/air/file/LoadSaveFile.h"

#include <algorithm>

#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/air/file/PackFile.h"
#include "platform/ByteReader.h"
#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "platform/Sound.h"

LoadSaveFile::LoadSaveFile() = default;
LoadSaveFile::~LoadSaveFile() = default;

void LoadSaveFile::init(std::vector<std::string> names, std::uint32_t unit, std::string folder) {
    names_ = std::move(names);
    unit_ = unit;
    folder_ = std::move(folder);
    letters_.clear();
    sounds_.clear();
    sounds_.reserve(names_.size());
    // Names that occur twice still get a sound object each, which keeps the indexes aligned.
    for (std::size_t i = 0; i < names_.size(); ++i) sounds_.push_back(std::make_shared<platform::Sound>());
}

std::string LoadSaveFile::builtInSymbol(const std::string& soundName) {
    // Without a "." find() gives npos and substr() takes the whole name: "apple.mp3" and "apple"
    // both give "$snd_apple".
    return "$snd_" + soundName.substr(0, soundName.find('.'));
}

void LoadSaveFile::loadBuiltIn() {
    // A symbol is looked up in the art's fixed sound list only; a name never becomes a path.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i].empty()) continue;
        sounds_[i] = platform::Sound::fromSymbol(builtInSymbol(names_[i]));
    }
}

void LoadSaveFile::start() {
    // Keeps a shared loader alive until this returns, even if a listener lets go of its last
    // owner.
    auto keep = weak_from_this().lock();
    if (!names_.empty()) {
        if (unit_ < 3) {
            loadBuiltIn();
        } else {
            for (const auto& name : names_) {
                if (name.empty()) continue;
                char c = name.front();
                // Folding only picks the pack; load() compares names exactly, so "Apple.mp3" opens
                // a.dat but needs an entry spelled "Apple.mp3".
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                if (c < 'a' || c > 'z') {
                    platform::trace("LoadSaveFile: '" + name + "'의 소리 묶음이 없습니다 (첫 글자가 a-z가 아님).");
                    continue;
                }
                if (std::find(letters_.begin(), letters_.end(), c) == letters_.end()) letters_.push_back(c);
            }
            for (char c : letters_) {
                letter_ = c;
                load();
            }
        }
    }
    dispatchEvent(com::tavrin::LoadingEvent(com::tavrin::LoadingEvent::LOADING_COMPLETE, true));
}

void LoadSaveFile::load() {
    // The letters are those start() collected: a to z only.
    const std::string packName = std::string(1, letter_) + ".dat";
    const auto path = platform::joinChecked(folder_, packName);
    if (!path) return;
    platform::ByteReader reader(platform::Runtime::current().files(), *path);
    if (!reader.isOpen()) {
        platform::trace("LoadSaveFile: " + packName + " 이(가) 없습니다; 그 소리는 비어 있습니다.");
        return;
    }
    std::string why;
    const auto header = PackFile::readHeader(reader, &why);
    if (!header) {
        platform::trace("LoadSaveFile: " + packName + " 이(가) 손상되었습니다 (" + why + ").");
        return;
    }
    for (const auto& entry : header->entries) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == entry.name) at.push_back(i);
        if (at.empty()) {
            // Bodies carry no markers of their own, so an unwanted one must be passed by its exact
            // size for the next read to start at the right byte.
            reader.skip(entry.size);
            continue;
        }
        auto body = reader.read(static_cast<std::size_t>(entry.size));
        if (!body) {
            platform::trace("LoadSaveFile: " + packName + " 읽기 실패.");
            return;
        }
        for (std::size_t i : at) sounds_[i]->loadCompressedData(*body);
    }
}
