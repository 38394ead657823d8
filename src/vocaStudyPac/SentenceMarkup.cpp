/*
 * Cuts a marked sentence into tokens and gives them pen positions, and strips the marks from a
 * translation while noting where they stood. tokenizeSentence and markedForm both go through
 * findMarks, so the blank token and the marked form are the same text. layoutSentence knows no
 * clips: it asks the caller for widths, and its results point back to the token list by index.
 */
#include "SentenceMarkup.h"

#include <cmath>

#include "platform/Utf8.h"

namespace vocaStudyPac {

namespace {

void addWords(std::vector<SentenceToken>& out, std::string_view text) {
    std::size_t from = 0;
    for (;;) {
        const auto space = text.find(' ', from);
        const auto word = text.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from);
        out.push_back({SentenceToken::Kind::Word, std::string(word)});
        if (space == std::string_view::npos) break;
        out.push_back({SentenceToken::Kind::Gap, ""});
        from = space + 1;
    }
}

// The first "$" and the "^" after it.
bool findMarks(std::string_view s, std::size_t& d, std::size_t& c) {
    d = s.find('$');
    if (d == std::string_view::npos) return false;
    c = s.find('^', d + 1);
    return c != std::string_view::npos;
}

}  // namespace

std::vector<SentenceToken> tokenizeSentence(std::string_view s) {
    std::vector<SentenceToken> out;
    std::size_t d = 0, c = 0;
    if (!findMarks(s, d, c)) {
        addWords(out, s);
        return out;
    }
    // For "I $went^ home", d is 2 and before becomes "I"; the result is I, gap, went, gap, home.
    // The space at the mark is cut off first because addWords would turn it into a gap plus an
    // empty word.
    if (d > 0) {
        std::string_view before = s.substr(0, d);
        if (before.back() == ' ') before.remove_suffix(1);
        addWords(out, before);
        if (s[d - 1] == ' ') out.push_back({SentenceToken::Kind::Gap, ""});
    }
    out.push_back({SentenceToken::Kind::Blank, std::string(s.substr(d + 1, c - d - 1))});
    if (c + 1 < s.size()) {
        std::string_view after = s.substr(c + 1);
        if (after.front() == ' ') {
            out.push_back({SentenceToken::Kind::Gap, ""});
            after.remove_prefix(1);
        }
        addWords(out, after);
    }
    return out;
}

std::string markedForm(std::string_view s) {
    std::size_t d = 0, c = 0;
    return findMarks(s, d, c) ? std::string(s.substr(d + 1, c - d - 1)) : std::string();
}

Translation readTranslation(std::string_view sentenceMean) {
    Translation t;
    std::string text(sentenceMean);
    std::size_t searchFrom = 0;
    for (;;) {
        const auto d = text.find('$', searchFrom);
        if (d == std::string::npos) break;
        const auto c = text.find('^', d + 1);
        if (c == std::string::npos) break;  // an unmatched "$": no more spans
        const std::string inner = text.substr(d + 1, c - d - 1);
        text = text.substr(0, d) + inner + text.substr(c + 1);
        // Counted on the text already stripped, so earlier marks don't shift it. "나는 $갔다^." has d
        // at byte 7 but begin at 3, giving the span [3, 5).
        const std::size_t begin = platform::utf8::count(std::string_view(text).substr(0, d));
        t.spans.emplace_back(begin, begin + platform::utf8::count(inner));
        // Going on behind the inner text leaves a "$" inside a span as written.
        searchFrom = d + inner.size();
    }
    t.text = std::move(text);
    return t;
}

std::vector<Placed> layoutSentence(const std::vector<SentenceToken>& tokens,
                                   const std::function<double(const SentenceToken&)>& width) {
    constexpr double LEFT = 29, TOP = 20, GAP = 25, RIGHT = 957, LINE = 70;
    std::vector<Placed> out;
    double x = LEFT, y = TOP;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == SentenceToken::Kind::Gap) {
            x = std::floor(x + GAP);
            continue;
        }
        const double w = width(tokens[i]);
        // A clip of width 60 at x 900 would reach 960, so it goes to (29, 90) instead; one that
        // ends exactly at 957 stays.
        if (x + w > RIGHT) {
            x = LEFT;
            y += LINE;
        }
        out.push_back({i, x, y});
        x = std::floor(x + w);
    }
    return out;
}

}  // namespace vocaStudyPac
