/*
 * Holds the checks and sums behind searching, note writing, claiming and friendship. The functions
 * draw nothing: they return a text or a result for the page to show, and change only the field,
 * note, friend or account data concerned.
 */
#include "FriendRules.h"

#include <algorithm>

#include "account/Friend.h"
#include "account/Item_info.h"
#include "account/Note.h"
#include "platform/TextField.h"
#include "platform/Utf8.h"
#include "shell/Tamsel.h"

namespace friends {

namespace {

bool searchable(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
        (c >= 0xAC00 && c <= 0xD7A3);
}

constexpr std::uint32_t COIN_POCKET = 20, COIN_BOX = 21;
constexpr std::uint32_t LEVEL_PLUS = 18, LIMIT_PLUS = 19;

}  // namespace

std::optional<std::string> searchRefusal(std::string_view text) {
    if (text.empty()) return std::string("검색할 별명을 입력해 주세요.");
    // Decoded first, so that the length counts characters and not bytes: two Hangul syllables take
    // 6 bytes in UTF-8 but count as 2 and pass.
    const std::u32string cps = platform::utf8::decode(text);
    if (!std::all_of(cps.begin(), cps.end(), searchable)) return std::string("검색어는 한글/영어/숫자만 가능합니다.");
    if (cps.size() < 2 || cps.size() > 8) return std::string("검색어 길이는 2~8자 입니다.");
    return std::nullopt;
}

bool keepLines(platform::TextField& field, int maxLines) {
    bool cut = false;
    // The lines are counted again after each removed character, as wrapping depends on the text
    // left. The check for an empty text ends the loop when there is nothing more to cut.
    while (field.numLines() > maxLines && !field.text().empty()) {
        const std::string& t = field.text();
        field.setText(t.substr(0, platform::utf8::previousStart(t, t.size())));
        cut = true;
    }
    return cut;
}

std::optional<Claim> creditPresent(Note& note) {
    // isGet stops a second credit for the same note, and the sign check comes before the cast to
    // unsigned.
    if (note.itemID <= 0 || note.itemNum <= 0 || note.isGet != 0) return std::nullopt;
    const auto id = static_cast<std::uint32_t>(note.itemID);
    if (!Item_info::validItemID(id)) return std::nullopt;
    if (id == COIN_POCKET)
        Tamsel::setCoin(100000);
    else if (id == COIN_BOX)
        Tamsel::setCoin(240000);
    else if (Tamsel::item_info)
        Tamsel::item_info->plusItem(id, note.itemNum);
    note.isGet = 1;
    Claim c;
    // Kind 1 is a snack, whose claim carries no text.
    c.snack = Item_info::getItemKind(id) == 1;
    if (!c.snack)
        c.popupText = id == LEVEL_PLUS || id == LIMIT_PLUS ? "희귀 아이템을 받았어요." : "아래의 아이템을 받았어요.";
    return c;
}

void addFriendship(Friend& f, std::int64_t gain) {
    // Held first, so that no reply's number can overflow the sum.
    gain = std::clamp<std::int64_t>(gain, -MAX_FRIENDSHIP, MAX_FRIENDSHIP);
    // Added in signed 64 bits, so a loss cannot wrap: 5 - 20 = -15 is held at 0, and 9,999,990 +
    // 20 is held at 9,999,999.
    const std::int64_t sum = static_cast<std::int64_t>(f.friendShip) + gain;
    f.friendShip = static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, MAX_FRIENDSHIP));
}

}  // namespace friends
