#pragma once
// The service: plain HTTP on one port, optionally HTTPS on another, both answering the same
// route table from the same store. Control paths ("/__control/...") for tests when enabled.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Clock.h"
#include "Content.h"
#include "FaultServer.h"
#include "Faults.h"
#include "RepeatedRequests.h"
#include "Routes.h"
#include "Store.h"

namespace service {

struct ServiceConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // plain HTTP; 0 picks a free port
  int tlsPort = 0;  // HTTPS, only with certFile and keyFile; 0 picks a free port
  std::string certFile, keyFile;
  std::filesystem::path dataDir = std::filesystem::path(TAMSEL_SERVICE_DIR) / "data";
  std::filesystem::path contentDir = std::filesystem::path(TAMSEL_SERVICE_DIR) / "content";
  bool control = false;  // serve "/__control/..."
  bool log = false;  // one line per request on stderr (field names only)
  std::optional<uint32_t> seed;  // draws; random when absent
  Settings settings;
};

class Service {
 public:
  explicit Service(ServiceConfig cfg);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Opens the store, builds the study packs, binds and starts serving. Throws on failure.
  void start();
  void stop();

  int port() const { return port_; }
  int tlsPort() const { return tlsPort_; }  // -1 without TLS
  bool tls() const { return tlsPort_ >= 0; }

  Store& store() { return *store_; }
  Content& content() { return *content_; }
  Faults& faults() { return faults_; }
  Clock& clock() { return clock_; }
  const ServiceConfig& config() const { return cfg_; }
  // Serialises access to the store and content from the handlers.
  std::mutex& mutex() { return mutex_; }

 private:
  void install(FaultServer& s);
  bool applyFault(const httplib::Request& req, httplib::Response& res, std::string& tag);
  void onPost(const httplib::Request& req, httplib::Response& res);
  void onDownload(const httplib::Request& req, httplib::Response& res);
  void onControl(const httplib::Request& req, httplib::Response& res);
  void note(const httplib::Request& req, const std::string& what);
  // A 404 for a path or file the service does not have, noted in the log.
  void notFound(const httplib::Request& req, httplib::Response& res);

  ServiceConfig cfg_;
  Clock clock_;
  Faults faults_;
  Routes routes_;
  RepeatedRequests repeated_;
  std::mt19937 rng_;
  std::mutex mutex_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Content> content_;
  std::map<std::string, int64_t> packVersions_;
  std::vector<std::string> requestLog_;
  std::unique_ptr<FaultServer> plain_, secure_;
  std::vector<std::thread> threads_;
  int port_ = -1, tlsPort_ = -1;
};

}  // namespace service
