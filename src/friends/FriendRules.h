#pragma once
// The rules of the friend pages that hold apart from any screen: the nickname search check,
// the two-line limit of a note, the crediting of a claimed present and the friendship gain.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Friend;
class Note;
namespace platform {
class TextField;
}

namespace friends {

// The refusal text of a search text, in the order of the checks: empty; a character other
// than a-z, A-Z, 0-9 or a Hangul syllable (U+AC00 to U+D7A3); fewer than 2 or more than 8
// characters. Nothing when the text may be sent.
std::optional<std::string> searchRefusal(std::string_view text);

// Removes whole characters from the end of the field's text until it shows at most
// `maxLines` lines (a paste or an IME commit may add several at once). True when it cut.
bool keepLines(platform::TextField& field, int maxLines);

// What a claimed present credited: the popup it asks for, and its text besides the name.
struct Claim {
    bool snack = false;  // popup "1300", else "1310"
    std::string popupText;  // "1310" only
};
// Credits the present of `note` once: coin bundles 20 and 21 pay 100,000 and 240,000 coins
// whatever the count, any other item adds its count held at the item's limit; the note is
// marked claimed. Nothing for a note without a present or already claimed.
std::optional<Claim> creditPresent(Note& note);

// Adds a signed friendship gain, the sum held within 0..9,999,999.
void addFriendship(Friend& f, std::int64_t gain);
inline constexpr std::int64_t MAX_FRIENDSHIP = 9999999;

}  // namespace friends
