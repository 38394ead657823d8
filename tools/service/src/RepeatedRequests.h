#pragma once
// The first replies of requests that change what the service stores, by their fields.
//
// The app gives every such request a random "reqID" field. When the reply of a draw, a save or
// a sign-up is cut after the handler ran, the app reports the failure instead of sending it
// again; a child who then asks to send it again sends the same fields, and gets the first reply
// here, with nothing charged or stored a second time. Requests without the field are never
// taken for repeats. Only the latest `keep` replies are kept.
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace service {

class RepeatedRequests {
 public:
  static constexpr const char* kField = "reqID";

  explicit RepeatedRequests(std::size_t keep = 2000) : keep_(keep) {}

  // The key of a request (its path and every field), or nothing when it carries no request id.
  static std::optional<std::string> keyOf(const std::string& path, const std::map<std::string, std::string>& fields);

  // The reply given to the request with this key, if it was answered before.
  const std::string* find(const std::string& key) const;
  void remember(const std::string& key, std::string reply);

 private:
  std::size_t keep_;
  std::map<std::string, std::string> replies_;
  std::deque<std::string> order_;  // oldest first
};

}  // namespace service
