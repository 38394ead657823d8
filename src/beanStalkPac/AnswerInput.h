#pragma once
// The player's typing on the beanstalk keyboard as plain state: the 27 keys, the input the
// bubble shows, the solved word that the next press clears, the held "back" and its repeat,
// and the answer check against the live clouds. The game page wires its key clips, its 100 ms
// repeat timer and its clouds to this; only these keys change the input (the bubble's field
// takes no focus, so no typed or composed text reaches it).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace beanStalkPac {

struct KeySlot {
    const char* text;  // "q" .. "m", "enter" (hidden, no taps) or "back"
    std::int32_t frame;  // resting frame: a letter's place in the alphabet, 27, 28
};
// Slots 0 to 27 of the keyboard clip in QWERTY rows.
const std::array<KeySlot, 28>& keySlots();
inline constexpr std::int32_t kPressed = 30, kLit = 60;

// The word as the player types it: without "'" and ".".
std::string delSymbol(std::string_view word);

// A cloud as the answer check sees it.
struct LiveWord {
    std::string_view word;
    bool alive = false;
};
// The oldest live cloud whose word without its marks equals the input, case aside.
std::optional<std::size_t> answerIndex(const std::vector<LiveWord>& clouds, std::string_view input);

class AnswerInput {
public:
    // The input keeps at most this many letters; a further letter is ignored.
    static constexpr std::size_t kMaxLetters = 50;
    // Repeat ticks that delete nothing before "back" starts deleting.
    static constexpr std::uint32_t kRepeatDelayTicks = 5;

    const std::string& text() const { return text_; }
    bool correcting() const { return correcting_; }
    bool backHeld() const { return backHeld_; }

    // A press on any key clears a solved word first; a press on "back" starts the repeat.
    void press(bool back);
    // A letter released on its key: appended (true) unless the input is full.
    bool letter(char ch);
    // "back" released on its key: the repeat stops and one more character goes.
    void backReleased();
    // The pointer slid off a key: for "back" the repeat stops and nothing more is deleted.
    void slideOff(bool back);
    // One 100 ms tick of the held "back": from the 6th on, a character goes each tick.
    void repeatTick();
    // An answer: the input shows the cloud's word as spelled until the next press or the
    // end of the hop.
    void solved(std::string_view word);
    // The hop ended: a solved word still shown is cleared.
    void hopEnded();
    // The game's end: the repeat stops.
    void stopRepeat();

private:
    void deleteLast();

    std::string text_;
    bool correcting_ = false;
    bool backHeld_ = false;
    std::uint32_t backTicks_ = 0;
};

}  // namespace beanStalkPac
