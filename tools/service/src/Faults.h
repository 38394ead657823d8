#pragma once
// Faults that tests arm through the control paths: each applies to the next N requests (whose
// path begins with an optional prefix) and is used up by them.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace service {

enum class FaultKind {
  Drop,  // the connection is closed without a reply
  Status500,  // HTTP 500 with a short text body
  NotXml,  // HTTP 200 whose body is no XML document
  Slow,  // the reply body trickles at `param` bytes per second
  Cut,  // the connection is closed after `param` bytes of the reply body
};

const char* faultName(FaultKind k);
std::optional<FaultKind> faultFromName(const std::string& name);

struct Fault {
  FaultKind kind = FaultKind::Drop;
  int64_t remaining = 1;
  int64_t param = 0;
  std::string pathPrefix;
};

class Faults {
 public:
  void arm(const Fault& f);
  void clear();
  // Uses up one request of the first armed fault that matches the path.
  std::optional<Fault> take(const std::string& path);
  std::string describe() const;

 private:
  mutable std::mutex m_;
  std::deque<Fault> armed_;
};

// What the connection layer does to the reply of the request being answered on this thread.
struct WireFault {
  bool drop = false;
  int64_t bytesPerSecond = 0;  // 0: full speed
  int64_t cutAfter = -1;  // body bytes, -1: never
};

// The wire fault of the request that the calling thread is answering (null outside one).
WireFault* currentWireFault();

}  // namespace service
