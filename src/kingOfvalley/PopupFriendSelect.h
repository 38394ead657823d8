#pragma once
// The companion choice of a valley run (popup "430"), opened by the unit chooser once a tap has
// stored the run: the leading genie and up to five boxes of friends (the five with the highest
// genie levels when there are more, equal levels in list order), or of the first five
// recommended users when the member has no friends. One box at most is chosen, a second tap
// on it unchooses it. Play alone and play together (with a choice) lead on to the valley's
// study-pack check; the choice is left in Tamsel::startFriendIdx, an index into the list
// shown, -1 for none. Close, and end() while the window is open, leave -1.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lifetime.h"
#include "shell/PageKit.h"

namespace platform {
class Event;
class MovieClip;
}  // namespace platform
class Friend;
class Popup;
class Tamsel;

namespace kingOfvalley {

class PopupFriendSelect : public platform::Lifetime {
public:
    static constexpr const char* POPUP_ID = "430";
    static constexpr std::uint32_t BOXES = 5;
    static constexpr std::uint32_t MOST_HERO_FRAME = 12;
    static constexpr const char* CHOOSE_TEXT = "함께할 친구를 선택해 주세요.";

    explicit PopupFriendSelect(Tamsel& tamsel);
    ~PopupFriendSelect();
    PopupFriendSelect(const PopupFriendSelect&) = delete;
    PopupFriendSelect& operator=(const PopupFriendSelect&) = delete;

    void end();

    // The list the boxes show (friends, else recommended users) and, per box, its index there.
    static const std::vector<std::shared_ptr<Friend>>& shownList();
    static std::vector<std::int32_t> boxMembers(const std::vector<std::shared_ptr<Friend>>& list, bool friends);

    bool isOpen() const { return popup_ != nullptr; }
    bool isButtonEnabled() const { return isButtonEnabled_; }
    const std::vector<std::int32_t>& fIdx_ar() const { return fIdx_ar_; }
    const std::shared_ptr<platform::MovieClip>& content() const { return content_; }

private:
    struct Box {
        std::shared_ptr<platform::MovieClip> clip;
        std::int32_t member = -1;
        bool badge = false;
    };
    void fillBox(Box& box, const Friend& member);
    void showChosen(const Box& box, bool chosen);
    void onBox(platform::Event& e);
    void onAlone(platform::Event& e);
    void onTogether(platform::Event& e);
    void onClose(platform::Event& e);
    void leave();
    void closeWindow();

    Tamsel& tamsel_;
    PageKit kit_;
    std::shared_ptr<Popup> popup_;
    std::shared_ptr<platform::MovieClip> content_;
    std::vector<Box> boxes_;
    std::vector<std::int32_t> fIdx_ar_;
    bool isButtonEnabled_ = true;
};

}  // namespace kingOfvalley
