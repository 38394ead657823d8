/*
 * Encodes form fields, takes URLs apart, and runs one request at a time through the runtime's
 * transport, turning its callbacks into events. load() drops any earlier request, clears the old
 * results and hands over callbacks that carry the generation number of that moment. close() raises
 * the number, so a callback from an earlier load fails the current() check and is ignored.
 * Handlers may close, reload or let go of the loader in the middle of a delivery, so onDone()
 * checks again between its two events.
 */
#include "Http.h"

#include <stdexcept>

#include "Runtime.h"

namespace platform {

std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& form) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes, because a negative char would give a negative index into hex. The
    // byte 0xC3 becomes "%C3": 0xC3 >> 4 is 12, and the low half is 3.
    auto put = [&out](const std::string& s) {
        for (unsigned char c : s) {
            const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '~';
            if (keep) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 0x0F];
            }
        }
    };
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (i) out += '&';
        put(form[i].first);
        out += '=';
        put(form[i].second);
    }
    return out;
}

bool failedBeforeSending(std::string_view error) {
    for (std::string_view kind :
         {"connect failed", "connection refused", "resolve failed", "tls handshake", "unsupported scheme", "offline"}) {
        // Only the start of the text counts, and case matters: "timeout: connect failed" gives
        // false.
        if (error.starts_with(kind)) return true;
    }
    return false;
}

std::string urlScheme(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

std::string urlPath(const std::string& url) {
    std::size_t begin = 0;
    const auto sep = url.find("://");
    if (sep != std::string::npos) {
        begin = url.find_first_of("/?#", sep + 3);
        if (begin == std::string::npos || url[begin] != '/') return "/";
    }
    const auto end = url.find_first_of("?#", begin);
    std::string path = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    return path.empty() ? "/" : path;
}

// ---------------------------------------------------------------------------------------------

UrlLoader::~UrlLoader() {
    // The transport belongs to the runtime; once that is gone there is nothing to cancel, and
    // the callbacks only hold a weak reference to this loader anyway.
    if (id_ != 0 && Runtime::exists() && &Runtime::current() == runtime_) transport_->cancel(id_);
}

void UrlLoader::load(const HttpRequest& req) {
    // Checked before close(), so a load that throws leaves the request under way and its results
    // untouched.
    auto base = weak_from_this().lock();
    if (!base) throw std::logic_error("UrlLoader must be held by a shared_ptr");
    // A strong reference in the callbacks would keep a dropped loader alive until the request
    // ended, and its destructor could not cancel it.
    std::weak_ptr<UrlLoader> weak = std::static_pointer_cast<UrlLoader>(base);
    close();
    data_.clear();
    status_ = 0;
    error_.clear();
    mayHaveReached_ = false;

    Runtime& rt = Runtime::current();
    transport_ = &rt.http();
    runtime_ = &rt;
    // Read after close() has raised it, so this load has a number of its own.
    const std::uint64_t generation = generation_;
    HttpCallbacks cb;
    cb.opened = [weak, generation] {
        if (auto self = weak.lock()) self->onOpened(generation);
    };
    cb.progress = [weak, generation](std::uint64_t loaded, std::uint64_t total) {
        if (auto self = weak.lock()) self->onProgress(generation, loaded, total);
    };
    cb.done = [weak, generation](const HttpResult& result) {
        if (auto self = weak.lock()) self->onDone(generation, result);
    };
    // Until start() returns, id_ is 0 and current() turns every callback away.
    id_ = transport_->start(req, std::move(cb));
}

void UrlLoader::close() {
    if (id_ != 0 && transport_) transport_->cancel(id_);
    id_ = 0;
    ++generation_;  // whatever is being delivered now stops after the current handler
}

// Both are called by the transport's callbacks, which hold the only other reference to the
// loader while they run: a loader whose owners all let go during a handler is as good as
// destroyed, and hears nothing more.
bool UrlLoader::abandoned() const { return weak_from_this().use_count() <= 1; }

void UrlLoader::onOpened(std::uint64_t generation) {
    if (!current(generation)) return;
    dispatchEvent(Event(events::OPEN));
}

void UrlLoader::onProgress(std::uint64_t generation, std::uint64_t loaded, std::uint64_t total) {
    if (!current(generation)) return;
    dispatchEvent(ProgressEvent(events::PROGRESS, loaded, total));
}

void UrlLoader::onDone(std::uint64_t generation, const HttpResult& result) {
    if (!current(generation)) return;
    // Cleared before the events, so loading() is already false in the handlers and a load() from
    // one of them has nothing to cancel.
    id_ = 0;
    data_ = result.body;
    status_ = result.status;
    mayHaveReached_ = result.mayHaveReached;
    dispatchEvent(Event(events::HTTP_STATUS));
    // current() would not do here, as id_ is already 0.
    if (generation != generation_ || abandoned()) return;  // closed, reloaded or dropped meanwhile
    if (result.ok) {
        dispatchEvent(Event(events::COMPLETE));
    } else {
        error_ = result.error.empty() ? "HTTP status " + std::to_string(result.status) : result.error;
        dispatchEvent(ErrorEvent(events::IO_ERROR, error_));
    }
}

}  // namespace platform
