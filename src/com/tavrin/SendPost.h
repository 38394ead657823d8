#pragma once
// One form POST to one server path, answered by an XML document.
//
//   auto post = std::make_shared<SendPost>(SendPost::Fields{{"uIdx", "12"}, {"uid", uid}},
//                                          Tamsel::GACHA_URL);
//   post->addEventListener(SendPostEvent::SAVE_END, this, &Page::onSaveEnd);
//   post->addEventListener(SendPostEvent::SAVE_ERROR, this, &Page::onSaveError);
//   post->sendPost();
//   ...
//   void Page::onSaveEnd(Event&) { auto xml = post->getXML(); post->end(); release(post); ... }
//
// A transfer that fails (no connection, a timeout, a cut reply, an HTTP error status) is sent
// again at once, up to three times; the fourth failure in a row sends "save_error". A request
// that changes server state (its path is listed in StateChangingPaths.cpp) is sent again only
// when the transfer surely never reached the server (no connection, a failed TLS handshake);
// any other failure of it sends "save_error" at once, so a cut reply never becomes a second
// draw, save or credit. A reply that is not an XML document sends "save_error" too: callers
// only ever read a real reply. outcome() tells the failures apart. Nothing is sent inside
// sendPost(), and nothing after end().
//
// A state-changing request carries one more field, "reqID", a random text made once per
// request: the service answers a request it has already acted on with its first reply, so a
// caller that sends it again by the user's choice (repeat()) cannot be charged twice.
//
// Where it goes: a full address is used as it is; a path gets the configured base, the
// download base for the download folder and the modules' start and end paths, the server base
// for every other path. Both bases are TLS unless the build configures otherwise.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/tavrin/SendPostEvent.h"
#include "platform/EventDispatcher.h"
#include "platform/Xml.h"

namespace platform {
class UrlLoader;
}

namespace com::tavrin {

class SendPost : public platform::EventDispatcher {
public:
    // Form fields in order; numbers as their decimal text.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // How the request ended, for the caller's message and its choice to offer a resend.
    enum class Outcome {
        Pending,  // not sent yet, or under way
        Replied,  // "save_end": the reply is an XML document
        NeverReached,  // "save_error": the last transfer failed before anything was sent
        MayHaveReached,  // "save_error": the transfer failed after the server may have acted
        // on it (a cut or timed-out reply)
        Refused,  // "save_error": the server answered with an HTTP error status
        Faulty,  // "save_error": the reply is not an XML document
    };

    // The name of the request id field of state-changing requests.
    static constexpr const char* REQUEST_ID = "reqID";
    // A fresh request id: it tells apart a state-changing request's first reply from a copy the
    // service answers again. A caller that builds a new SendPost for each sending of one
    // request gives every one the same id.
    static std::string newRequestId();

    SendPost(Fields urlVar, const std::string& url);
    ~SendPost() override;

    // Starts the transfer; the outcome arrives later as an event.
    void sendPost();
    // The reply's root element, from "save_end" until end(); a missing node otherwise.
    platform::XmlNode getXML() const;
    // Stops everything; no event follows. The object is not used again.
    void end();

    // Transfers of this request that failed and were sent again (0 to 3).
    int failCount() const { return static_cast<int>(failCount_); }
    const std::string& address() const { return url_; }
    // Kept after end(), so a handler may end the request before reading it.
    Outcome outcome() const { return outcome_; }
    // The transport's text of the last failure (never the fields); empty without one.
    const std::string& errorText() const { return errorText_; }
    bool changesState() const { return changesState_; }
    // A new request, not yet sent, with the same fields (the same request id) and address:
    // the same request sent again at the user's word after "save_error". Null once the request
    // has been answered or ended.
    std::shared_ptr<SendPost> repeat() const;

    // The full address for a path constant or an address.
    static std::string addressOf(const std::string& url);
    // True for the paths that go to the download base.
    static bool usesDownloadBase(const std::string& path);

private:
    void transfer();
    void onComplete(platform::Event& e);
    void onIoError(platform::Event& e);
    void dropLoader();
    void send(const char* type);
    void fail(Outcome outcome);

    Fields fields_;
    std::string url_;
    std::string path_;  // for the debug output: never the fields, which may be secret
    double failCount_ = 0;
    bool changesState_ = false;
    Outcome outcome_ = Outcome::Pending;
    std::string errorText_;
    std::shared_ptr<platform::UrlLoader> loader_;
    platform::XmlDocument reply_;
    bool hasReply_ = false;
    bool ended_ = false;
};

}  // namespace com::tavrin
