#pragma once
// The markup of a unit's example sentences: "$" and "^" enclose the tested form of the word in
// the English sentence, and any number of spans to highlight in its Korean translation. The
// sentence is cut into words, gaps and the blank; the translation loses its marks and keeps
// where its spans were (in characters). A "$" with no "^" after it ends the marks: the rest
// stays as written.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vocaStudyPac {

struct SentenceToken {
    enum class Kind { Word, Gap, Blank };
    Kind kind = Kind::Word;
    std::string text;
    bool operator==(const SentenceToken&) const = default;
};

// Words split at every single space (two spaces give an empty word), a gap between
// neighbours, and around the blank a gap only where a space touches its mark. A sentence
// without a "$ ... ^" pair is all words.
std::vector<SentenceToken> tokenizeSentence(std::string_view sentence);
// The text between the first "$" and the "^" after it ("" when there is none).
std::string markedForm(std::string_view sentence);

struct Translation {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) in characters
};
Translation readTranslation(std::string_view sentenceMean);

// Where each word and the blank go: the pen starts at (29, 20), a gap moves it 25 right, a
// clip that would pass x 957 starts a new line 70 lower at x 29; x is cut to whole pixels.
struct Placed {
    std::size_t token = 0;  // index into the tokens
    double x = 0, y = 0;
};
std::vector<Placed> layoutSentence(const std::vector<SentenceToken>& tokens,
                                   const std::function<double(const SentenceToken&)>& width);

}  // namespace vocaStudyPac
