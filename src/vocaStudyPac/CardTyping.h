#pragma once
// The blank of a flash card as the child types the word into it. Only letters are typed; any
// other character of the word (".", "'", a hyphen, a space) is entered by the card itself when
// the blank reaches its place, also before the first letter. A typed letter is a capital where
// the sentence writes a capital (any character code below 91). Back takes the last letter,
// with the characters the card entered after it. The blank is right when it is the word, in
// any letter case; wrong letters stay until taken back.
#include <set>
#include <string>
#include <vector>

namespace vocaStudyPac {

class CardTyping {
public:
    // The word as listed and the form the sentence writes between its marks.
    CardTyping(const std::string& word, const std::string& sentenceForm);

    void type(char letter);  // a lower-case letter as on the key
    void back();
    bool solved() const;

    const std::string& blank() const { return blank_; }
    // The lower-case letters of the word: the live keys.
    std::set<char> hintLetters() const;
    // Whether a letter typed at a position is put in upper case (0 past the word).
    bool upperAt(std::size_t position) const;

private:
    void enterOthers();
    static bool isLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    std::u32string word_;
    std::vector<bool> upper_;
    std::u32string typed_;  // by character
    std::string blank_;  // the same as UTF-8
};

}  // namespace vocaStudyPac
