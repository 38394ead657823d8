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
// again at once, up to three times; the fourth failure in a row sends "save_error". A reply
// that is not an XML document sends "save_error" too: callers only ever read a real reply.
// Nothing is sent inside sendPost(), and nothing after end().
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

    SendPost(Fields urlVar, std::string url);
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

    Fields fields_;
    std::string url_;
    std::string path_;  // for the debug output: never the fields, which may be secret
    double failCount_ = 0;
    std::shared_ptr<platform::UrlLoader> loader_;
    platform::XmlDocument reply_;
    bool hasReply_ = false;
    bool ended_ = false;
};

}  // namespace com::tavrin
