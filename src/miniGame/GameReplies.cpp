/*
 * Turns the start and end XML into checked plain structs, so callers meet values already in range.
 * readStartReply works down the reply in order (member, charge, words, items, both reward lists)
 * and stops at the first thing it cannot accept. readEndReply takes its four required numbers
 * together and builds its struct only when they all pass. Neither keeps state or spends anything;
 * the caller acts on the result.
 */
#include "miniGame/GameReplies.h"

#include <limits>

#include "miniGame/ReplyNumber.h"

using platform::XmlNode;

namespace miniGame {

namespace {

constexpr std::int64_t kMaxUnsigned = std::numeric_limits<std::uint32_t>::max();
constexpr std::int64_t kMaxCounter = 9999999;

// A reward list as parallel kinds and amounts; nothing when an entry is not numbers.
bool readRewards(const XmlNode& list, std::vector<std::uint32_t>& kinds, std::vector<std::uint32_t>& nums) {
    kinds.clear();
    nums.clear();
    for (const XmlNode& r : list.children("REWARD")) {
        const auto kind = readNumber(r.child("KIND").text());
        const auto num = readNumber(r.child("NUM").text());
        if (!kind || !num) return false;
        // Held before the cast: 5000000000 would otherwise wrap to 705032704.
        kinds.push_back(static_cast<std::uint32_t>(held(*kind, 0, kMaxUnsigned)));
        nums.push_back(static_cast<std::uint32_t>(held(*num, 0, kMaxUnsigned)));
    }
    return true;
}

}  // namespace

StartVerdict readStartReply(const XmlNode& root, const StartRules& rules, std::uint32_t member, StartReply& r) {
    const XmlNode head = root.child("head");
    const auto uIdx = readNumber(head.child("uIdx").text());
    if (!head || !uIdx) return StartVerdict::Faulty;
    // Compared at 64 bits, so an oversized number cannot match a member by losing its upper half.
    if (*uIdx != static_cast<std::int64_t>(member)) return StartVerdict::OtherMember;
    // The charge is optional and stays 0 when left out, but one that is present and not a number
    // fails the reply.
    if (head.child("useCoin")) {
        const auto coin = readNumber(head.child("useCoin").text());
        if (!coin) return StartVerdict::Faulty;
        r.useCoin = *coin;
    }
    const auto infos = root.child("wordList").children("wordInfo");
    if (infos.size() < rules.minWords || infos.size() > rules.maxWords) return StartVerdict::Faulty;
    for (const XmlNode& w : infos) {
        r.words.push_back(w.child("word").text());
        r.means.push_back(w.child("mean").text());
        r.sounds.push_back(w.child("snd").text());
        // The word is pushed first, so back() is the one being judged, and the three lists stay
        // parallel.
        if (rules.playable && !rules.playable(r.words.back(), r.means.back(), r.sounds.back())) {
            return StartVerdict::Faulty;
        }
    }
    const XmlNode itemList = root.child("useItemList");
    if (!itemList) return StartVerdict::Faulty;
    for (const XmlNode& i : itemList.children("itemID")) {
        const auto id = readNumber(i.text());
        if (!id) return StartVerdict::Faulty;
        r.items.push_back(static_cast<std::uint32_t>(held(*id, 0, kMaxUnsigned)));
    }
    const XmlNode success = root.child("SuccessRewardList"), failList = root.child("FailRewardList");
    if (!success || !failList) return StartVerdict::Faulty;
    // A failure here leaves r partly filled, so r is fit for use only with Playable.
    if (!readRewards(success, r.successKind, r.successNum) || !readRewards(failList, r.failKind, r.failNum)) {
        return StartVerdict::Faulty;
    }
    return StartVerdict::Playable;
}

namespace {

// A completion date yymmdd that is a real calendar day.
bool isDate(std::int64_t yymmdd) {
    // Being within 1 to 991231 also lets the caller cast the date to 32 bits without holding it.
    if (yymmdd <= 0 || yymmdd > 991231) return false;
    // 240315 splits into month 2403 % 100 = 3 and day 15.
    const std::int64_t month = yymmdd / 100 % 100, day = yymmdd % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::optional<EndReply> readEndReply(const XmlNode& root) {
    const auto best = readNumber(root.child("bestScore").text());
    const auto minutes = readNumber(root.child("studyMin").text());
    const auto date = readNumber(root.child("endDate").text());
    const auto coin = readNumber(root.child("getCoin").text());
    if (!best || !minutes || !date || !coin || !isDate(*date)) return std::nullopt;
    EndReply r;
    r.bestScore = static_cast<std::uint32_t>(held(*best, 0, kMaxUnsigned));
    r.studyMin = static_cast<std::uint32_t>(held(*minutes, 0, kMaxUnsigned));
    r.endDate = static_cast<std::uint32_t>(*date);
    // Coins won below 0 move nothing; cookie points are signed and the counter holds itself.
    r.coin = static_cast<std::int32_t>(held(*coin, 0, kMaxCounter));
    // Cookies are optional: missing or unreadable, they stay 0 and the reply still counts.
    if (const auto cookie = readNumber(root.child("getCookie").text())) {
        r.cookie = static_cast<std::int32_t>(held(*cookie, -kMaxCounter, kMaxCounter));
    }
    return r;
}

}  // namespace miniGame
