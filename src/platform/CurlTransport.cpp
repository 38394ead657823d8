#include "CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

namespace platform {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpCallbacks cb;
    std::string body;
    std::uint64_t cap = 0;
    bool tooLarge = false;
    std::uint64_t reported = 0;
    bool seen = false;  // a poll has looked at it (its clock starts then)
    bool download = false;  // a GET: the low-speed limit applies, not the deadline
    std::int64_t startedMs = 0;  // runtime time of the first poll that saw it
    bool opened = false;  // "opened" has been delivered
    std::int64_t lastActivityMs = 0;  // runtime time of the last byte moved either way
    std::int64_t windowStartMs = 0;  // the low-speed window: its start and the body size then
    std::uint64_t windowBytes = 0;
    curl_off_t uploaded = 0;
    std::string startError;  // the request could not even be handed to curl
    char errbuf[CURL_ERROR_SIZE] = {};
};

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * count;
    if (t->body.size() + len > t->cap) {
        t->tooLarge = true;
        return 0;  // any short count makes curl abort the transfer
    }
    t->body.append(data, len);
    return len;
}

const char* errorKind(CURLcode code, bool tooLarge) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return "connect failed";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "resolve failed";
        case CURLE_OPERATION_TIMEDOUT: return "timeout";
        case CURLE_FILESIZE_EXCEEDED: return "too large";
        case CURLE_WRITE_ERROR: return tooLarge ? "too large" : "write failed";
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return "reset";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED: return "tls";
        case CURLE_UNSUPPORTED_PROTOCOL: return "unsupported scheme";
        case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
        default: return "failed";
    }
}

// Failures that come before curl writes a byte of the request: the server cannot have seen it.
// (A TLS shutdown fails only after the exchange.)
bool failsBeforeSending(CURLcode code) {
    if (code == CURLE_SSL_SHUTDOWN_FAILED) return false;
    const std::string_view kind = errorKind(code, false);
    return kind == "connect failed" || kind == "resolve failed" || kind == "tls" || kind == "unsupported scheme";
}

// Whether the server may have acted on the request. Only a failure before the request went out
// (no connection, no TLS, or a timeout before the transfer began) says no, and only on the
// first hop: after a redirect the first request has surely arrived.
bool mayHaveReached(CURL* easy, CURLcode code, bool timedOut) {
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (redirects > 0 || status > 0) return true;
    if (failsBeforeSending(code)) return false;
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    return !(timedOut && pretransfer == 0);
}

}  // namespace

struct CurlTransport::Impl {
    HttpSettings settings;
    CURLM* multi = nullptr;
    bool multiTried = false;
    std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers;
    std::vector<std::uint64_t> failedAtStart;
    std::uint64_t nextId = 0;

    // curl, and the TLS library under it, are set up for the first request: a start whose
    // first page sends nothing does not wait for them.
    CURLM* openMulti() {
        if (!multiTried) {
            multiTried = true;
            globalInit();
            multi = curl_multi_init();
        }
        return multi;
    }

    void release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) {
            curl_slist_free_all(t.headers);
            t.headers = nullptr;
        }
    }

    // Sets the request up; false when curl refused an option (the transfer is then not run).
    bool setUp(Transfer& t, const HttpRequest& req) {
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, req.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, static_cast<void*>(&t)));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        // Every request goes to the one configured server: a redirect is never followed (it
        // ends the request as a transport error), so no reply comes from anywhere else.
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        if (!settings.caFile.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str()));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, settings.connectTimeoutMs)));
        // curl's own checks back up the ones on the runtime's clock in poll().
        const long stallSeconds = std::max(1L, (settings.stallTimeoutMs + 999) / 1000);
        if (req.method == HttpRequest::Method::Get && settings.downloadLowSpeedBytes > 0) {
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, settings.downloadLowSpeedBytes));
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, (settings.downloadLowSpeedMs + 999) / 1000)));
        } else if (req.method == HttpRequest::Method::Get) {
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L));
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, stallSeconds));
        } else {
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L));
            set(curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, stallSeconds));
            set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, settings.requestDeadlineMs)));
        }
        // A connection taken from the pool that turns out dead makes curl send the request
        // again by itself; a request that changes the server's state gets a connection of its own.
        if (req.changesState) set(curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L));
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap)));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onWrite));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, static_cast<void*>(&t)));
        if (req.method == HttpRequest::Method::Post) {
            const std::string body = encodeForm(req.form);
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())));
            set(curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str()));
            t.headers = curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
            // No waiting for "100 Continue" before a larger body.
            if (t.headers) t.headers = curl_slist_append(t.headers, "Expect:");
            if (!t.headers) return false;
            set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
        } else {
            set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
        }
        return ok;
    }

    // Why a transfer must end now by the runtime's clock, empty while it may go on: nothing moved
    // for the stall time, a POST passed its deadline, a download fell under the low speed.
    std::string overdue(Transfer& t, std::int64_t nowMs) const {
        if (nowMs - t.lastActivityMs >= settings.stallTimeoutMs)
            return "timeout: no data for " + std::to_string(settings.stallTimeoutMs) + " ms";
        if (!t.download) {
            if (nowMs - t.startedMs >= settings.requestDeadlineMs)
                return "timeout: no whole reply within " + std::to_string(settings.requestDeadlineMs) + " ms";
            return {};
        }
        if (settings.downloadLowSpeedMs <= 0 || nowMs - t.windowStartMs < settings.downloadLowSpeedMs) return {};
        const auto moved = t.body.size() - t.windowBytes;
        const auto needed = static_cast<std::uint64_t>(std::max(0L, settings.downloadLowSpeedBytes)) *
            static_cast<std::uint64_t>(settings.downloadLowSpeedMs) / 1000;
        if (moved < needed) {
            return "timeout: under " + std::to_string(settings.downloadLowSpeedBytes) + " bytes a second for " +
                std::to_string(settings.downloadLowSpeedMs) + " ms";
        }
        t.windowStartMs = nowMs;
        t.windowBytes = t.body.size();
        return {};
    }

    // Once the connection (with its secure handshake) is made, or the server has answered.
    static bool connected(Transfer& t) {
        curl_off_t pretransfer = 0;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        return pretransfer > 0 || status > 0 || !t.body.empty();
    }

    // Delivers "opened" the first time the transfer is connected; false when its callback
    // cancelled it.
    bool deliverOpened(const std::shared_ptr<Transfer>& t) {
        if (t->opened || !t->easy || !connected(*t)) return true;
        t->opened = true;
        if (t->cb.opened) t->cb.opened();
        return transfers.count(t->id) != 0 && t->easy;
    }

    void deliverDone(const std::shared_ptr<Transfer>& t, const HttpResult& result) {
        transfers.erase(t->id);
        if (t->cb.done) t->cb.done(result);
    }
};

CurlTransport::CurlTransport(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

CurlTransport::~CurlTransport() {
    for (auto& [id, t] : impl_->transfers) impl_->release(*t);
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::uint64_t CurlTransport::start(const HttpRequest& req, HttpCallbacks cb) {
    auto t = std::make_shared<Transfer>();
    t->id = ++impl_->nextId;
    t->cb = std::move(cb);
    t->cap = impl_->settings.maxReplyBytes;
    t->download = req.method == HttpRequest::Method::Get;
    impl_->transfers.emplace(t->id, t);

    const std::string scheme = urlScheme(req.url);
    if (scheme != "http" && scheme != "https") {
        t->startError = "unsupported scheme: " + (scheme.empty() ? std::string("none") : scheme);
    } else if (!impl_->openMulti() || !(t->easy = curl_easy_init())) {
        t->startError = "failed: no transfer handle";
    } else if (!impl_->setUp(*t, req) || curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        t->startError = "failed: the request could not be set up";
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    // Even this failure is reported by the next poll, never from here.
    if (!t->startError.empty()) impl_->failedAtStart.push_back(t->id);
    return t->id;
}

void CurlTransport::cancel(std::uint64_t id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return;
    impl_->release(*it->second);
    impl_->transfers.erase(it);
}

std::size_t CurlTransport::inFlight() const { return impl_->transfers.size(); }

void CurlTransport::poll(std::int64_t nowMs) {
    Impl& m = *impl_;
    // First let curl move every transfer on and collect what it finished, so that a request
    // started by one of the callbacks below is first looked at by the next poll.
    std::vector<std::pair<std::uint64_t, CURLcode>> finished;
    std::vector<std::uint64_t> running;
    std::vector<std::pair<std::uint64_t, std::string>> stalled;  // ended by a check on the clock
    if (m.multi && !m.transfers.empty()) {
        int stillRunning = 0;
        curl_multi_perform(m.multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            if (priv) finished.emplace_back(reinterpret_cast<Transfer*>(priv)->id, msg->data.result);
        }
        for (const auto& [id, t] : m.transfers) {
            if (!t->easy) continue;
            running.push_back(id);
            // curl's own checks average over whole seconds of real time; these count on the
            // runtime's clock: the stall from the last byte, the deadline and the low speed.
            curl_off_t up = 0;
            curl_easy_getinfo(t->easy, CURLINFO_SIZE_UPLOAD_T, &up);
            if (std::any_of(finished.begin(), finished.end(), [id = id](const auto& f) { return f.first == id; }))
                continue;
            if (!t->seen) {
                t->seen = true;
                t->startedMs = t->windowStartMs = t->lastActivityMs = nowMs;
            }
            if (up != t->uploaded || t->body.size() != t->reported) {
                t->uploaded = up;
                t->lastActivityMs = nowMs;
            }
            if (std::string why = m.overdue(*t, nowMs); !why.empty()) stalled.emplace_back(id, std::move(why));
        }
    }
    std::vector<std::uint64_t> failed;
    failed.swap(m.failedAtStart);

    for (std::uint64_t id : failed) {
        auto it = m.transfers.find(id);
        if (it == m.transfers.end()) continue;  // cancelled
        auto t = it->second;
        HttpResult result;
        result.error = t->startError;
        result.mayHaveReached = false;
        m.deliverDone(t, result);
    }

    for (std::uint64_t id : running) {
        auto it = m.transfers.find(id);
        if (it == m.transfers.end() || !it->second->easy) continue;
        auto t = it->second;  // stays alive if its own callback cancels it
        if (!m.deliverOpened(t)) continue;
        if (t->body.size() <= t->reported) continue;
        t->reported = t->body.size();
        curl_off_t length = -1;
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (t->cb.progress) t->cb.progress(t->reported, length > 0 ? static_cast<std::uint64_t>(length) : 0);
    }

    auto finish = [&m](std::uint64_t id, CURLcode code, const std::string& stallText) {
        auto it = m.transfers.find(id);
        if (it == m.transfers.end() || !it->second->easy) return;
        auto t = it->second;
        if (stallText.empty() && code == CURLE_OK && !m.deliverOpened(t)) return;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResult result;
        result.status = static_cast<int>(status);
        result.body = std::move(t->body);
        result.mayHaveReached = mayHaveReached(t->easy, code, !stallText.empty() || code == CURLE_OPERATION_TIMEDOUT);
        if (!stallText.empty()) {
            result.error = stallText;
        } else if (code == CURLE_OK && status >= 300 && status < 400) {
            result.error = "redirect: HTTP " + std::to_string(status) + " not followed";
        } else if (code == CURLE_OK) {
            result.ok = status > 0 && status < 400;
        } else {
            result.error = errorKind(code, t->tooLarge);
            result.error += ": ";
            result.error += t->tooLarge ? "the reply passed " + std::to_string(t->cap) + " bytes"
                                        : (t->errbuf[0] ? t->errbuf : curl_easy_strerror(code));
        }
        m.release(*t);
        m.deliverDone(t, result);
    };
    for (const auto& [id, code] : finished) finish(id, code, {});
    for (const auto& [id, why] : stalled) finish(id, CURLE_OPERATION_TIMEDOUT, why);
}

}  // namespace platform
