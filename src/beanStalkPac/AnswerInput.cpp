/*
 * Turns key events into the typed text and looks that text up among the live clouds. A key's press
 * comes before its release: press() drops a solved word still on show, so the letter() or
 * backReleased() that follows works on an empty text. The correcting_ flag marks the text as a
 * solved word, and backHeld_ with backTicks_ times the repeat.
 */
#include "beanStalkPac/AnswerInput.h"

#include "platform/Utf8.h"

namespace beanStalkPac {

namespace {

// Folds ASCII capitals only; any other byte passes unchanged, so an accented letter must match
// byte for byte.
char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

const std::array<KeySlot, 28>& keySlots() {
    static const std::array<KeySlot, 28> kSlots{{
        {"q", 17}, {"w", 23}, {"e", 5},  {"r", 18}, {"t", 20}, {"y", 25},     {"u", 21},
        {"i", 9},  {"o", 15}, {"p", 16}, {"a", 1},  {"s", 19}, {"d", 4},      {"f", 6},
        {"g", 7},  {"h", 8},  {"j", 10}, {"k", 11}, {"l", 12}, {"z", 26},     {"x", 24},
        {"c", 3},  {"v", 22}, {"b", 2},  {"n", 14}, {"m", 13}, {"enter", 27}, {"back", 28},
    }};
    return kSlots;
}

std::string delSymbol(std::string_view word) {
    std::string out;
    for (char ch : word) {
        if (ch != '\'' && ch != '.') out += ch;
    }
    return out;
}

// Only the cloud's word loses its marks, not the input: "cant" finds "can't", but "can't" finds
// nothing. With the same word on two live clouds the lower index wins.
std::optional<std::size_t> answerIndex(const std::vector<LiveWord>& clouds, std::string_view input) {
    if (input.empty()) return std::nullopt;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        if (!clouds[i].alive) continue;
        const std::string word = delSymbol(clouds[i].word);
        if (word.size() != input.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < word.size() && same; ++k) same = lower(word[k]) == lower(input[k]);
        if (same) return i;
    }
    return std::nullopt;
}

void AnswerInput::press(bool back) {
    if (correcting_) {
        text_.clear();
        correcting_ = false;
    }
    if (back) {
        backHeld_ = true;
        backTicks_ = 0;
    }
}

bool AnswerInput::letter(char ch) {
    if (ch < 'a' || ch > 'z' || text_.size() >= kMaxLetters) return false;
    text_ += ch;
    return true;
}

void AnswerInput::backReleased() {
    stopRepeat();
    deleteLast();
}

void AnswerInput::slideOff(bool back) {
    if (back) stopRepeat();
}

void AnswerInput::repeatTick() {
    if (!backHeld_) return;
    // The test comes before the count goes up, so calls that find 0 to 4 only count and the one
    // that finds 5 deletes first.
    if (backTicks_ >= kRepeatDelayTicks) deleteLast();
    ++backTicks_;
}

void AnswerInput::solved(std::string_view word) {
    text_ = std::string(word);
    correcting_ = true;
}

void AnswerInput::hopEnded() {
    if (!correcting_) return;
    text_.clear();
    correcting_ = false;
}

void AnswerInput::stopRepeat() {
    backHeld_ = false;
    backTicks_ = 0;
}

void AnswerInput::deleteLast() {
    if (text_.empty()) return;
    // A solved word may hold more than the keys give; never cut a character in half.
    text_.erase(platform::utf8::previousStart(text_, text_.size()));
}

}  // namespace beanStalkPac
