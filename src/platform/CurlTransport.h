#pragma once
// The real transport: libcurl's multi interface, driven from poll() without blocking.
//
// Certificate and host-name checks are always on; HttpSettings::caFile adds a CA bundle to
// trust beside the system's. Only http and https are spoken, and a redirect is followed only
// to the scheme the request started with. A transfer ends with an error when connecting takes
// longer than connectTimeoutMs, when no byte moves for stallTimeoutMs, when a POST has not
// finished within requestDeadlineMs, when a download moves under downloadLowSpeedBytes a second
// over downloadLowSpeedMs (all on the clock passed to poll(); curl's own checks, in real time,
// back them up), or when the reply grows past maxReplyBytes ("too large"). A failure before the
// request was written (connecting, resolving, the TLS handshake, a timeout before the transfer
// began, on the first hop) is reported with mayHaveReached false.
//
// Error texts start with a short kind: "connect failed", "resolve failed", "timeout",
// "reset", "too large", "tls", "unsupported scheme", followed by libcurl's detail.
#include <memory>

#include "Http.h"

namespace platform {

class CurlTransport : public HttpTransport {
public:
    explicit CurlTransport(HttpSettings settings = {});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    std::uint64_t start(const HttpRequest& req, HttpCallbacks cb) override;
    void cancel(std::uint64_t id) override;
    void poll(std::int64_t nowMs) override;
    std::size_t inFlight() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
