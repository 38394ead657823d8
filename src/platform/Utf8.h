#pragma once
// UTF-8 helpers. Text in this app is UTF-8 everywhere; lengths, limits and cuts count
// characters (code points), never bytes.
//
// Malformed input is never rejected outright: each maximal ill-formed subsequence (a stray
// continuation byte, a lead byte whose sequence is cut short, an overlong form, a surrogate, a
// value above U+10FFFF) counts as one character and decodes to U+FFFD. Counting, cutting and
// decoding all use this same split, so a cut never lands inside a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr std::size_t npos = std::string_view::npos;

// Decodes the character starting at byte `pos` (pos < s.size()) and moves `pos` past it.
char32_t decodeAt(std::string_view s, std::size_t& pos);

// The code points of `s`.
std::u32string decode(std::string_view s);

// Number of characters.
std::size_t count(std::string_view s);

// True when `s` is well-formed UTF-8.
bool isValid(std::string_view s);

// Byte offset of character `index`; s.size() when index >= count(s).
std::size_t byteOffset(std::string_view s, std::size_t index);

// Characters [start, start + n) as bytes of `s` (malformed bytes are kept as they are).
// Out-of-range parts are clipped.
std::string_view substr(std::string_view s, std::size_t start, std::size_t n = npos);

// The first `n` characters.
inline std::string_view truncate(std::string_view s, std::size_t n) { return substr(s, 0, n); }

// Byte offset where the character ending at `end` begins (for removing the last character).
// 0 when end is 0.
std::size_t previousStart(std::string_view s, std::size_t end);

// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF append U+FFFD.
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);
std::string encode(std::u32string_view cps);

// `s` with every malformed subsequence replaced by U+FFFD.
std::string sanitize(std::string_view s);

}  // namespace platform::utf8
