/*
 * Parses and checks the header of a study pack. readHeader() takes one "|"-ended field after
 * another from the reader, turns the numbers into values through digits(), and compares the
 * declared sizes with the real file size. parse() wraps bytes in a MemoryFile and goes through the
 * same function, so both sources meet the same rules. Failures after the reader is built leave a
 * reason through fail() and yield nullopt.
 */
#include "com/tavrin/air/file/PackFile.h"

#include <limits>
#include <memory>

#include "platform/ByteReader.h"
#include "platform/FileSystem.h"

namespace {

// Decimal digits only (no sign, no blanks), at most `max`.
std::optional<std::uint64_t> digits(std::string_view text, std::uint64_t max) {
    // The largest 19-digit number, 9999999999999999999, is still below 2^64, so the loop cannot
    // overflow and the comparison with max can wait until after it.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

// A RandomAccessFile over bytes in memory, so that a download is checked by the same reader.
class MemoryFile : public platform::RandomAccessFile {
public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t length) override {
        // The end of the data reads as an empty string, not as an error; substr() would throw for
        // an offset beyond the size. A length that runs past the end is cut by substr().
        if (offset >= bytes_.size()) return std::string();
        return std::string(bytes_.substr(static_cast<std::size_t>(offset), length));
    }

private:
    // Only a view: the bytes must outlive this object, as they do for the length of a parse()
    // call.
    std::string_view bytes_;
};

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool PackFile::isPackName(std::string_view name) {
    return name.size() == 5 && name[0] >= 'a' && name[0] <= 'z' && name.substr(1) == ".dat";
}

std::optional<PackFile::Header> PackFile::readHeader(platform::ByteReader& reader, std::string* why) {
    if (!reader.isOpen()) {
        fail(why, "파일이 없습니다");
        return std::nullopt;
    }
    Header h;
    auto field = [&](const char* what) -> std::optional<std::string> {
        auto f = reader.readUntil('|', kMaxFieldBytes);
        if (!f) fail(why, std::string("머리말이 잘렸습니다 (") + what + ")");
        return f;
    };
    auto versionText = field("version");
    if (!versionText) return std::nullopt;
    // Capped at the int32 maximum so that the narrowing cast below keeps the value.
    auto version = digits(*versionText, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
    if (!version) {
        fail(why, "버전이 숫자가 아닙니다");
        return std::nullopt;
    }
    h.version = static_cast<std::int32_t>(*version);

    auto countText = field("count");
    if (!countText) return std::nullopt;
    auto count = digits(*countText, kMaxCount);
    if (!count || *count == 0) {
        fail(why, "소리 개수가 잘못되었습니다");
        return std::nullopt;
    }
    h.entries.reserve(static_cast<std::size_t>(*count));
    const std::uint64_t fileSize = reader.size();
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto entry = field("entry");
        if (!entry) return std::nullopt;
        const auto caret = entry->find('^');
        // Both the "^" and a name after it are required: "120^" has its caret at 3 and a length of
        // 4, so it is refused. An entry such as "^a.mp3" gets through here but fails in digits(),
        // which refuses empty text.
        if (caret == std::string::npos || caret + 1 >= entry->size()) {
            fail(why, "항목 " + std::to_string(i) + "의 형식이 잘못되었습니다");
            return std::nullopt;
        }
        auto size = digits(std::string_view(*entry).substr(0, caret), fileSize);
        if (!size) {
            fail(why, "항목 " + std::to_string(i) + "의 크기가 잘못되었습니다");
            return std::nullopt;
        }
        h.bodyBytes += *size;
        // Checked after each addition, so the running sum never grows by more than one file size
        // beyond the limit before it is caught.
        if (h.bodyBytes > fileSize) {
            fail(why, "소리의 크기 합이 파일보다 큽니다");
            return std::nullopt;
        }
        h.entries.push_back({*size, entry->substr(caret + 1)});
    }
    h.headerBytes = reader.position();
    // The sum must match exactly: "1|1|5^a.mp3|" is 12 header bytes and declares 5 body bytes, so
    // the file has to be 17 bytes long.
    if (h.headerBytes + h.bodyBytes != fileSize) {
        fail(why,
             "파일 길이(" + std::to_string(fileSize) + ")가 머리말과 맞지 않습니다 (" +
                 std::to_string(h.headerBytes + h.bodyBytes) + ")");
        return std::nullopt;
    }
    if (!reader.ok()) {
        fail(why, "읽기 오류");
        return std::nullopt;
    }
    return h;
}

std::optional<PackFile::Header> PackFile::parse(std::string_view bytes, std::string* why) {
    platform::ByteReader reader(std::make_unique<MemoryFile>(bytes));
    return readHeader(reader, why);
}
