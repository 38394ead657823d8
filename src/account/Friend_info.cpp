/*
 * Looks up and flags friends, and turns requests into friends. The friend list is the shared
 * Tamsel::friend_ar, so a ban or an accepted request shows through every Friend_info, while notes,
 * requests and today's presents belong to one instance. Searches skip null entries.
 */
#include "Friend_info.h"

#include <algorithm>

#include "shell/Tamsel.h"

namespace {

// Indexes compare by value: a negative signed index names nobody.
bool sameUser(const Friend& f, std::int32_t uIdx) {
    // Both sides are widened to 64 bits, so -1 doesn't match 4294967295 as it would in 32 bits.
    return static_cast<std::int64_t>(f.uIdx) == static_cast<std::int64_t>(uIdx);
}

void setBan(std::int32_t uIdx, bool ban) {
    // There is no early exit: if a user is listed twice, both entries get the flag.
    for (const auto& f : Tamsel::friend_ar)
        if (f && sameUser(*f, uIdx)) f->isBan = ban;
}

}  // namespace

// Leaves Tamsel::friend_ar as it is.
void Friend_info::clear() {
    note_ar.clear();
    allowFriend_ar.clear();
    todayPresent_ar.clear();
    isLoading = false;
}

std::shared_ptr<Friend> Friend_info::findFriend(const std::vector<std::shared_ptr<Friend>>& list, std::int32_t uIdx) {
    for (const auto& f : list)
        if (f && sameUser(*f, uIdx)) return f;
    return nullptr;
}

bool Friend_info::isTodayPresentIn(const std::vector<std::shared_ptr<Friend>>& friends,
                                   const std::vector<std::int32_t>& todayPresents, std::int32_t uIdx) {
    // The daily limit comes first: with five presents recorded, even a best friend not yet on the
    // list gets false.
    if (todayPresents.size() >= MAX_TODAY_PRESENTS) return false;
    const bool best = std::any_of(friends.begin(), friends.end(),
                                  [&](const auto& f) { return f && sameUser(*f, uIdx) && f->isBestFriend(); });
    if (!best) return false;
    return std::find(todayPresents.begin(), todayPresents.end(), uIdx) == todayPresents.end();
}

std::shared_ptr<Friend> Friend_info::getFriend(std::int32_t uIdx) const { return findFriend(Tamsel::friend_ar, uIdx); }

bool Friend_info::isTodayPresent(std::int32_t uIdx) const {
    return isTodayPresentIn(Tamsel::friend_ar, todayPresent_ar, uIdx);
}

void Friend_info::banFriend(std::int32_t uIdx) { setBan(uIdx, true); }
void Friend_info::unBanFriend(std::int32_t uIdx) { setBan(uIdx, false); }

void Friend_info::allowFriend(std::int32_t uIdx) {
    const auto it = std::find_if(allowFriend_ar.begin(), allowFriend_ar.end(),
                                 [&](const auto& f) { return f && sameUser(*f, uIdx); });
    if (it == allowFriend_ar.end()) return;
    // The pointer is copied before erase(), which invalidates the iterator and drops the list's
    // own reference.
    auto moved = *it;
    allowFriend_ar.erase(it);
    Tamsel::friend_ar.push_back(std::move(moved));
}

void Friend_info::allowFriend_delete(std::int32_t uIdx) {
    const auto it = std::find_if(allowFriend_ar.begin(), allowFriend_ar.end(),
                                 [&](const auto& f) { return f && sameUser(*f, uIdx); });
    if (it != allowFriend_ar.end()) allowFriend_ar.erase(it);
}

void Friend_info::deleteNote(std::int32_t uIdx) {
    std::erase_if(note_ar, [&](const auto& n) {
        // Null notes are kept along with other senders' notes.
        if (!n || n->f_uIdx != uIdx) return false;
        return n->itemID < 18 || n->itemID > 21;
    });
}
