#pragma once
// The note inbox (page 24): the received notes with the sender's chosen genie and face, the
// sender's nickname, study level, genie level and hero badge, the date and the text; a claim
// button on notes with a present and a reply button.
//
// A claim locks the page under the overlay until the reply; an accepted one credits the
// present here (the note must still be in the store) and opens popup "1300" (snacks) or
// "1310" (other items), whose close redraws and unlocks the inbox. A note whose sender is no
// friend any more shows without sender details and without a reply button.
#include <cstdint>
#include <memory>
#include <string>

#include "FriendPageBase.h"

class Note;
class Popup;

class FriendNotePage : public friends::FriendPageBase {
public:
    explicit FriendNotePage(Tamsel& tamsel);
    ~FriendNotePage() override;

    void drawPage();
    void end() override;
    HandOver handOver(std::uint32_t nextPage) const override;

    std::int32_t sendFriend_uIdx = 0;
    const std::string& popupID() const { return popupID_; }

    // Frames of the claim button.
    static constexpr int ITEM_OPEN = 1, ITEM_TAKEN = 2, SNACK_OPEN = 3, SNACK_TAKEN = 4;

private:
    std::uint32_t backPage() const override;
    void onFriendData(bool) override { drawPage(); }
    void btnRefresh(platform::Event& e);
    void rowDown(platform::Event& e);
    void replyOut(platform::Event& e);
    void rowUp(platform::Event& e);
    void getItem(const Note& note);
    void onClaim(const platform::XmlNode& reply, std::int32_t seq);
    void showPresent(std::uint32_t itemID, bool snack, const std::string& text);
    void removePopup(platform::Event& e);

    std::int32_t sendNote_seq = 0;
    std::string popupID_;
    std::shared_ptr<Popup> popup_;
};
