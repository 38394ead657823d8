#pragma once
// Sequential reads of one file of a FileSystem, with a position: the reader of the study packs
// (a text header read a character at a time, then bodies read or skipped by size). Reads go
// through a small buffer over an open handle, so skipping a body reads nothing and a large
// file is never loaded whole.
//
// A read that finds fewer bytes than asked returns nothing, consumes nothing and sets
// status() to ShortRead; an I/O error sets IoError. The status stays set (later reads still
// work where they can), so a caller may read a whole header and check once at the end.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FileSystem.h"

namespace platform {

class ByteReader {
public:
    enum class Status { Ok, NotOpen, ShortRead, IoError };

    // Opens `path`; status() is NotOpen when the file is missing.
    ByteReader(FileSystem& files, std::string_view path);
    explicit ByteReader(std::unique_ptr<RandomAccessFile> file);

    bool isOpen() const { return file_ != nullptr; }
    Status status() const { return status_; }
    bool ok() const { return status_ == Status::Ok; }

    std::uint64_t size() const { return size_; }
    std::uint64_t position() const { return pos_; }
    std::uint64_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    bool eof() const { return pos_ >= size_; }

    // Moves to an absolute position; past the end it fails as a short read and stays put.
    bool seek(std::uint64_t position);
    // Moves forward by `n` bytes without reading them.
    bool skip(std::uint64_t n);

    // Exactly `n` bytes, or nullopt.
    std::optional<std::string> read(std::size_t n);
    // `n` bytes as UTF-8 text (the bytes as they are; utf8::sanitize cleans them).
    std::optional<std::string> readUTFBytes(std::size_t n) { return read(n); }
    // Bytes up to the next `delimiter`, which is consumed and not returned; nullopt when the
    // delimiter is not found within `maxBytes` bytes or before the end (nothing consumed).
    std::optional<std::string> readUntil(char delimiter, std::size_t maxBytes);

    std::optional<std::uint8_t> readUInt8();
    std::optional<std::uint16_t> readUInt16BE();
    std::optional<std::uint16_t> readUInt16LE();
    std::optional<std::uint32_t> readUInt32BE();
    std::optional<std::uint32_t> readUInt32LE();

private:
    // Makes sure the buffer holds the byte at pos_ (and more when the file has them).
    bool fill();
    void fail(Status s);

    static constexpr std::size_t kBufferBytes = 64 * 1024;

    std::unique_ptr<RandomAccessFile> file_;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;
    std::string buffer_;  // bytes of the file from bufferStart_
    std::uint64_t bufferStart_ = 0;
    Status status_ = Status::Ok;
};

}  // namespace platform
