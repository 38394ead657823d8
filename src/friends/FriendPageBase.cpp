/*
 * Builds the page clip with its title bar and gives the friend pages their lock, their way out and
 * their two kinds of server work: a form through send and the full load through FriendData.
 * enabled_ is the lock. Starting either kind of work, leaving and ending all clear it, and the
 * derived page sets it again when its drawing or reply handling is done. Only the default failure
 * handler of send unlocks by itself.
 */
#include "FriendPageBase.h"

#include "FriendData.h"
#include "FriendText.h"
#include "com/tavrin/LoadingEvent.h"
#include "hub/HubUi.h"
#include "shell/Tamsel.h"

using com::tavrin::LoadingEvent;
using platform::Event;
namespace ev = platform::events;

namespace friends {

FriendPageBase::FriendPageBase(Tamsel& t, const char* symbol, const char* name, int titleFrame) : tamsel(t), kit_(t) {
    page_mc = kit_.addClip(symbol, name);
    page_mc->setY(PAGE_Y);
    kit_.setBoxParent(page_mc, 0, -static_cast<std::int32_t>(PAGE_Y));
    gnb_mc = kit_.addClip("gnb_subPage_m", "gNb_mc", page_mc.get());
    gnb_mc->gotoAndStop(titleFrame);
    // The bar is a child of the page clip at y 83, so 83 - 83 = 0 puts it at the top.
    gnb_mc->setY(-PAGE_Y);
    // The refresh button lies above the title bar.
    if (auto refresh = child("btn_refresh")) page_mc->addChild(refresh);
    kit_.listen(hub::clipAt(gnb_mc, "btn_menu"), ev::CLICK, this, &FriendPageBase::showSideMenu);
    kit_.listen(hub::clipAt(gnb_mc, "btn_back"), ev::CLICK, this, &FriendPageBase::goBack);
}

FriendPageBase::~FriendPageBase() = default;

std::uint32_t FriendPageBase::backPage() const { return Tamsel::before_page; }

std::shared_ptr<platform::MovieClip> FriendPageBase::child(const std::string& path) const {
    return hub::clipAt(page_mc, path);
}

void FriendPageBase::makeList(FriendList::Axis axis, bool overscroll) {
    list_ = std::make_unique<FriendList>(page_mc, axis, overscroll);
    kit_.own(list_->content());
}

void FriendPageBase::showSideMenu(Event&) {
    if (!enabled_) return;
    // The menu plays the tap sound itself.
    if (tamsel.sideMenu) tamsel.sideMenu->open();
}

void FriendPageBase::goBack(Event&) {
    if (!enabled_) return;
    Tamsel::playTapSnd();
    leave(backPage());
}

// Locks before the page change, so a second tap cannot start another one. Nothing here unlocks
// again.
void FriendPageBase::leave(std::uint32_t page) {
    enabled_ = false;
    kit_.go(page);
}

void FriendPageBase::send(com::tavrin::SendPost::Fields fields, const char* url, PageKit::Reply onReply, bool overlay,
                          std::optional<PageKit::Failure> failure) {
    enabled_ = false;
    if (list_) list_->stop();
    if (overlay) tamsel.showLoading();
    // The identity fields go in front of the caller's, which keep their order.
    fields.insert(fields.begin(), {{"uIdx", std::to_string(Tamsel::uIdx)}, {"uid", Tamsel::uid}});
    // A reply does not unlock the page: onReply has to set enabled_ or leave. A failure handler
    // passed by the caller has the same duty.
    kit_.request(
        std::move(fields), url,
        [this, onReply = std::move(onReply)](const platform::XmlNode& reply) {
            tamsel.closeLoading();
            onReply(reply);
        },
        failure ? std::move(*failure) : PageKit::Failure::box(TRANSPORT_ERROR_TEXT, [this] { enabled_ = true; }));
}

void FriendPageBase::loadFriendData() {
    enabled_ = false;
    if (list_) list_->stop();
    // Held twice: loader_ is what the handlers unlisten from, and tamsel.friendData still holds
    // the loader after end() drops loader_.
    loader_ = std::make_shared<FriendData>(tamsel);
    tamsel.friendData = loader_;
    // Both listeners are in place before loadData, so an event sent at once is not missed.
    kit_.listen(loader_, LoadingEvent::FRIENDDATA_END, this, &FriendPageBase::onLoadEnd);
    kit_.listen(loader_, LoadingEvent::FRIENDDATA_ERROR, this, &FriendPageBase::onLoadError);
    tamsel.showLoading();
    loader_->loadData();
}

void FriendPageBase::onLoadEnd(Event&) {
    // Both come off whichever event arrived, so one load gives one onFriendData call.
    kit_.unlisten(loader_, LoadingEvent::FRIENDDATA_END, this, &FriendPageBase::onLoadEnd);
    kit_.unlisten(loader_, LoadingEvent::FRIENDDATA_ERROR, this, &FriendPageBase::onLoadError);
    tamsel.closeLoading();
    onFriendData(true);
}

void FriendPageBase::onLoadError(Event&) {
    kit_.unlisten(loader_, LoadingEvent::FRIENDDATA_END, this, &FriendPageBase::onLoadEnd);
    kit_.unlisten(loader_, LoadingEvent::FRIENDDATA_ERROR, this, &FriendPageBase::onLoadError);
    tamsel.closeLoading();
    // The page is still locked here; the derived class decides what to draw and unlocks.
    onFriendData(false);
}

void FriendPageBase::end() {
    enabled_ = false;
    tamsel.closeLoading();
    if (list_) list_->end();
    // The loader goes on (its data still reach the models); the page stops listening.
    kit_.end();
    // Drops only the page's own reference to the loader.
    loader_.reset();
}

}  // namespace friends
