#pragma once
// Settings of the app that come from the command line or the environment: where the service
// is, where files are kept, how digests are spelled for the server. Read once at start-up;
// the pages read them through appConfig().
#include <string>

namespace platform {

struct AppConfig {
    // Base of every request path: scheme and host (and port), no trailing slash.
    std::string serverBase = "https://localhost:8443";
    // Base of the download folder and of the modules' request paths; empty: serverBase.
    std::string downloadBase;
    // Base of the service's mobile web site (opened in the browser).
    std::string mobileWebBase = "https://localhost:8443";
    // An extra CA certificate to trust (the local test service); checks always stay on.
    std::string caFile;
    std::string storageDir;
    std::string assetDir;
    // How digests are spelled for the server: the one character the user key puts between
    // the id and the index (the service's own field separator, which no stored id holds), and
    // whether hex digits are upper case.
    std::string userKeySeparator = "|";
    bool upperCaseDigests = false;

    const std::string& downloads() const { return downloadBase.empty() ? serverBase : downloadBase; }
};

AppConfig& appConfig();

}  // namespace platform
