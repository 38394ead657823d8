/*
 * Keeps replies in a map by request key, with a queue of the keys in order of arrival that decides
 * which reply is dropped first.
 */
#include "RepeatedRequests.h"

namespace service {

// Path "/a" with the single field reqID=7 gives "2:/a|5:reqID1:7".
std::optional<std::string> RepeatedRequests::keyOf(const std::string& path,
                                                   const std::map<std::string, std::string>& fields) {
  auto id = fields.find(kField);
  if (id == fields.end() || id->second.empty()) return std::nullopt;
  // Lengths before the texts: no two different forms give one key.
  std::string key = std::to_string(path.size()) + ":" + path;
  for (const auto& [name, value] : fields) {
    key += "|" + std::to_string(name.size()) + ":" + name + std::to_string(value.size()) + ":" + value;
  }
  return key;
}

// The pointer refers into the map and is valid only until `remember` drops or replaces that entry.
const std::string* RepeatedRequests::find(const std::string& key) const {
  auto it = replies_.find(key);
  return it == replies_.end() ? nullptr : &it->second;
}

void RepeatedRequests::remember(const std::string& key, std::string reply) {
  // Only a new key is queued; a replaced reply keeps its old place, so the queue and the map hold
  // the same keys.
  if (replies_.insert_or_assign(key, std::move(reply)).second) order_.push_back(key);
  while (order_.size() > keep_) {
    replies_.erase(order_.front());
    order_.pop_front();
  }
}

}  // namespace service
