/*
 * Compares SHA-256 results with fixed digests, then checks that the raw and hex forms agree with
 * each other and that input is taken by length.
 */
#include "platform/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Digest, Sha256KnownVectors) {
    struct Case {
        std::string input;
        const char* hex;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // The score key of a unit 7 run with no points: "700".
        {"700", "99ee50221221864d50c60baea6f14d8ac2e235cc6e78be6088cd40cc97fca394"},
        // Korean text is digested as its UTF-8 bytes: 한글, 가나다abc.
        {"\xED\x95\x9C\xEA\xB8\x80", "bd87f9bb68b67d2fa1cb82b6751820e946d5b1316d25d5fd96512fb4be44a2a8"},
        {"\xEA\xB0\x80\xEB\x82\x98\xEB\x8B\xA4"
         "abc",
         "a1f94729b826db30ad98b97e502b6fee2545a16ab9a3f22acf85aced2a3b6046"},
    };
    // Prints at most 40 bytes of a failing input, since one case is a million characters long.
    for (const auto& c : cases) EXPECT_EQ(platform::sha256Hex(c.input), c.hex) << c.input.substr(0, 40);
}

TEST(Digest, BinaryInputAndRawForm) {
    // The explicit length keeps all three bytes; from the bare literal the string would end at the
    // NUL.
    const std::string withNul("a\0b", 3);
    EXPECT_NE(platform::sha256Hex(withNul), platform::sha256Hex("a"));  // not cut at the NUL
    const std::string raw = platform::sha256("abc");
    ASSERT_EQ(raw.size(), 32u);
    EXPECT_EQ(platform::toHex(raw), platform::sha256Hex("abc"));
    // 0x00 and 0x0f need their leading zero, and 0xf0 and 0xff are negative where char is signed.
    EXPECT_EQ(platform::toHex(std::string("\x00\x0f\xf0\xff", 4)), "000ff0ff");
}

}  // namespace
