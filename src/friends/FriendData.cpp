/*
 * Posts the member's uIdx and uid, reads the reply into the friend models and tells the listeners
 * with one event. A non-null post_ is what marks a load as running. Both reply handlers drop the
 * post before they dispatch, so a listener already sees isLoading() as false and can start a new
 * load from its own handler.
 */
#include "FriendData.h"

#include "FriendText.h"
#include "account/Friend_info.h"
#include "account/LoginReplyModels.h"
#include "com/tavrin/LoadingEvent.h"
#include "com/tavrin/SendPost.h"
#include "platform/Runtime.h"
#include "shell/AlertPopup.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using com::tavrin::SendPost;
using com::tavrin::SendPostEvent;

FriendData::FriendData(Tamsel& t) : tamsel(t) {}

FriendData::~FriendData() { end(); }

void FriendData::loadData() {
    // A call during a load replaces that load, so only the newest request can report back.
    end();
    post_ = std::make_shared<SendPost>(SendPost::Fields{{"uIdx", std::to_string(Tamsel::uIdx)}, {"uid", Tamsel::uid}},
                                       Tamsel::FRIEND_URL);
    post_->addEventListener(SendPostEvent::SAVE_END, this, &FriendData::onSaveEnd);
    post_->addEventListener(SendPostEvent::SAVE_ERROR, this, &FriendData::onSaveError);
    post_->sendPost();
}

void FriendData::dropPost() {
    if (!post_) return;
    // The handlers come off before end(), so nothing the request does while stopping can call back
    // into this loader.
    post_->removeEventListener(SendPostEvent::SAVE_END, this, &FriendData::onSaveEnd);
    post_->removeEventListener(SendPostEvent::SAVE_ERROR, this, &FriendData::onSaveError);
    post_->end();
    // It may be sending the event being handled.
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(post_));
    // Without a Runtime the move above is skipped and post_ still holds the request; this clears
    // it in that case too.
    post_.reset();
}

void FriendData::end() { dropPost(); }

void FriendData::onSaveEnd(platform::Event&) {
    // The reply is copied out first, because dropPost() empties post_.
    const platform::XmlNode reply = post_->getXML();
    dropPost();
    if (reply.child("RS").text() == "false") {
        fail(reply.child("MSG").text());
        return;
    }
    // A reply without a list it must carry changes nothing, as a lost one.
    if (!Tamsel::friend_info || !LoginReplyModels::readFriendData(reply, *Tamsel::friend_info)) {
        fail(friends::TRANSPORT_ERROR_TEXT);
        return;
    }
    dispatchEvent(LoadingEvent(LoadingEvent::FRIENDDATA_END));
}

void FriendData::onSaveError(platform::Event&) {
    dropPost();
    fail(friends::TRANSPORT_ERROR_TEXT);
}

void FriendData::fail(const std::string& text) {
    AlertPopup::makeText(tamsel, text, 1);
    dispatchEvent(LoadingEvent(LoadingEvent::FRIENDDATA_ERROR));
}
