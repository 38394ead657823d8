#pragma once
// What the six friend pages share: the page clip at (0, 83) under the sub-page title bar
// (its menu and back buttons act on click), boxes on the page clip moved up 83 px to sit on
// the stage, the input lock, and a friend-data load through a new loader kept in
// Tamsel::friendData.
//
// Everything a page starts (boxes, requests, listeners, the loader's events) is held by the
// page kit; end() closes the overlay, stops listening to the loader, ends the list's drag and
// fling and the kit. After end() no handler of the page runs.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "FriendList.h"
#include "platform/MovieClip.h"
#include "shell/Page.h"
#include "shell/PageKit.h"
#include "shell/Tamsel.h"

class FriendData;

namespace friends {

class FriendPageBase : public Page {
public:
    // The page clip sits under the title bar.
    static constexpr double PAGE_Y = 83;

    void end() override;

    const std::shared_ptr<platform::MovieClip>& page() const { return page_mc; }
    bool isEnabled() const { return enabled_; }
    const FriendList* list() const { return list_.get(); }

protected:
    FriendPageBase(Tamsel& tamsel, const char* symbol, const char* name, int titleFrame);
    ~FriendPageBase() override;

    // Where the back button leads.
    virtual std::uint32_t backPage() const;
    // The load through the loader ended: `ok` after "friendData_end", false after its failure
    // (the loader showed its box).
    virtual void onFriendData(bool ok) = 0;

    // A vertical list under the page's window.
    void makeList(FriendList::Axis axis = FriendList::Axis::Vertical, bool overscroll = true);
    // Locks the page, puts the loading overlay up and loads the friend data.
    void loadFriendData();
    // The page's button at `path`: the tap sound and frame 2 under the finger, `m` on a
    // completed tap (the handler checks that the page is enabled).
    template <class C>
    void pageButton(const char* path, C* owner, void (C::*m)(platform::Event&)) {
        auto b = child(path);
        kit_.button(b, owner, m);
        kit_.listen(b, platform::events::MOUSE_DOWN, [this](platform::Event&) {
            if (enabled_) Tamsel::playTapSnd();
        });
    }
    // A button inside a row: `down` on the press, `out` when the finger leaves it, `up` on a
    // completed tap (each checks the page and the tap rule itself).
    template <class C>
    void rowButton(const std::shared_ptr<platform::MovieClip>& b, C* owner, void (C::*down)(platform::Event&),
                   void (C::*out)(platform::Event&), void (C::*up)(platform::Event&)) {
        kit_.listen(b, platform::events::MOUSE_OUT, owner, out);
        rowButton(b, owner, down, up);
    }
    // One without a look of its own to put back.
    template <class C>
    void rowButton(const std::shared_ptr<platform::MovieClip>& b, C* owner, void (C::*down)(platform::Event&),
                   void (C::*up)(platform::Event&)) {
        kit_.listen(b, platform::events::MOUSE_DOWN, owner, down);
        kit_.listen(b, platform::events::CLICK, owner, up);
    }
    // One friend action: the page locks, the list stops, the overlay goes up (unless
    // `overlay` is false) and the form goes with the member's uIdx and uid before `fields`.
    // The overlay is down again when `onReply` runs; a lost request shows the transport text
    // and unlocks the page, unless `failure` says otherwise.
    void send(com::tavrin::SendPost::Fields fields, const char* url, PageKit::Reply onReply, bool overlay = true,
              std::optional<PageKit::Failure> failure = std::nullopt);
    std::shared_ptr<platform::MovieClip> child(const std::string& path) const;
    void leave(std::uint32_t page);

    Tamsel& tamsel;
    PageKit kit_;
    std::shared_ptr<platform::MovieClip> page_mc;
    std::shared_ptr<platform::MovieClip> gnb_mc;
    std::unique_ptr<FriendList> list_;
    bool enabled_ = false;

private:
    void showSideMenu(platform::Event& e);
    void goBack(platform::Event& e);
    void onLoadEnd(platform::Event& e);
    void onLoadError(platform::Event& e);
    std::shared_ptr<FriendData> loader_;
};

}  // namespace friends
