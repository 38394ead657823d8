#include "Utf8.h"

namespace platform::utf8 {

char32_t decodeAt(std::string_view s, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;

    int need = 0;
    char32_t cp = 0;
    // The allowed range of the first continuation byte; it excludes overlongs, surrogates and
    // values past U+10FFFF. Later continuation bytes are always 80..BF.
    unsigned char lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        return kReplacement;  // continuation byte or a lead that never starts a valid sequence
    }

    for (int i = 0; i < need; ++i) {
        if (pos >= s.size()) return kReplacement;
        const unsigned char c = byte(pos);
        if (c < lower || c > upper) return kReplacement;  // `c` starts the next character
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
        ++pos;
    }
    return cp;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) out.push_back(decodeAt(s, pos));
    return out;
}

std::size_t count(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) decodeAt(s, pos);
    return n;
}

bool isValid(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t cp = decodeAt(s, pos);
        // A real U+FFFD is three bytes; a malformed subsequence yields it from fewer or
        // from a byte that is not EF.
        if (cp == kReplacement && !(pos - start == 3 && static_cast<unsigned char>(s[start]) == 0xEF)) return false;
    }
    return true;
}

std::size_t byteOffset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < s.size(); ++i) decodeAt(s, pos);
    return pos;
}

std::string_view substr(std::string_view s, std::size_t start, std::size_t n) {
    const std::size_t begin = byteOffset(s, start);
    std::size_t end = begin;
    for (std::size_t i = 0; i < n && end < s.size(); ++i) decodeAt(s, end);
    return s.substr(begin, end - begin);
}

std::size_t previousStart(std::string_view s, std::size_t end) {
    if (end > s.size()) end = s.size();
    if (end == 0) return 0;
    // Every byte that is not a continuation byte begins a character (a sequence never takes
    // one in), so a forward walk from the last such byte before `end` is in step with a walk
    // from the start.
    std::size_t pos = end - 1;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
    std::size_t last = pos;
    while (pos < end) {
        last = pos;
        decodeAt(s, pos);
    }
    return last;
}

void append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append(out, cp);
    return out;
}

std::string sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t cp = decodeAt(s, pos);
        if (cp == kReplacement)
            append(out, cp);
        else
            out.append(s.substr(start, pos - start));
    }
    return out;
}

}  // namespace platform::utf8
