/*
 * Gathers every subsystem's handlers into one table and gives them shared help: reading form
 * fields, checking the member and writing a refusal.
 */
#include "Routes.h"

#include <charconv>

#include "Reply.h"

namespace service {

void registerRoutes(Routes& r) {
  registerAccountRoutes(r);
  registerHubRoutes(r);
  registerFriendRoutes(r);
  registerVocaRoutes(r);
  registerVocaFinalRoutes(r);
  registerValleyRoutes(r);
  registerBeanRoutes(r);
}

std::optional<User> requestMember(Context& c, const Form& f) {
  const auto uidx = f.integer("uIdx");
  if (!uidx) return std::nullopt;
  return c.store.member(*uidx, f.text("uid"));
}

const std::string& Form::text(const std::string& k) const {
  // Static, so the reference returned for a missing field stays valid after the call.
  static const std::string empty;
  auto it = fields_.find(k);
  return it == fields_.end() ? empty : it->second;
}

std::optional<int64_t> Form::integer(const std::string& k) const {
  const std::string& s = text(k);
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be one number in range: "12a", " 5", "+5" and an overflowing value all
  // give nothing, while "-5" is accepted.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string refusal(const char* flag, std::string_view msg) {
  Reply r;
  add(r.root(), flag, "false");
  add(r.root(), "MSG", msg);
  return r.str();
}

}  // namespace service
