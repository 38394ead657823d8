#pragma once
// The start and end replies of a typing game run, read in full before anything is spent or
// stored. What one game's start needs (the words it can play, how a reply for another member
// counts) comes with the game's rules.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Xml.h"

namespace miniGame {

// What makes one game's start its own.
struct StartRules {
    const char* practicePath = "";  // level 0
    const char* startPath = "";
    // A field sent after the picks (the valley's companion); none when this is empty.
    const char* extraField = nullptr;
    std::function<std::string()> extraValue;
    // How many words a game needs, and whether one word of the reply can be played.
    std::size_t minWords = 1, maxWords = 20;
    std::function<bool(std::string_view word, std::string_view mean, std::string_view snd)> playable;
    // A reply naming another member is dropped silently, rather than failed.
    bool ignoreOtherMember = false;
    // The toast of a start without a leading genie.
    const char* noLeaderText = "";
};

struct StartReply {
    std::int64_t useCoin = 0;
    std::vector<std::string> words, means, sounds;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> successKind, successNum, failKind, failNum;
};

enum class StartVerdict { Playable, OtherMember, Faulty };

// The start reply for `member`; `reply` is filled only as far as the reading went.
StartVerdict readStartReply(const platform::XmlNode& root, const StartRules& rules, std::uint32_t member,
                            StartReply& reply);

struct EndReply {
    std::uint32_t bestScore = 0, studyMin = 0, endDate = 0;
    std::int32_t coin = 0, cookie = 0;
};

// The end reply with its numbers and a real date; nothing otherwise.
std::optional<EndReply> readEndReply(const platform::XmlNode& root);

}  // namespace miniGame
