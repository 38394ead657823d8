#pragma once
// The block list (page 23): every friend, blocked ones included, with a block toggle. A tap
// asks the server for the opposite of the friend's state in the model; the state then follows
// the answer's KIND (1 blocked: the friend's notes leave the inbox but those with items 18 to
// 21), whatever was asked. The friend count is the one found on entry.
#include <cstdint>

#include "FriendPageBase.h"

class FriendBanPage : public friends::FriendPageBase {
public:
    explicit FriendBanPage(Tamsel& tamsel);
    ~FriendBanPage() override;

    void drawPage();
    std::int32_t sendFriend_uIdx = 0;

    // Frames of the toggle.
    static constexpr int OPEN = 1, OPEN_DOWN = 2, BLOCKED = 3, BLOCKED_DOWN = 4;

private:
    void onFriendData(bool) override {}
    void banDown(platform::Event& e);
    void banOut(platform::Event& e);
    void banUp(platform::Event& e);
    void saveBan(std::int32_t uIdx, bool block);
    void onBan(const platform::XmlNode& reply, std::int32_t uIdx);
    std::shared_ptr<platform::MovieClip> toggleOf(std::int32_t uIdx) const;
};
