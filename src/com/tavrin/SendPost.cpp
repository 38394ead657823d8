#include "com/tavrin/SendPost.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string_view>

#include "com/tavrin/StateChangingPaths.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace com::tavrin {

namespace {
// The download folder and the modules' start and end paths live under the download base.
constexpr std::array<std::string_view, 5> downloadBasePrefixes{
    "/app/t9d/down/", "/app/t9d/vocaStudy/", "/app/t9d/vocaFinalStudy/", "/app/t9d/valley/", "/app/t9d/gNb/"};

bool hasScheme(const std::string& url) { return !platform::urlScheme(url).empty(); }
}  // namespace

bool SendPost::usesDownloadBase(const std::string& path) {
    for (auto prefix : downloadBasePrefixes)
        if (std::string_view(path).starts_with(prefix)) return true;
    return false;
}

std::string SendPost::addressOf(const std::string& url) {
    if (hasScheme(url)) return url;
    const auto& config = platform::appConfig();
    const std::string& base = usesDownloadBase(url) ? config.downloads() : config.serverBase;
    if (!url.empty() && url.front() != '/') return base + "/" + url;
    return base + url;
}

SendPost::SendPost(Fields urlVar, const std::string& url)
    : fields_(std::move(urlVar)), url_(addressOf(url)), path_(platform::urlPath(url_)),
      changesState_(changesServerState(path_)) {
    const bool hasId = std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return f.first == REQUEST_ID; });
    if (changesState_ && !hasId) fields_.emplace_back(REQUEST_ID, newRequestId());
}

std::string SendPost::newRequestId() {
    static std::mt19937_64 engine(platform::Random::entropySeed());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(engine()));
    return text;
}

std::shared_ptr<SendPost> SendPost::repeat() const {
    if (ended_ || url_.empty()) return nullptr;
    return std::make_shared<SendPost>(fields_, url_);
}

SendPost::~SendPost() { dropLoader(); }

void SendPost::sendPost() {
    if (ended_ || url_.empty()) return;
    transfer();
}

void SendPost::transfer() {
    if (!loader_) {
        loader_ = platform::UrlLoader::create();
        loader_->addEventListener(platform::events::COMPLETE, this, &SendPost::onComplete);
        loader_->addEventListener(platform::events::IO_ERROR, this, &SendPost::onIoError);
    }
    platform::HttpRequest req;
    req.method = platform::HttpRequest::Method::Post;
    req.url = url_;
    req.form = fields_;
    req.changesState = changesState_;
    loader_->load(req);  // a transfer still under way is cancelled first
}

void SendPost::dropLoader() {
    if (!loader_) return;
    loader_->removeEventListener(platform::events::COMPLETE, this, &SendPost::onComplete);
    loader_->removeEventListener(platform::events::IO_ERROR, this, &SendPost::onIoError);
    loader_->close();
    // The loader may be the one whose handler is running: it goes once that has unwound.
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(loader_));
    loader_.reset();
}

void SendPost::onIoError(platform::Event& e) {
    if (ended_) return;
    const auto* error = dynamic_cast<const platform::ErrorEvent*>(&e);
    const std::string why = error ? error->text() : std::string("I/O error");
    errorText_ = why;
    const bool reached = !loader_ || loader_->mayHaveReached();
    const Outcome outcome = !reached          ? Outcome::NeverReached
        : loader_ && loader_->status() >= 400 ? Outcome::Refused
                                              : Outcome::MayHaveReached;
    if (changesState_ && reached) {
        // The server may have stored it: a second copy could draw, save or credit twice.
        platform::trace("SendPost: " + path_ + " 전송 실패 (" + why + "), 서버에 닿았을 수 있어 다시 보내지 않습니다.");
        dropLoader();
        fail(outcome);
        return;
    }
    if (failCount_ > 2) {
        platform::trace("SendPost: " + path_ + " 전송 실패 (" + why + "), 더 보내지 않습니다.");
        dropLoader();
        fail(outcome);
        return;
    }
    failCount_ += 1;
    platform::trace("SendPost: " + path_ + " 전송 실패 (" + why + "), 다시 보냅니다 (" +
                    std::to_string(static_cast<int>(failCount_)) + "/3).");
    transfer();
}

void SendPost::onComplete(platform::Event&) {
    if (ended_) return;
    const std::string body = loader_ ? loader_->data() : std::string();
    dropLoader();
    platform::XmlDocument doc = platform::XmlDocument::parse(body);
    // The request is spent either way: it cannot be sent again.
    fields_.clear();
    url_.clear();
    if (!doc.ok()) {
        // A page that is not the service's reply (an error page, a portal, an empty body) is a
        // failure for the caller, never a reply whose fields all read as empty.
        platform::trace("SendPost: " + path_ + " 응답이 XML이 아닙니다 (" + doc.error() + ").");
        errorText_ = "not XML: " + doc.error();
        fail(Outcome::Faulty);
        return;
    }
    reply_ = std::move(doc);
    hasReply_ = true;
    outcome_ = Outcome::Replied;
    send(SendPostEvent::SAVE_END);
}

void SendPost::fail(Outcome outcome) {
    outcome_ = outcome;
    send(SendPostEvent::SAVE_ERROR);
}

void SendPost::send(const char* type) {
    // The owner may drop this object from its handler: keep it until the dispatch is over.
    auto keep = weak_from_this().lock();
    dispatchEvent(SendPostEvent(type));
}

platform::XmlNode SendPost::getXML() const {
    if (!hasReply_) return {};
    return reply_.root();
}

void SendPost::end() {
    ended_ = true;
    dropLoader();
    reply_ = platform::XmlDocument();
    hasReply_ = false;
    fields_.clear();
    url_.clear();
    failCount_ = 0;
}

}  // namespace com::tavrin
