/*
 * Checks ByteReader against files in memory: parsing a small pack, reads cut short, files that are
 * missing or fail, skipping, seeking and integers of either byte order. The tests walk through
 * their bytes in order, so an expected value depends on how far the earlier calls moved the
 * position. Failed calls belong to that walk: they give nullopt or false, and the next call
 * carries on from the same place.
 */
#include "platform/ByteReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::ByteReader;
using platform::MemoryFileSystem;
using platform::RandomAccessFile;
using Status = ByteReader::Status;

// A file in memory that counts the bytes handed out, to show what a reader really reads.
class CountingFile : public RandomAccessFile {
public:
    // The counter is borrowed, not owned, so it must outlive the reader that holds this file.
    explicit CountingFile(std::string bytes, std::size_t* counter) : bytes_(std::move(bytes)), counter_(counter) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t length) override {
        // substr throws for an offset beyond the end, so such a read gives an empty string
        // instead. A length that reaches past the end is cut by substr itself.
        if (offset >= bytes_.size()) return std::string();
        std::string out = bytes_.substr(offset, length);
        *counter_ += out.size();
        return out;
    }

private:
    std::string bytes_;
    std::size_t* counter_;
};

// A study pack: version, count, entries "size^name", then the bodies back to back.
std::string pack() { return "7|3|5^apple.mp3|3^bee.mp3|4^cat.mp3|AAAAABBBCCCC"; }

TEST(ByteReader, ReadsAPackHeaderAndSkipsUnneededBodies) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.write("a.dat", pack()));
    ByteReader r(files, "a.dat");
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.readUntil('|', 16), "7");
    EXPECT_EQ(r.readUntil('|', 16), "3");
    EXPECT_EQ(r.readUntil('|', 256), "5^apple.mp3");
    EXPECT_EQ(r.readUntil('|', 256), "3^bee.mp3");
    EXPECT_EQ(r.readUntil('|', 256), "4^cat.mp3");
    // The header takes 36 of the 48 bytes. Skipping apple's 5 gives 41, and reading bee's 3 gives
    // 44, which is the size less cat's 4.
    EXPECT_TRUE(r.skip(5));
    EXPECT_EQ(r.read(3), "BBB");
    EXPECT_EQ(r.position(), pack().size() - 4);
    EXPECT_EQ(r.read(4), "CCCC");
    EXPECT_TRUE(r.eof());
    EXPECT_TRUE(r.ok());
}

TEST(ByteReader, ShortReadsAreReportedAndConsumeNothing) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.write("a.dat", "12|abc"));
    ByteReader r(files, "a.dat");
    EXPECT_EQ(r.readUntil('|', 1), std::nullopt);  // "12" does not fit in one byte
    EXPECT_EQ(r.status(), Status::ShortRead);
    EXPECT_EQ(r.position(), 0u);
    EXPECT_EQ(r.readUntil('|', 8), "12");  // still readable afterwards
    // Position 3 is just past the delimiter, with three bytes left, so asking for four fails as a
    // whole instead of returning "abc".
    EXPECT_EQ(r.read(4), std::nullopt);  // a body cut short
    EXPECT_EQ(r.position(), 3u);
    EXPECT_FALSE(r.skip(4));
    EXPECT_EQ(r.position(), 3u);
    EXPECT_EQ(r.readUntil('|', 8), std::nullopt);  // no delimiter before the end
    EXPECT_EQ(r.read(3), "abc");
    EXPECT_EQ(r.readUInt8(), std::nullopt);
    EXPECT_FALSE(r.ok());  // the status stays set
    // An empty read needs no bytes, so it succeeds at the end of the file and despite the earlier
    // failure.
    EXPECT_EQ(r.read(0), "");
}

TEST(ByteReader, MissingFileAndIoError) {
    MemoryFileSystem files;
    ByteReader missing(files, "z.dat");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.status(), Status::NotOpen);
    EXPECT_EQ(missing.read(1), std::nullopt);
    // Even a skip of nothing fails without an open file.
    EXPECT_FALSE(missing.skip(0));

    ASSERT_TRUE(files.write("a.dat", "abc"));
    files.failReadsOf("a.dat");
    ByteReader broken(files, "a.dat");
    EXPECT_EQ(broken.read(1), std::nullopt);
    EXPECT_EQ(broken.status(), Status::IoError);
}

TEST(ByteReader, SkippingALargeBodyReadsNothingOfIt) {
    const std::size_t body = 3 * 1024 * 1024;
    std::string bytes = "1|2|" + std::to_string(body) + "^big.mp3|4^end.mp3|";
    const std::size_t header = bytes.size();
    bytes += std::string(body, 'x') + "TAIL";
    std::size_t handedOut = 0;
    ByteReader r(std::make_unique<CountingFile>(bytes, &handedOut));
    // Takes the version, the count and both entries, 30 bytes in all, which leaves the reader at
    // the first body.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(r.readUntil('|', 256));
    EXPECT_EQ(r.position(), header);
    ASSERT_TRUE(r.skip(body));
    EXPECT_EQ(r.read(4), "TAIL");
    EXPECT_LT(handedOut, 200u * 1024);  // a buffer or two, not the body
}

TEST(ByteReader, ReadsAcrossBufferBoundaries) {
    std::string bytes;
    // The pattern repeats only after 256 bytes, so a read that is off by a few bytes compares
    // unequal.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xFF));
    MemoryFileSystem files;
    ASSERT_TRUE(files.write("a.dat", bytes));
    ByteReader r(files, "a.dat");
    std::size_t pos = 0;
    // Small reads, a skip into the middle of the next buffer, a read larger than a buffer.
    for (std::size_t n : {10u, 65520u, 30u, 70000u, 1u, 150000u}) {
        auto got = r.read(n);
        ASSERT_TRUE(got) << "at " << pos;
        EXPECT_EQ(*got, bytes.substr(pos, n)) << "at " << pos;
        pos += n;
        ASSERT_TRUE(r.skip(1000));
        pos += 1000;
    }
    // Goes back from 291561, and the 12 bytes read from here cross offset 65536.
    ASSERT_TRUE(r.seek(65530));
    EXPECT_EQ(r.read(12), bytes.substr(65530, 12));
    EXPECT_FALSE(r.seek(bytes.size() + 1));
    EXPECT_TRUE(r.seek(bytes.size()));
    EXPECT_TRUE(r.eof());
}

TEST(ByteReader, ReadsIntegersInBothByteOrders) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.write("n.bin", std::string("\x12\x34\x12\x34\xDE\xAD\xBE\xEF\xEF\xBE\xAD\xDE\xFF", 13)));
    ByteReader r(files, "n.bin");
    EXPECT_EQ(r.readUInt16BE(), 0x1234);
    // The same two bytes as before, 12 34, now with the low one first.
    EXPECT_EQ(r.readUInt16LE(), 0x3412);
    EXPECT_EQ(r.readUInt32BE(), 0xDEADBEEFu);
    EXPECT_EQ(r.readUInt32LE(), 0xDEADBEEFu);
    EXPECT_EQ(r.readUInt8(), 0xFF);
    EXPECT_EQ(r.readUInt16BE(), std::nullopt);
}

}  // namespace
