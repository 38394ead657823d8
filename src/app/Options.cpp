/*
 * Turns environment variables and command-line arguments into settings, kept in two places: the
 * shared platform::appConfig() and the returned Options. The environment is read first, the
 * arguments then overwrite it, and the last steps check the key separator, trim slashes and fill
 * in folders still empty. A bad argument does not stop the loop; its message goes into
 * Options::error, which main() prints with usage() before it exits with 2.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/AppConfig.h"
#include "platform/FileSystem.h"

namespace app {

const char* usage() {
    // The defaults in this text are written by hand and must be changed together with the real
    // ones: 540x960 and 5000, for instance, repeat the initial values in Options.
    return "usage: tamsel [options]\n"
           "  --server URL        server base (env TAMSEL_SERVER; default https://localhost:8443)\n"
           "  --downloads URL     base of the download folder and module requests (default: --server)\n"
           "  --mobile-web URL    base of the service's mobile web site (env TAMSEL_MOBILE_WEB)\n"
           "  --ca-file FILE      extra CA certificate to trust (env TAMSEL_CA_FILE)\n"
           "  --storage DIR       the app's storage folder (env TAMSEL_STORAGE)\n"
           "  --assets DIR        the art folder (env TAMSEL_ASSETS)\n"
           "  --window WxH        window size (default 540x960)\n"
           "  --headless          no window: run on SDL's dummy video driver\n"
           "  --run-ms N          run N ms of app time, then exit (headless default 5000)\n"
           "  --screenshot FILE   headless: write a PNG of the stage at the end\n"
           "  --script FILE       headless: run a scenario (see README) and exit with its result\n"
           "  --user-key-sep C    the one character between id and index in the user key (default |)\n"
           "  --upper-digests     spell digests in upper-case hex\n"
           "  --request-deadline-ms N\n"
           "                      a request's whole reply must arrive within N ms (default 30000)\n"
           "  --download-low-speed BYTES\n"
           "                      a download slower than BYTES a second ends (0: no limit; default 1024)\n"
           "  --download-low-speed-ms N\n"
           "                      the time that speed is averaged over (default 15000)\n";
}

namespace {
// An unset variable and an empty one both give "", so neither replaces a configured value.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A whole number of at least `least` and at most a day's milliseconds (any limit beyond that
// is a typing slip); nullopt otherwise.
std::optional<long> wholeNumber(const std::string& text, long least) {
    long v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, v);
    // The number must fill the whole text: "12x" stops at the x and is refused, as are "", a
    // leading space or plus sign, and a value too large for long. The upper limit, 24 * 60 * 60 *
    // 1000, also holds for the option given in bytes.
    if (text.empty() || ec != std::errc() || stop != end || v < least || v > 86400000L) return std::nullopt;
    return v;
}
}  // namespace

Options parseOptions(int argc, char** argv) {
    Options o;
    auto& cfg = platform::appConfig();
    // Read ahead of the arguments, so an option on the command line wins over its variable.
    if (auto v = env("TAMSEL_SERVER"); !v.empty()) cfg.serverBase = v;
    if (auto v = env("TAMSEL_DOWNLOADS"); !v.empty()) cfg.downloadBase = v;
    if (auto v = env("TAMSEL_MOBILE_WEB"); !v.empty()) cfg.mobileWebBase = v;
    if (auto v = env("TAMSEL_CA_FILE"); !v.empty()) cfg.caFile = v;
    if (auto v = env("TAMSEL_STORAGE"); !v.empty()) cfg.storageDir = v;
    if (auto v = env("TAMSEL_ASSETS"); !v.empty()) cfg.assetDir = v;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // With none left, the target keeps its value and only the error is set. The next argument
        // is taken as it stands, even if it starts with dashes.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                o.error = std::string(a) + " needs a value";
                return;
            }
            into = argv[++i];
        };
        // Fresh for each argument, so it is still empty when a value is missing.
        std::string tmp;
        if (a == "--server")
            value(cfg.serverBase);
        else if (a == "--downloads")
            value(cfg.downloadBase);
        else if (a == "--mobile-web")
            value(cfg.mobileWebBase);
        else if (a == "--ca-file")
            value(cfg.caFile);
        else if (a == "--storage")
            value(cfg.storageDir);
        else if (a == "--assets")
            value(cfg.assetDir);
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--screenshot")
            value(o.screenshot);
        else if (a == "--script") {
            value(o.script);
            // A script runs without a window, so --headless need not be given as well.
            o.headless = true;
        } else if (a == "--user-key-sep")
            value(cfg.userKeySeparator);
        else if (a == "--upper-digests")
            cfg.upperCaseDigests = true;
        else if (a == "--run-ms") {
            value(tmp);
            o.runMs = std::atoll(tmp.c_str());
            o.runMsGiven = true;
        } else if (a == "--request-deadline-ms" || a == "--download-low-speed" || a == "--download-low-speed-ms") {
            value(tmp);
            // A reference to the chosen field, so that the three options share one check and one
            // assignment.
            long& into = a == "--request-deadline-ms" ? o.http.requestDeadlineMs
                : a == "--download-low-speed"         ? o.http.downloadLowSpeedBytes
                                                      : o.http.downloadLowSpeedMs;
            // Zero is let through only for the speed, where it means no limit; the two times start
            // at 1.
            const long least = a == "--download-low-speed" ? 0 : 1;
            // An earlier error is kept: with its value missing, "--download-low-speed" fails here
            // too, but "needs a value" remains the message.
            if (const auto v = wholeNumber(tmp, least); v && o.error.empty())
                into = *v;
            else if (o.error.empty())
                o.error = std::string(a) + (least ? " takes a whole number above 0" : " takes a whole number");
        } else if (a == "--window") {
            value(tmp);
            // Both numbers must be read: "800x600" gives 2, while "800" gives 1 and is refused.
            if (std::sscanf(tmp.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight) != 2 || o.windowWidth <= 0 ||
                o.windowHeight <= 0)
                o.error = "--window takes WIDTHxHEIGHT";
        } else if (a == "--help" || a == "-h")
            o.help = true;
        else
            o.error = "unknown option " + std::string(a);
    }
    // The server joins id and index by exactly one character; anything else could never match.
    if (o.error.empty() && cfg.userKeySeparator.size() != 1)
        o.error = "--user-key-sep takes exactly one character (the server's separator in the user key)";
    while (!cfg.serverBase.empty() && cfg.serverBase.back() == '/') cfg.serverBase.pop_back();
    while (!cfg.downloadBase.empty() && cfg.downloadBase.back() == '/') cfg.downloadBase.pop_back();
    // Filled last, so the default folders serve only when the configuration, the environment and
    // the arguments have left these empty.
    if (cfg.storageDir.empty()) cfg.storageDir = platform::defaultStorageDir();
    if (cfg.assetDir.empty()) cfg.assetDir = TAMSEL_ASSET_DIR;
    return o;
}

}  // namespace app
