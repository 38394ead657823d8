// tamsel-service: the local stand-in of the app's web service. See tools/service/README.md.
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "Service.h"

namespace {

// Writes to stderr for --help as well as for errors, so stdout carries nothing but the "listening"
// lines.
void usage() {
  std::cerr << "usage: tamsel-service [--port N] [--cert FILE --key FILE [--tls-port N]] [--data DIR]\n"
               "                      [--content DIR] [--control] [--log] [--seed N]\n"
               "                      [--app-version V] [--userkey-sep C] [--hex-case lower|upper]\n";
}

}  // namespace

// Returns 0 after --help or a stop by signal, 1 when start() throws, and 2 for a bad option or
// setting.
int main(int argc, char** argv) {
  service::ServiceConfig cfg;
  cfg.log = false;
  // Environment values are read before the options, so an option given on the command line
  // replaces them.
  if (const char* sep = std::getenv("TAMSEL_SERVICE_USERKEY_SEP")) cfg.settings.userKeySeparator = sep;
  // Kept as text until the options are read, so a bad value from either source meets the same
  // check.
  std::string hexCase = std::getenv("TAMSEL_SERVICE_HEX_CASE") ? std::getenv("TAMSEL_SERVICE_HEX_CASE") : "lower";
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      // Moves i onto the value it returns, so the loop's own ++i lands on the next option: with
      // "--port 8080 --log", i goes from 1 to 2 here, then to 3.
      const auto value = [&]() -> std::string {
        if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
        return argv[++i];
      };
      if (a == "--port")
        cfg.port = std::stoi(value());
      else if (a == "--tls-port")
        cfg.tlsPort = std::stoi(value());
      else if (a == "--cert")
        cfg.certFile = value();
      else if (a == "--key")
        cfg.keyFile = value();
      else if (a == "--data")
        cfg.dataDir = value();
      else if (a == "--content")
        cfg.contentDir = value();
      else if (a == "--control")
        cfg.control = true;
      else if (a == "--log")
        cfg.log = true;
      else if (a == "--seed")
        cfg.seed = static_cast<uint32_t>(std::stoul(value()));
      else if (a == "--app-version")
        cfg.settings.appVersion = value();
      else if (a == "--userkey-sep")
        cfg.settings.userKeySeparator = value();
      else if (a == "--hex-case")
        hexCase = value();
      else if (a == "--help" || a == "-h") {
        usage();
        return 0;
      } else {
        throw std::invalid_argument("unknown option " + a);
      }
    }
    if (hexCase != "lower" && hexCase != "upper") throw std::invalid_argument("--hex-case lower|upper");
    cfg.settings.hexCase = hexCase == "upper" ? service::HexCase::Upper : service::HexCase::Lower;
    // size() counts bytes, so an empty value is refused, and so is a character that takes several
    // bytes in UTF-8.
    if (cfg.settings.userKeySeparator.size() != 1)
      throw std::invalid_argument("--userkey-sep takes exactly one character");
    if (cfg.certFile.empty() != cfg.keyFile.empty()) throw std::invalid_argument("--cert and --key go together");
  } catch (const std::exception& e) {
    std::cerr << "tamsel-service: " << e.what() << "\n";
    usage();
    return 2;
  }

  // Signals are taken by sigwait below, not by the serving threads.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the service starts its threads: a new thread inherits this mask, and an
  // unblocked SIGINT or SIGTERM would end the process without reaching stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  service::Service svc(cfg);
  try {
    svc.start();
  } catch (const std::exception& e) {
    std::cerr << "tamsel-service: " << e.what() << "\n";
    return 1;
  }
  // std::endl flushes, so a program reading this through a pipe gets the port at once.
  std::cout << "listening on " << svc.port() << std::endl;
  if (svc.tls()) std::cout << "listening tls on " << svc.tlsPort() << std::endl;
  std::cerr << "tamsel-service: data in " << cfg.dataDir.string() << (cfg.control ? ", control paths on" : "") << "\n";
  int sig = 0;
  // A signal that came during start() has stayed pending and is taken here immediately.
  sigwait(&stopSignals, &sig);
  svc.stop();
  return 0;
}
