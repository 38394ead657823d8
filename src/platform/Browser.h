#pragma once
// Opening a web page in the user's browser.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Browser {
public:
    virtual ~Browser() = default;
    // Opens `url`; false when it is refused or cannot be opened.
    virtual bool open(const std::string& url) = 0;
};

// True for an http:// or https:// address with a host part and no white space, control
// character or non-ASCII byte (such a character could split the address into another
// argument or a different address in the opener).
bool isOpenableUrl(std::string_view url);

// Hands the address to xdg-open, started directly (no shell) with the address as its one
// argument. Finished openers are reaped on later calls and on destruction.
class SystemBrowser : public Browser {
public:
    SystemBrowser() = default;
    ~SystemBrowser() override;
    SystemBrowser(const SystemBrowser&) = delete;
    SystemBrowser& operator=(const SystemBrowser&) = delete;

    bool open(const std::string& url) override;

private:
    void reap();
    std::vector<int> children_;
};

// Records the addresses instead of opening them (tests).
class RecordingBrowser : public Browser {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }
    // When set, open() fails (still recording).
    void setFailing(bool failing) { failing_ = failing; }

private:
    std::vector<std::string> opened_;
    bool failing_ = false;
};

}  // namespace platform
