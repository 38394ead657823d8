#pragma once
// The friend requests (page 21): one row a request with accept and reject, and a refresh.
// An answer locks the page under the overlay until the reply: KIND 1 makes the requester a
// friend (last in Tamsel::friend_ar), any other KIND drops the request.
#include <cstdint>
#include <string>

#include "FriendPageBase.h"

class FriendAllowPage : public friends::FriendPageBase {
public:
    explicit FriendAllowPage(Tamsel& tamsel);
    ~FriendAllowPage() override;

    void drawPage();
    std::int32_t sendFriend_uIdx = 0;

private:
    void onFriendData(bool ok) override;
    void btnRefresh(platform::Event& e);
    void rowDown(platform::Event& e);
    void rowOut(platform::Event& e);
    void rowUp(platform::Event& e);
    void answer(std::int32_t uIdx, bool allow);
    void onAnswer(const platform::XmlNode& reply, std::int32_t uIdx);
};
