#pragma once
// HTTP for the app: form POSTs answered by text, and file downloads with progress.
//
// Every request is asynchronous. Nothing is delivered inside the call that starts it, not
// even a failure known at once; progress and completion arrive only from poll(), which the
// runtime calls at the start of each tick. After cancel() nothing more is delivered for that
// request. A request started from inside a callback is first looked at by the next poll().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EventDispatcher.h"

namespace platform {

struct HttpRequest {
    enum class Method { Get, Post } method = Method::Post;
    std::string url;
    std::vector<std::pair<std::string, std::string>> form;  // POST fields, in order
    // The request changes what the server stores: the transport never sends it twice itself
    // (no quiet retry on a reused connection that turns out dead).
    bool changesState = false;
};

// The application/x-www-form-urlencoded body: every name and value percent-encoded as UTF-8
// bytes (A-Z a-z 0-9 - _ . ~ kept, everything else %XX upper-case; a space is %20), the
// fields joined by "&" in their order. Typed text holding "&" or "=" cannot add fields.
std::string encodeForm(const std::vector<std::pair<std::string, std::string>>& form);

// The part of a URL after the host: "/app/x.html" of "https://h:8080/app/x.html?a=1".
// The query and fragment are not part of it; a URL without a path gives "/".
std::string urlPath(const std::string& url);
// The scheme in lower case ("https"), empty when the URL has none.
std::string urlScheme(const std::string& url);

struct HttpResult {
    bool ok = false;  // the transport finished and the status is below 400
    int status = 0;  // HTTP status, 0 when none arrived
    std::string body;  // kept for error statuses too
    std::string error;  // transport error text; empty when the exchange itself finished
    // False only when the transport knows the request never left: no connection, a failed TLS
    // handshake, a request that could not be set up. A cut or timed-out reply, or any status,
    // means the server may have acted on it.
    bool mayHaveReached = true;
};

// Whether a transport error text names a failure before anything was sent: the kinds
// "connect failed", "connection refused", "resolve failed", "tls handshake", "unsupported
// scheme" and "offline". The scripted transport reads its errors this way; the real one knows.
bool failedBeforeSending(std::string_view error);

struct HttpCallbacks {
    std::function<void()> opened;  // once, when the server has been reached (before any progress)
    std::function<void(std::uint64_t loaded, std::uint64_t total)> progress;  // total 0 if unknown
    std::function<void(const HttpResult&)> done;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Returns the request's id (never 0).
    virtual std::uint64_t start(const HttpRequest& req, HttpCallbacks cb) = 0;
    // Unknown or finished ids are ignored.
    virtual void cancel(std::uint64_t id) = 0;
    // Delivers the progress and done callbacks that are due; returns without waiting.
    virtual void poll(std::int64_t nowMs) = 0;
    // Requests started and not yet done or cancelled.
    virtual std::size_t inFlight() const = 0;
};

struct HttpSettings {
    long connectTimeoutMs = 10000;
    long stallTimeoutMs = 20000;  // no byte moving for this long ends the transfer
    // A form POST (an XML reply) that has not finished after this long ends with "timeout",
    // however its bytes trickle: a reply that drips never ends otherwise.
    long requestDeadlineMs = 30000;
    // A download (a GET) that moves fewer than downloadLowSpeedBytes a second, averaged over
    // downloadLowSpeedMs, ends with "timeout"; a slow but real download goes on.
    long downloadLowSpeedBytes = 1024;
    long downloadLowSpeedMs = 15000;
    std::uint64_t maxReplyBytes = 64ull << 20;
    std::string caFile;  // an extra CA bundle to trust (a local test server); checks stay on
};

// One request at a time through the runtime's transport, reported as events:
// OPEN once the connection to the server is made (never for a server that cannot be reached),
// PROGRESS (ProgressEvent) while bytes arrive, then HTTP_STATUS (status() readable), then
// COMPLETE when the reply is good, or IO_ERROR (ErrorEvent) on a transport error or a status
// of 400 and above. Always held by a shared_ptr. close() or dropping the loader cancels the
// request, and nothing is sent afterwards, also when that happens inside one of its handlers.
class UrlLoader : public EventDispatcher {
public:
    static std::shared_ptr<UrlLoader> create() { return std::make_shared<UrlLoader>(); }
    UrlLoader() = default;
    ~UrlLoader() override;

    // Starts the request; a load already under way is cancelled first.
    void load(const HttpRequest& req);
    void close();

    bool loading() const { return id_ != 0; }
    // The reply body (also for error statuses), once HTTP_STATUS has been sent.
    const std::string& data() const { return data_; }
    int status() const { return status_; }
    // The text of the last IO_ERROR.
    const std::string& errorText() const { return error_; }
    // Whether the server may have seen the last request: false only for an IO_ERROR that came
    // before anything was sent (see HttpResult).
    bool mayHaveReached() const { return mayHaveReached_; }

private:
    void onOpened(std::uint64_t generation);
    void onProgress(std::uint64_t generation, std::uint64_t loaded, std::uint64_t total);
    void onDone(std::uint64_t generation, const HttpResult& result);
    bool current(std::uint64_t generation) const { return id_ != 0 && generation == generation_; }
    bool abandoned() const;

    HttpTransport* transport_ = nullptr;
    const void* runtime_ = nullptr;  // the runtime whose transport carries the request
    std::uint64_t id_ = 0;
    std::uint64_t generation_ = 0;
    std::string data_;
    int status_ = 0;
    std::string error_;
    bool mayHaveReached_ = false;
};

}  // namespace platform
