/*
 * Fills the blank of a card one letter at a time. The constructor, type() and back() all finish in
 * enterOthers(), so between calls the typed text never stops before a non-letter of the word, and
 * its UTF-8 copy matches it.
 */
#include "CardTyping.h"

#include "platform/Utf8.h"

namespace vocaStudyPac {

namespace {
char32_t lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

CardTyping::CardTyping(const std::string& word, const std::string& sentenceForm) : word_(platform::utf8::decode(word)) {
    const std::u32string form = platform::utf8::decode(sentenceForm);
    for (std::size_t i = 0; i < word_.size(); ++i) upper_.push_back(i < form.size() && form[i] < 91);
    enterOthers();
}

void CardTyping::enterOthers() {
    while (typed_.size() < word_.size() && !isLetter(word_[typed_.size()])) typed_ += word_[typed_.size()];
    blank_ = platform::utf8::encode(typed_);
}

bool CardTyping::upperAt(std::size_t position) const { return position < upper_.size() && upper_[position]; }

void CardTyping::type(char letter) {
    char32_t c = static_cast<unsigned char>(letter);
    if (upperAt(typed_.size()) && c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    typed_ += c;
    enterOthers();
}

void CardTyping::back() {
    if (typed_.empty()) return;
    while (!typed_.empty() && !isLetter(typed_.back())) typed_.pop_back();
    // With "o'" typed for "o'clock", the loop above drops the "'" and this line the "o". Without
    // the loop, enterOthers() would put the "'" straight back.
    if (!typed_.empty()) typed_.pop_back();
    enterOthers();
}

bool CardTyping::solved() const {
    if (typed_.size() != word_.size()) return false;
    // The lengths are equal here, so one index serves both strings.
    for (std::size_t i = 0; i < word_.size(); ++i)
        if (lower(typed_[i]) != lower(word_[i])) return false;
    return true;
}

std::set<char> CardTyping::hintLetters() const {
    std::set<char> out;
    for (char32_t c : word_)
        if (isLetter(c)) out.insert(static_cast<char>(lower(c)));
    return out;
}

}  // namespace vocaStudyPac
