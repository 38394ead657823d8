#pragma once
// Command line and environment of the tamsel executable.
#include <string>

#include "platform/Http.h"

namespace app {

struct Options {
    bool headless = false;
    int windowWidth = 540, windowHeight = 960;
    std::string script;  // run this scenario headless and exit with its result
    std::string screenshot;  // headless: write the stage here before exiting
    long long runMs = 5000;  // headless without a script: how long to run
    bool runMsGiven = false;  // --run-ms given: also a window closes after that time
    // The transport's time limits (the CA file comes from platform::appConfig()).
    platform::HttpSettings http;
    std::string error;  // a bad command line
    bool help = false;
};

// Fills the options and the app's configuration (platform::appConfig()).
Options parseOptions(int argc, char** argv);
const char* usage();

}  // namespace app
