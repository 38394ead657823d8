#pragma once
// The friend-data loader: one request that brings the signed-in member's whole friend state
// and rebuilds the friend models from it (friends, recommendations when the reply has some,
// and, refilled in place, the requests, the notes and today's free presents).
//
// A page makes a new loader, keeps it in Tamsel::friendData, listens on it, shows the loading
// overlay and calls loadData(). Exactly one event follows unless end() comes first:
// "friendData_end" once the models are rebuilt, or "friendData_error" after the loader showed
// its own message box (a refusal's MSG, or the transport text for a lost request or a reply
// missing a list it must carry); the models are then untouched.
#include <memory>

#include "platform/EventDispatcher.h"

class Tamsel;
namespace com::tavrin {
class SendPost;
}

class FriendData : public platform::EventDispatcher {
public:
    explicit FriendData(Tamsel& tamsel);
    ~FriendData() override;

    void loadData();
    // Stops a load under way; no event follows.
    void end();
    bool isLoading() const { return post_ != nullptr; }

private:
    void onSaveEnd(platform::Event& e);
    void onSaveError(platform::Event& e);
    void fail(const std::string& text);
    void dropPost();

    Tamsel& tamsel;
    std::shared_ptr<com::tavrin::SendPost> post_;
};
