/*
 * Keeps armed faults in a queue under one mutex, in the order they were armed. take gives the
 * caller a copy, so nothing outside refers to a queue entry.
 */
#include "Faults.h"

namespace service {

const char* faultName(FaultKind k) {
  switch (k) {
    case FaultKind::Drop: return "drop";
    case FaultKind::Status500: return "error";
    case FaultKind::NotXml: return "notxml";
    case FaultKind::Slow: return "slow";
    case FaultKind::Cut: return "cut";
  }
  return "drop";
}

std::optional<FaultKind> faultFromName(const std::string& name) {
  for (FaultKind k : {FaultKind::Drop, FaultKind::Status500, FaultKind::NotXml, FaultKind::Slow, FaultKind::Cut}) {
    if (name == faultName(k)) return k;
  }
  return std::nullopt;
}

void Faults::arm(const Fault& f) {
  std::lock_guard lock(m_);
  if (f.remaining > 0) armed_.push_back(f);
}

void Faults::clear() {
  std::lock_guard lock(m_);
  armed_.clear();
}

std::optional<Fault> Faults::take(const std::string& path) {
  std::lock_guard lock(m_);
  for (auto it = armed_.begin(); it != armed_.end(); ++it) {
    // An empty prefix matches every path; a path shorter than the prefix doesn't match.
    if (path.compare(0, it->pathPrefix.size(), it->pathPrefix) != 0) continue;
    Fault f = *it;
    // The copy is made before the count drops: a fault armed for 2 is returned with remaining 2,
    // then 1, and then erased.
    if (--it->remaining <= 0) armed_.erase(it);
    return f;
  }
  return std::nullopt;
}

std::string Faults::describe() const {
  std::lock_guard lock(m_);
  std::string out;
  for (const Fault& f : armed_) {
    out += std::string("fault ") + faultName(f.kind) + " count=" + std::to_string(f.remaining) +
        " param=" + std::to_string(f.param) + " path=" + f.pathPrefix + "\n";
  }
  return out;
}

}  // namespace service
