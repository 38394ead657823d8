/*
 * Pins down how UTF-8 text is counted, checked, decoded, repaired, encoded and cut, with the rule
 * that malformed bytes count as characters instead of stopping the work. Counting, decoding and
 * stepping backwards must split the same bytes at the same places, so the tests check these
 * functions against each other as well as against fixed results. Expected strings are written as
 * raw byte escapes, which keeps them independent of the functions under test. No state is shared
 * beyond three constant sample characters.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace u8 = platform::utf8;

namespace {

// 가 (U+AC00, 3 bytes), 😀 (U+1F600, 4 bytes), é (U+00E9, 2 bytes).
const std::string kGa = "\xEA\xB0\x80";
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::string kE = "\xC3\xA9";

struct CountCase {
    const char* label;
    std::string bytes;
    std::size_t chars;
    bool valid;
};

TEST(Utf8, CountsCharactersNotBytes) {
    // A sequence that is merely cut short counts once, while bytes that could never begin a valid
    // sequence count one by one. So F0 9F 98 is 1 character, but E0 80 AF is 3, because 80 may not
    // follow E0. The adjacent string literals are split after an escape such as \x80 because a
    // following b would be read as another hex digit.
    const CountCase cases[] = {
        {"empty", "", 0, true},
        {"ascii", "apple", 5, true},
        {"hangul", "\xED\x95\x9C\xEA\xB8\x80", 2, true},  // 한글
        {"mixed", "a" + kGa + kSmile + kE, 4, true},
        {"real replacement char", "\xEF\xBF\xBD", 1, true},
        {"stray continuation",
         "a\x80"
         "b",
         3, false},
        {"two stray continuations", "\x80\x80", 2, false},
        {"cut 3-byte sequence then ascii",
         "\xEA\xB0"
         "a",
         2, false},
        {"cut 4-byte sequence at end", "\xF0\x9F\x98", 1, false},
        {"overlong slash", "\xC0\xAF", 2, false},
        {"overlong 3-byte", "\xE0\x80\xAF", 3, false},
        {"surrogate", "\xED\xA0\x80", 3, false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, false},
        {"invalid lead FF",
         "\xFF"
         "a",
         2, false},
        {"lead then lead", "\xEA" + kGa, 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8::count(c.bytes), c.chars) << c.label;
        EXPECT_EQ(u8::isValid(c.bytes), c.valid) << c.label;
        // Decoding yields one code point for each counted character, including one per malformed
        // part, so its size has to equal the count even for invalid input.
        EXPECT_EQ(u8::decode(c.bytes).size(), c.chars) << c.label;
    }
}

TEST(Utf8, DecodesCodePointsAndReplacesMalformedParts) {
    EXPECT_EQ(u8::decode("a" + kGa + kSmile + kE), (std::u32string{U'a', 0xAC00, 0x1F600, 0xE9}));
    // The cut sequence becomes one U+FFFD and the byte that broke it is decoded on its own.
    EXPECT_EQ(u8::decode("\xEA\xB0"
                         "a"),
              (std::u32string{u8::kReplacement, U'a'}));
    EXPECT_EQ(u8::sanitize("x\xEA\xB0"
                           "a\xFF"),
              "x\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
    EXPECT_EQ(u8::sanitize("ok" + kGa), "ok" + kGa);
}

TEST(Utf8, EncodesEveryLengthAndRefusesNonCharacters) {
    EXPECT_EQ(u8::encode(U'A'), "A");
    EXPECT_EQ(u8::encode(char32_t{0xE9}), kE);
    EXPECT_EQ(u8::encode(char32_t{0xAC00}), kGa);
    EXPECT_EQ(u8::encode(char32_t{0x1F600}), kSmile);
    EXPECT_EQ(u8::encode(char32_t{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(u8::encode(char32_t{0x110000}), "\xEF\xBF\xBD");
    // These values sit on the edges where the encoded length changes: 0x7FF is the last of 2
    // bytes, 0x800 the first of 3, 0xFFFF the last of 3 and 0x10000 the first of 4. 0x10FFFF is
    // the highest code point there is.
    const std::u32string round = {U'a', 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    EXPECT_EQ(u8::decode(u8::encode(round)), round);
}

TEST(Utf8, SubstrCutsOnCharacterBoundaries) {
    const std::string s = "a" + kGa + kSmile + kE + "z";  // 5 characters
    EXPECT_EQ(u8::substr(s, 1, 2), kGa + kSmile);
    EXPECT_EQ(u8::substr(s, 3), kE + "z");
    EXPECT_EQ(u8::substr(s, 4, 100), "z");
    EXPECT_EQ(u8::substr(s, 5), "");
    EXPECT_EQ(u8::substr(s, 99, 1), "");
    EXPECT_EQ(u8::truncate(s, 2), "a" + kGa);
    EXPECT_EQ(u8::truncate(s, 0), "");
    // The offset is in bytes although the index is in characters: 1 byte for a plus 3 for kGa
    // gives 4. An index past the end yields the byte size.
    EXPECT_EQ(u8::byteOffset(s, 2), 4u);
    EXPECT_EQ(u8::byteOffset(s, 50), s.size());
    // Malformed bytes count as characters and are kept as they are.
    const std::string bad = "\x80" + kGa + "\xEA\xB0";
    EXPECT_EQ(u8::substr(bad, 1, 1), kGa);
    EXPECT_EQ(u8::substr(bad, 2), "\xEA\xB0");
}

TEST(Utf8, PreviousStartStepsBackOneCharacter) {
    const std::string s = "a" + kGa + kSmile;
    EXPECT_EQ(u8::previousStart(s, s.size()), 4u);
    EXPECT_EQ(u8::previousStart(s, 4), 1u);
    EXPECT_EQ(u8::previousStart(s, 1), 0u);
    EXPECT_EQ(u8::previousStart(s, 0), 0u);
    // A run of stray continuation bytes after a complete character: one byte at a time.
    const std::string bad = kE + "\xA9\xA9";
    // The bytes are C3 A9 A9 A9. Only the first A9 belongs to C3, so the steps from the end go 4,
    // 3, 2 and then 0, jumping over the whole two-byte character.
    EXPECT_EQ(u8::previousStart(bad, 4), 3u);
    EXPECT_EQ(u8::previousStart(bad, 3), 2u);
    EXPECT_EQ(u8::previousStart(bad, 2), 0u);
    // Agrees with a forward walk everywhere in a messy string.
    const std::string messy = "\x80" + kGa +
        "\xEA\xB0"
        "b\xF0\x9F" +
        kSmile + "\xFF\xC3";
    std::size_t pos = 0, prev = 0;
    // The loop relies on decodeAt moving pos forward on every call, malformed bytes included;
    // otherwise it would not end. The starts visited are 0, 1, 4, 6, 7, 9, 13 and 14, and stepping
    // back from each new pos must give the start just left.
    while (pos < messy.size()) {
        prev = pos;
        u8::decodeAt(messy, pos);
        EXPECT_EQ(u8::previousStart(messy, pos), prev) << "at " << pos;
    }
}

}  // namespace
