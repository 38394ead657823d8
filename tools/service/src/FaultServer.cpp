/*
 * Runs each accepted connection from the optional TLS handshake to the close, passing its requests
 * one by one to httplib through a FaultStream. Every request gets a fresh WireFault, which code
 * answering it on the same thread reaches through currentWireFault. FaultStream consults that
 * object at each write, so a fault must be set before the reply goes out.
 */
#include "FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <openssl/err.h>

namespace service {

namespace {

// Points at a local of the request loop, so it must not be kept beyond the request.
thread_local WireFault* tCurrent = nullptr;

// One accepted connection: the socket, its TLS session and a read buffer kept across the
// requests of a kept-alive connection.
struct Connection {
  socket_t sock;
  SSL* ssl;
  char buf[4096];
  // The unread bytes are buf[pos] up to buf[len]; pos equal to len means empty.
  size_t pos = 0, len = 0;
};

// A hang-up or socket error counts as ready, so the read or write that follows reports it at once
// instead of waiting out the time.
bool waitFor(socket_t sock, short events, int timeoutMs) {
  pollfd p{sock, events, 0};
  const int rc = ::poll(&p, 1, timeoutMs);
  return rc > 0 && (p.revents & (events | POLLHUP | POLLERR));
}

void addressOf(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  const int rc = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                      : getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return;
  char text[INET6_ADDRSTRLEN] = {0};
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// Lives for one request, because its body state and byte count belong to one reply. The read
// buffer stays in Connection, so bytes read ahead for the next request aren't lost.
class FaultStream : public httplib::Stream {
 public:
  FaultStream(Connection& c, WireFault& wf, int readMs, int writeMs, const std::atomic<socket_t>& listening)
      : c_(c), wf_(wf), readMs_(readMs), writeMs_(writeMs), listening_(listening) {}

  bool is_readable() const override {
    // Bytes already buffered here or decrypted inside OpenSSL are invisible to poll, so both are
    // checked before waiting on the socket.
    return c_.pos < c_.len || (c_.ssl && SSL_pending(c_.ssl) > 0) || waitFor(c_.sock, POLLIN, readMs_);
  }
  bool is_writable() const override { return waitFor(c_.sock, POLLOUT, writeMs_); }

  ssize_t read(char* ptr, size_t size) override {
    if (c_.pos == c_.len) {
      if (!is_readable()) return -1;
      const ssize_t n = c_.ssl ? SSL_read(c_.ssl, c_.buf, sizeof c_.buf) : ::recv(c_.sock, c_.buf, sizeof c_.buf, 0);
      if (n <= 0) return -1;
      c_.pos = 0;
      c_.len = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, c_.len - c_.pos);
    std::copy_n(c_.buf + c_.pos, n, ptr);
    c_.pos += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (wf_.drop) return -1;
    size_t done = 0;
    // Status line and headers pass unchanged; the body is what faults act on.
    while (!inBody_ && done < size) {
      const char ch = ptr[done++];
      // tail_ holds the last four bytes sent, and 0x0d0a0d0a is the blank line ending the headers.
      // As a member it also finds that mark when it is split over two writes.
      tail_ = (tail_ << 8) | static_cast<unsigned char>(ch);
      if ((tail_ & 0xffffffffu) == 0x0d0a0d0au) inBody_ = true;
    }
    if (done > 0 && !send(ptr, done)) return -1;
    if (done == size) return static_cast<ssize_t>(size);
    const char* body = ptr + done;
    size_t left = size - done;
    if (wf_.cutAfter >= 0) {
      // With cutAfter 100 and 80 body bytes sent, a write of 50 sends 20 and returns the short
      // count; the next one finds no room and fails.
      const auto room = static_cast<size_t>(std::max<int64_t>(0, wf_.cutAfter - bodySent_));
      if (room == 0) return -1;
      left = std::min(left, room);
    }
    if (wf_.bytesPerSecond <= 0) {
      if (!send(body, left)) return -1;
      bodySent_ += static_cast<int64_t>(left);
    } else {
      // Sends about a tenth of a second's worth at a time: 1000 bytes per second gives pieces of
      // 100 and pauses of 100 ms. Below 10 per second the piece is one byte and the pause grows,
      // to 200 ms at 5.
      const auto piece = static_cast<size_t>(std::max<int64_t>(1, wf_.bytesPerSecond / 10));
      for (size_t off = 0; off < left;) {
        const size_t n = std::min(piece, left - off);
        if (!send(body + off, n)) return -1;
        off += n;
        bodySent_ += static_cast<int64_t>(n);
        const auto pause = std::chrono::microseconds(static_cast<int64_t>(n) * 1000000 / wf_.bytesPerSecond);
        if (!sleepUnlessStopped(pause)) return -1;
      }
    }
    return static_cast<ssize_t>(done + left);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.sock, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(c_.sock, false, ip, port); }
  socket_t socket() const override { return c_.sock; }

 private:
  bool send(const char* p, size_t n) {
    while (n > 0) {
      if (!waitFor(c_.sock, POLLOUT, writeMs_)) return false;
      // Either call may take only part of the data, hence the loop. MSG_NOSIGNAL makes a closed
      // peer an error return instead of a SIGPIPE.
      const ssize_t k = c_.ssl ? SSL_write(c_.ssl, p, static_cast<int>(n)) : ::send(c_.sock, p, n, MSG_NOSIGNAL);
      if (k <= 0) return false;
      p += k;
      n -= static_cast<size_t>(k);
    }
    return true;
  }

  // Sleeps at most 20 ms at a time, so a slow reply ends soon after the server stops, which shows
  // as an invalid listening socket.
  bool sleepUnlessStopped(std::chrono::microseconds d) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
      if (listening_.load() == INVALID_SOCKET) return false;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          std::chrono::milliseconds(20), end - std::chrono::steady_clock::now()));
    }
    return true;
  }

  Connection& c_;
  WireFault& wf_;
  int readMs_, writeMs_;
  const std::atomic<socket_t>& listening_;
  bool inBody_ = false;
  uint32_t tail_ = 0;
  int64_t bodySent_ = 0;
};

}  // namespace

WireFault* currentWireFault() { return tCurrent; }

FaultServer::~FaultServer() {
  if (ctx_) SSL_CTX_free(ctx_);
}

// The new context is complete before it replaces the old one, so a failure keeps the former setup.
// Call this before listening, as connections read ctx_ without a lock.
void FaultServer::enableTls(const std::string& certFile, const std::string& keyFile) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) throw std::runtime_error("TLS context failed");
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
    SSL_CTX_free(ctx);
    throw std::runtime_error("cannot load certificate " + certFile + " and key " + keyFile);
  }
  if (ctx_) SSL_CTX_free(ctx_);
  ctx_ = ctx;
}

// Owns the socket and closes it on every normal return. The result is that of the last request, or
// false when the handshake failed or no request came.
bool FaultServer::process_and_close_socket(socket_t sock) {
  const int readMs = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
  const int writeMs = static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000);
  Connection c{sock, nullptr, {}, 0, 0};
  bool ok = true;
  if (ctx_) {
    // SSL_accept blocks on the socket without going through waitFor, so these timeouts are what
    // bounds a client that stalls in the handshake.
    timeval tv{read_timeout_sec_, static_cast<suseconds_t>(read_timeout_usec_)};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    c.ssl = SSL_new(ctx_);
    ok = c.ssl && SSL_set_fd(c.ssl, sock) == 1 && SSL_accept(c.ssl) == 1;
    // OpenSSL's error queue belongs to the thread, so leftovers would show up in the next
    // connection it handles.
    if (!ok) ERR_clear_error();
  }
  bool ret = false;
  for (size_t count = keep_alive_max_count_; ok && count > 0; --count) {
    // Wait for the next request, giving up at the keep-alive time or when the server stops.
    bool ready = c.pos < c.len || (c.ssl && SSL_pending(c.ssl) > 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (!ready && svr_sock_.load() != INVALID_SOCKET && std::chrono::steady_clock::now() < until) {
      // Short waits let the loop notice a stopped server within about 50 ms.
      ready = waitFor(sock, POLLIN, 50);
    }
    if (!ready || svr_sock_.load() == INVALID_SOCKET) break;
    WireFault wf;
    FaultStream strm(c, wf, readMs, writeMs, svr_sock_);
    tCurrent = &wf;
    bool closed = false;
    ret = process_request(strm, count == 1, closed, {});
    tCurrent = nullptr;
    // After a dropped or cut reply the client can't tell where the next one would begin, so the
    // connection isn't reused.
    if (!ret || closed || wf.drop || wf.cutAfter >= 0) break;
  }
  if (c.ssl) {
    if (ret) SSL_shutdown(c.ssl);
    SSL_free(c.ssl);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ret;
}

}  // namespace service
