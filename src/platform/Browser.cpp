/*
 * Opens web addresses by spawning xdg-open and returning without waiting for it; each later open,
 * and the destructor, collects the children that have ended.
 */
#include "Browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace platform {

bool isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.size() > 4096) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

SystemBrowser::~SystemBrowser() { reap(); }

void SystemBrowser::reap() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](int pid) {
                                       int status = 0;
                                       const pid_t r = ::waitpid(pid, &status, WNOHANG);
                                       // A child still running gives 0 and stays listed; an error
                                       // means there is nothing left to wait for.
                                       return r == pid || r < 0;
                                   }),
                    children_.end());
}

bool SystemBrowser::open(const std::string& url) {
    reap();
    if (!isOpenableUrl(url)) return false;
    std::string program = "xdg-open";
    // No shell parses the address, so "&" or ";" in it stays literal.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    children_.push_back(pid);
    return true;
}

// Records the address unchecked, even when set to fail.
bool RecordingBrowser::open(const std::string& url) {
    opened_.push_back(url);
    return !failing_;
}

}  // namespace platform
