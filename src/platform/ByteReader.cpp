/*
 * Serves small and large reads of one open file through a single window of buffered bytes and a
 * logical position that may lie outside that window. Seeking and skipping only move the position;
 * the next read finds out whether the window still covers it. The integer readers go through
 * read(), so they take over its all-or-nothing result. Failures return an empty result and are
 * also recorded in the status.
 */
#include "ByteReader.h"

#include <algorithm>

namespace platform {

ByteReader::ByteReader(FileSystem& files, std::string_view path) : ByteReader(files.openRead(path)) {}

// The size is taken once here, and later bounds checks compare against it. A null handle leaves
// the size at 0.
ByteReader::ByteReader(std::unique_ptr<RandomAccessFile> file) : file_(std::move(file)) {
    if (file_)
        size_ = file_->size();
    else
        status_ = Status::NotOpen;
}

// The first failure wins: a ShortRead followed by an IoError still reports ShortRead.
void ByteReader::fail(Status s) {
    if (status_ == Status::Ok) status_ = s;
}

bool ByteReader::fill() {
    if (!file_) return false;
    // The window is half open, so an empty buffer matches no position and the first call goes to
    // the file.
    if (pos_ >= bufferStart_ && pos_ < bufferStart_ + buffer_.size()) return true;
    // Reaching the end records no status here; the caller decides whether that is a failure.
    if (pos_ >= size_) return false;
    auto bytes = file_->readAt(pos_, kBufferBytes);
    if (!bytes) {
        fail(Status::IoError);
        return false;
    }
    buffer_ = std::move(*bytes);
    bufferStart_ = pos_;
    if (buffer_.empty()) {
        // The file got shorter than it was when opened.
        size_ = pos_;
        return false;
    }
    return true;
}

bool ByteReader::seek(std::uint64_t position) {
    if (!file_) return false;
    // A position equal to the size is accepted and leaves the reader at its end.
    if (position > size_) {
        fail(Status::ShortRead);
        return false;
    }
    pos_ = position;
    return true;
}

bool ByteReader::skip(std::uint64_t n) {
    if (!file_) return false;
    // Comparing with remaining() avoids computing pos_ + n, which could wrap around for a huge n.
    if (n > remaining()) {
        fail(Status::ShortRead);
        return false;
    }
    pos_ += n;
    return true;
}

std::optional<std::string> ByteReader::read(std::size_t n) {
    if (!file_) return std::nullopt;
    if (n > remaining()) {
        fail(Status::ShortRead);
        return std::nullopt;
    }
    std::string out;
    out.reserve(n);
    // What the buffer already holds, then the rest straight from the file.
    if (pos_ >= bufferStart_ && pos_ < bufferStart_ + buffer_.size()) {
        const std::size_t at = static_cast<std::size_t>(pos_ - bufferStart_);
        out.append(buffer_, at, std::min(n, buffer_.size() - at));
    }
    if (out.size() < n) {
        // A short tail goes through the buffer so that later small reads find it there. fill()
        // works from pos_, which is therefore moved for the call: with 10 bytes buffered and n =
        // 100, the window is reloaded 10 bytes on and gives the other 90.
        if (n - out.size() < kBufferBytes) {
            const std::uint64_t saved = pos_;
            pos_ += out.size();
            const bool filled = fill();
            // Put back before anything can fail, so a failed read consumes nothing.
            pos_ = saved;
            if (filled) out.append(buffer_, 0, std::min(n - out.size(), buffer_.size()));
        } else {
            auto rest = file_->readAt(pos_ + out.size(), n - out.size());
            if (!rest) {
                fail(Status::IoError);
                return std::nullopt;
            }
            out += *rest;
        }
    }
    if (out.size() < n) {
        fail(status_ == Status::Ok ? Status::ShortRead : status_);
        return std::nullopt;
    }
    pos_ += n;
    return out;
}

std::optional<std::string> ByteReader::readUntil(char delimiter, std::size_t maxBytes) {
    if (!file_) return std::nullopt;
    const std::uint64_t start = pos_;
    std::string out;
    while (out.size() < maxBytes) {
        if (!fill()) break;
        const std::size_t at = static_cast<std::size_t>(pos_ - bufferStart_);
        // Capping the chunk makes the delimiter count towards maxBytes: with a limit of 4, "abc"
        // plus the delimiter is found, "abcd" plus the delimiter is not.
        const std::size_t avail = std::min(buffer_.size() - at, maxBytes - out.size());
        const std::string_view chunk(buffer_.data() + at, avail);
        const auto found = chunk.find(delimiter);
        if (found != std::string_view::npos) {
            out.append(chunk.substr(0, found));
            pos_ += found + 1;
            return out;
        }
        out.append(chunk);
        pos_ += avail;
    }
    pos_ = start;
    fail(Status::ShortRead);
    return std::nullopt;
}

std::optional<std::uint8_t> ByteReader::readUInt8() {
    auto b = read(1);
    if (!b) return std::nullopt;
    return static_cast<std::uint8_t>((*b)[0]);
}

namespace {
// Going through unsigned char keeps a byte such as 0xFF from being sign-extended into the higher
// bits.
std::uint32_t byteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
}  // namespace

std::optional<std::uint16_t> ByteReader::readUInt16BE() {
    auto b = read(2);
    if (!b) return std::nullopt;
    return static_cast<std::uint16_t>((byteAt(*b, 0) << 8) | byteAt(*b, 1));
}

std::optional<std::uint16_t> ByteReader::readUInt16LE() {
    auto b = read(2);
    if (!b) return std::nullopt;
    return static_cast<std::uint16_t>((byteAt(*b, 1) << 8) | byteAt(*b, 0));
}

std::optional<std::uint32_t> ByteReader::readUInt32BE() {
    auto b = read(4);
    if (!b) return std::nullopt;
    return (byteAt(*b, 0) << 24) | (byteAt(*b, 1) << 16) | (byteAt(*b, 2) << 8) | byteAt(*b, 3);
}

std::optional<std::uint32_t> ByteReader::readUInt32LE() {
    auto b = read(4);
    if (!b) return std::nullopt;
    return (byteAt(*b, 3) << 24) | (byteAt(*b, 2) << 16) | (byteAt(*b, 1) << 8) | byteAt(*b, 0);
}

}  // namespace platform
