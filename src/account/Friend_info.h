#pragma once
// The friend store beside the friend lists of the document (Tamsel::friend_ar): received
// notes, incoming requests, today's free presents and the loaded flag.
#include <cstdint>
#include <memory>
#include <vector>

#include "Friend.h"
#include "Note.h"

class Friend_info {
public:
    // Free presents a member may give in one day.
    static constexpr std::size_t MAX_TODAY_PRESENTS = 5;

    Friend_info() = default;

    std::vector<std::shared_ptr<Note>> note_ar;
    std::vector<std::shared_ptr<Friend>> allowFriend_ar;
    std::vector<std::int32_t> todayPresent_ar;
    bool isLoading = false;

    // Empties the three lists and clears isLoading (each sign-in).
    void clear();

    // Over Tamsel::friend_ar.
    std::shared_ptr<Friend> getFriend(std::int32_t uIdx) const;
    bool isTodayPresent(std::int32_t uIdx) const;
    void banFriend(std::int32_t uIdx);
    void unBanFriend(std::int32_t uIdx);
    // Moves the first request with that index to the end of Tamsel::friend_ar.
    void allowFriend(std::int32_t uIdx);
    void allowFriend_delete(std::int32_t uIdx);

    // Removes the sender's notes, except those whose present is item 18, 19, 20 or 21.
    void deleteNote(std::int32_t uIdx);

    // The same queries on a given list (the document's lists are class-level).
    static std::shared_ptr<Friend> findFriend(const std::vector<std::shared_ptr<Friend>>& list, std::int32_t uIdx);
    static bool isTodayPresentIn(const std::vector<std::shared_ptr<Friend>>& friends,
                                 const std::vector<std::int32_t>& todayPresents, std::int32_t uIdx);
};
