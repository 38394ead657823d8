#pragma once
// The route table: a request path and the handler that answers its form with an XML body.
// Each subsystem adds its paths in a register function of its own (listed in Routes.cpp).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "Clock.h"
#include "Content.h"
#include "Digest.h"
#include "Store.h"

namespace service {

struct Settings {
  std::string appVersion = "0.0.14";  // the newest app version, sent as VERSION
  std::string userKeySeparator = "|";  // between the id and the index in USERKEY (the app's default)
  HexCase hexCase = HexCase::Lower;  // of every digest compared or sent
};

// The form fields of one request (URL-encoded UTF-8, already decoded).
class Form {
 public:
  Form() = default;
  explicit Form(std::map<std::string, std::string> fields) : fields_(std::move(fields)) {}
  bool has(const std::string& k) const { return fields_.count(k) != 0; }
  const std::string& text(const std::string& k) const;
  // A decimal integer field; nothing when missing or not a number.
  std::optional<int64_t> integer(const std::string& k) const;
  const std::map<std::string, std::string>& fields() const { return fields_; }

 private:
  std::map<std::string, std::string> fields_;
};

struct Context {
  Store& store;
  Content& content;
  Clock& clock;
  const Settings& settings;
  std::mt19937& rng;
};

using RouteHandler = std::function<std::string(Context&, const Form&)>;

class Routes {
 public:
  void add(const std::string& path, RouteHandler h) { table_[path] = std::move(h); }
  const RouteHandler* find(const std::string& path) const {
    auto it = table_.find(path);
    return it == table_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, RouteHandler>& all() const { return table_; }

 private:
  std::map<std::string, RouteHandler> table_;
};

// Every subsystem's paths.
void registerRoutes(Routes& r);
void registerAccountRoutes(Routes& r);
void registerHubRoutes(Routes& r);
void registerFriendRoutes(Routes& r);
void registerVocaRoutes(Routes& r);
void registerVocaFinalRoutes(Routes& r);
void registerValleyRoutes(Routes& r);
void registerBeanRoutes(Routes& r);

// The member a request names by `uIdx` and `uid` together; nothing when they do not belong
// together.
std::optional<User> requestMember(Context& c, const Form& f);

// Replies shared by several handlers.
std::string refusal(const char* flag, std::string_view msg);  // <flag>false</flag><MSG>..
inline constexpr const char* kBadRequest = "잘못된 요청입니다.";
inline constexpr const char* kNotMember = "로그인 정보가 올바르지 않습니다. 다시 로그인해 주세요.";

}  // namespace service
