#pragma once
// The study-pack file: a text header, then the sounds' MP3 bodies back to back.
//
//   version|count|size^name|size^name|...|<body 1><body 2>...
//
// The header is ASCII, one byte per character; the first body begins right after the "|" that
// ends the last entry, and nothing follows the last body. Every reader goes through
// readHeader, which bounds what it accepts: a header that is cut short, a number that is not
// decimal digits, a count or size out of range, or sizes that do not add up to the file's
// length make the pack damaged, and a damaged pack counts as missing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ByteReader;
class FileSystem;
}  // namespace platform

class PackFile {
public:
    struct Entry {
        std::uint64_t size = 0;
        std::string name;
    };
    struct Header {
        std::int32_t version = 0;
        std::vector<Entry> entries;
        std::uint64_t headerBytes = 0;  // where the first body begins
        std::uint64_t bodyBytes = 0;  // the sizes summed
    };

    // Limits of what a pack may declare.
    static constexpr std::uint32_t kMaxCount = 100000;
    static constexpr std::size_t kMaxFieldBytes = 1024;

    // Reads the header from the reader's position (the start of the file) and leaves the
    // reader at the first body. nullopt, with the reason in `why`, for a damaged pack.
    static std::optional<Header> readHeader(platform::ByteReader& reader, std::string* why = nullptr);
    // The same over bytes held in memory (a download before it is written).
    static std::optional<Header> parse(std::string_view bytes, std::string* why = nullptr);

    // A pack file name: one lower-case letter a to z and ".dat".
    static bool isPackName(std::string_view name);
};
