#pragma once
// The friend hub (page 20): the member's unblocked friends, the counters of notes and
// requests, and the ways to the inbox, the requests, the block list, the recommendations,
// the search, note writing to a friend, and the help.
//
// The friend data are loaded on the first entry after a sign-in, on refresh, and after a
// request answered "allow" (which clears Friend_info::isLoading); otherwise the hub draws from
// the models. A load that fails leaves the hub unlocked: what it showed before, refresh live.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FriendPageBase.h"

class PopupGuide;

class FriendPage : public friends::FriendPageBase {
public:
    explicit FriendPage(Tamsel& tamsel);
    ~FriendPage() override;

    // "start" draws from memory once loaded since the sign-in; "refresh" always loads.
    void loadFriendData(const std::string& kind);
    void end() override;
    HandOver handOver(std::uint32_t nextPage) const override;

    std::int32_t sendFriend_uIdx = 0;
    std::string searchFriend_kind;

    // The indices into Tamsel::friend_ar that the rows show.
    const std::vector<std::size_t>& rows() const { return rows_; }

private:
    std::uint32_t backPage() const override;
    void onFriendData(bool ok) override;
    void drawPage();
    void drawBtnText();
    void btnRefresh(platform::Event& e);
    void btnNote(platform::Event& e);
    void btnAllowFriend(platform::Event& e);
    void btnFriendList(platform::Event& e);
    void btnSearchFriend(platform::Event& e);
    void btnGoSearchFriend(platform::Event& e);
    void btnGuide(platform::Event& e);
    void rowNoteDown(platform::Event& e);
    void rowNoteOut(platform::Event& e);
    void rowNoteUp(platform::Event& e);
    // The member-only buttons refuse a guest.
    bool refusedSignedOut();

    std::vector<std::size_t> rows_;
    std::shared_ptr<PopupGuide> guide_;
};
