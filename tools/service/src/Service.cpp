/*
 * Runs the plain and TLS servers over one store, one content set and one route table. A POST finds
 * its handler, may have its reply spoiled by an armed fault, and then runs under the mutex; its
 * reply may be kept, so that a repeated request gets the same answer without running again.
 * Downloads look up their file under the same mutex but read it after letting go. Control requests
 * arm faults, shift the clock, reset the data and read the request log. The store and content
 * exist from start() on, and stop() joins the threads that start() made.
 */
#include "Service.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

namespace service {

namespace fs = std::filesystem;

namespace {

constexpr const char* kXml = "text/xml; charset=utf-8";
constexpr size_t kLogKeep = 500;

// Goes by the text after the last dot, compared as it is: "a.b.png" gives image/png, while "A.PNG"
// or a name without a dot falls back to application/octet-stream.
std::string contentTypeOf(const std::string& name) {
  const auto dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  return "application/octet-stream";
}

// The whole value must be a number. stoll stops at the first character it can't use, so "12x"
// reports 2 of 3 characters used and is turned down. An absent, empty or overflowing value gives
// nothing too, and the caller chooses the default.
std::optional<int64_t> number(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  try {
    size_t used = 0;
    const std::string v = req.get_param_value(name);
    const int64_t n = std::stoll(v, &used);
    if (used != v.size()) return std::nullopt;
    return n;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// A configured seed makes the draws repeat from run to run; without one they differ.
Service::Service(ServiceConfig cfg) : cfg_(std::move(cfg)) {
  registerRoutes(routes_);
  rng_.seed(cfg_.seed ? *cfg_.seed : std::random_device{}());
}

Service::~Service() { stop(); }

// The store and the content are made before any server thread, as the handlers dereference both
// without a check.
void Service::start() {
  // A peer that goes away mid-reply must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  fs::create_directories(cfg_.dataDir);
  store_ = std::make_unique<Store>((cfg_.dataDir / "tamsel.sqlite").string(), clock_);
  content_ = std::make_unique<Content>(cfg_.contentDir);
  content_->buildPacks(cfg_.dataDir / "packs");

  plain_ = std::make_unique<FaultServer>();
  install(*plain_);
  // Binding here, ahead of the threads, makes the port known and lets a failure reach the caller
  // as an exception. Port 0 lets the system choose, and port_ holds what it chose.
  port_ = cfg_.port == 0 ? plain_->bind_to_any_port(cfg_.host)
                         : (plain_->bind_to_port(cfg_.host, cfg_.port) ? cfg_.port : -1);
  if (port_ < 0) throw std::runtime_error("cannot listen on " + cfg_.host + ":" + std::to_string(cfg_.port));
  if (!cfg_.certFile.empty() || !cfg_.keyFile.empty()) {
    secure_ = std::make_unique<FaultServer>();
    secure_->enableTls(cfg_.certFile, cfg_.keyFile);
    install(*secure_);
    tlsPort_ = cfg_.tlsPort == 0 ? secure_->bind_to_any_port(cfg_.host)
                                 : (secure_->bind_to_port(cfg_.host, cfg_.tlsPort) ? cfg_.tlsPort : -1);
    if (tlsPort_ < 0) throw std::runtime_error("cannot listen on TLS port " + std::to_string(cfg_.tlsPort));
  }
  threads_.emplace_back([this] { plain_->listen_after_bind(); });
  if (secure_) threads_.emplace_back([this] { secure_->listen_after_bind(); });
  // A stop before the accept loops run would be lost: wait until both are up.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The wait ends after ten seconds at the latest, so a server that doesn't come up can't hold the
  // caller here.
  while ((!plain_->is_running() || (secure_ && !secure_->is_running())) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Both servers are told to stop before any join, because a thread ends only when its listen call
// returns. Clearing the list makes a second call, such as the destructor's, find nothing to join.
void Service::stop() {
  if (plain_) plain_->stop();
  if (secure_) secure_->stop();
  for (std::thread& t : threads_) {
    if (t.joinable()) t.join();
  }
  threads_.clear();
}

// Both servers get the same handlers. httplib tries patterns in the order of registration, so the
// control paths must come before the catch-all POST, which would swallow them.
void Service::install(FaultServer& s) {
  s.set_keep_alive_max_count(20);
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  if (cfg_.control) {
    s.Post(R"(/__control/([a-z0-9]+))", [this](const httplib::Request& q, httplib::Response& r) { onControl(q, r); });
    s.Get(R"(/__control/([a-z0-9]+))", [this](const httplib::Request& q, httplib::Response& r) { onControl(q, r); });
  }
  s.Get(R"(/app/t9d/down/(.*))", [this](const httplib::Request& q, httplib::Response& r) { onDownload(q, r); });
  s.Post(R"(/.*)", [this](const httplib::Request& q, httplib::Response& r) { onPost(q, r); });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& r, const std::exception_ptr&) {
    r.status = 500;
    r.set_content("internal error\n", "text/plain");
  });
}

// Takes mutex_, which isn't recursive: call it with the lock released.
void Service::note(const httplib::Request& req, const std::string& what) {
  // Field names only: the values hold passwords and login digests.
  std::string names;
  for (const auto& [k, v] : req.params) names += (names.empty() ? "" : ",") + k;
  std::string line = req.method + " " + req.path + " [" + names + "]" + what;
  if (cfg_.log) std::cerr << line << std::endl;
  std::lock_guard lock(mutex_);
  requestLog_.push_back(std::move(line));
  if (requestLog_.size() > kLogKeep) requestLog_.erase(requestLog_.begin());
}

// True means the reply is complete and noted, and the caller must return at once. False means go
// on: either no fault was armed, or it only shapes how the reply is sent, and the caller notes the
// request with the tag.
bool Service::applyFault(const httplib::Request& req, httplib::Response& res, std::string& tag) {
  auto f = faults_.take(req.path);
  if (!f) return false;
  tag = std::string(" fault=") + faultName(f->kind);
  WireFault* wire = currentWireFault();
  switch (f->kind) {
    case FaultKind::Drop:
      note(req, tag);
      if (wire) wire->drop = true;
      res.set_content("", "text/plain");
      return true;
    case FaultKind::Status500:
      note(req, tag);
      res.status = 500;
      res.set_content("Internal Server Error\n", "text/plain");
      return true;
    case FaultKind::NotXml:
      note(req, tag);
      res.set_content("Service Unavailable: maintenance in progress\n", "text/html; charset=utf-8");
      return true;
    case FaultKind::Slow:
      // Kept at 1 or more, so a rate of 0 or less still sends one byte a second.
      if (wire) wire->bytesPerSecond = std::max<int64_t>(1, f->param);
      return false;
    case FaultKind::Cut:
      // The handler still runs, so its changes are stored even though the client gets a cut reply.
      if (wire) wire->cutAfter = std::max<int64_t>(0, f->param);
      return false;
  }
  return false;
}

void Service::notFound(const httplib::Request& req, httplib::Response& res) {
  note(req, " 404");
  res.status = 404;
  res.set_content("not found\n", "text/plain");
}

void Service::onPost(const httplib::Request& req, httplib::Response& res) {
  const RouteHandler* handler = routes_.find(req.path);
  if (!handler) {
    notFound(req, res);
    return;
  }
  std::string tag;
  // Before the handler: a request answered with Drop, Status500 or NotXml changes nothing in the
  // store.
  if (applyFault(req, res, tag)) return;
  std::map<std::string, std::string> fields;
  for (const auto& [k, v] : req.params) fields.emplace(k, v);  // the first value of a name
  std::string body;
  {
    std::lock_guard lock(mutex_);
    // The key is made first, since the handler call below moves the fields away.
    const auto key = RepeatedRequests::keyOf(req.path, fields);
    if (const std::string* first = key ? repeated_.find(*key) : nullptr) {
      // A copy of a request already acted on (its reply was lost on the way): the same answer.
      body = *first;
      tag += " repeat";
    } else {
      Context ctx{*store_, *content_, clock_, cfg_.settings, rng_};
      body = (*handler)(ctx, Form(std::move(fields)));
      // Reached only when the handler returned: after an exception nothing is remembered, and a
      // resend runs anew.
      if (key) repeated_.remember(*key, body);
    }
  }
  // Outside the locked block, because note() locks the same mutex.
  note(req, tag);
  res.set_content(body, kXml);
}

void Service::onDownload(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches.size() > 1 ? req.matches[1].str() : std::string();
  std::optional<fs::path> file;
  {
    std::lock_guard lock(mutex_);
    file = content_->downloadFile(name);
  }
  if (!file) {
    notFound(req, res);
    return;
  }
  std::string tag;
  // Comes after the lookup, so a request for an unknown file doesn't use up an armed fault.
  if (applyFault(req, res, tag)) return;
  std::ifstream in(*file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  note(req, tag);
  res.set_content(bytes.str(), contentTypeOf(name).c_str());
}

void Service::onControl(const httplib::Request& req, httplib::Response& res) {
  const std::string what = req.matches[1].str();
  const int64_t count = number(req, "count").value_or(1);
  const std::string prefix = req.has_param("path") ? req.get_param_value("path") : "";
  std::string reply = "ok\n";
  // Fault names are tried first; a command named like a fault would not be reached.
  if (auto kind = faultFromName(what)) {
    Fault f{*kind, count, 0, prefix};
    if (*kind == FaultKind::Slow) f.param = number(req, "rate").value_or(1000);
    if (*kind == FaultKind::Cut) f.param = number(req, "bytes").value_or(0);
    faults_.arm(f);
  } else if (what == "clear") {
    faults_.clear();
  } else if (what == "clock") {
    if (auto ms = number(req, "shift")) clock_.setShiftMs(*ms);
    if (req.has_param("at")) {
      if (auto at = Clock::parseLocal14(req.get_param_value("at"))) {
        clock_.setNowMs(*at);
      } else {
        res.status = 400;
      }
    }
    reply = "shift " + std::to_string(clock_.shiftMs()) + "\n";
  } else if (what == "reset") {
    std::lock_guard lock(mutex_);
    store_->reset();
    // Remembered replies speak of the data just dropped, so they go with it.
    repeated_ = RepeatedRequests();
  } else if (what == "pack") {
    const std::string name = req.has_param("name") ? req.get_param_value("name") : "";
    const auto version = number(req, "version");
    if (!Content::isBareName(name) || !version) {
      res.status = 400;
      reply = "name and version expected\n";
    } else {
      std::lock_guard lock(mutex_);
      // Versions set earlier stay in the map, so rebuilding for one pack doesn't undo the change
      // to another.
      packVersions_[name] = *version;
      content_->buildPacks(cfg_.dataDir / "packs", packVersions_);
    }
  } else if (what == "requests") {
    std::lock_guard lock(mutex_);
    // A POST empties the log, a GET lists it with the oldest request first.
    if (req.method == "POST") {
      requestLog_.clear();
    } else {
      reply.clear();
      for (const std::string& l : requestLog_) reply += l + "\n";
    }
  } else if (what == "state") {
    reply = "port " + std::to_string(port_) + "\ntls " + std::to_string(tlsPort_) + "\nshift " +
        std::to_string(clock_.shiftMs()) + "\nservertime " + clock_.serverTime14() + "\n" + faults_.describe();
    std::lock_guard lock(mutex_);
    for (const Pack& p : content_->packs()) {
      reply += "pack " + p.name + " version=" + std::to_string(p.version) + " size=" + std::to_string(p.size) + "\n";
    }
  } else {
    res.status = 404;
    reply = "unknown control " + what + "\n";
  }
  res.set_content(reply, "text/plain; charset=utf-8");
}

}  // namespace service
