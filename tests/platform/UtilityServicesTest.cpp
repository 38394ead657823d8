// Random numbers and the browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "platform/Browser.h"
#include "platform/Random.h"

namespace {

namespace fs = std::filesystem;

TEST(Random, SeededSequenceRepeatsAndStaysInRange) {
    platform::Random a(42), b(42), c(43);
    bool differs = false;
    // Generators a and b share a seed and must agree on every draw. Generator c has another seed
    // and only has to differ once in the 1000 draws, as a single equal value would prove nothing.
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, NextIntCoversBothEnds) {
    platform::Random r(7);
    std::set<std::int64_t> seen;
    // With 2000 draws over three values each one is expected to turn up, and the fixed seed makes
    // the outcome the same on every run.
    for (int i = 0; i < 2000; ++i) {
        const auto v = r.nextInt(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(r.nextInt(5, 5), 5);
    // The largest value below 1 still lands on max, never past it.
    platform::ScriptedRandom edge({0.0, 0.9999999999999999});
    // The scripted values are handed out in order, so the first call sees 0.0 and must give the
    // minimum; the second sees the largest double below 1.
    EXPECT_EQ(edge.nextInt(1, 3), 1);
    EXPECT_EQ(edge.nextInt(1, 3), 3);
}

TEST(Browser, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.test/notice?id=3&x=1", true},
        {"http://example.test", true},
        {"https://example.test/$(reboot);x", true},  // harmless: no shell sees it
        {"", false},
        {"ftp://example.test/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"https://a\tb", false},
        {"HTTPS://example.test", false},
        {"https://\xED\x95\x9C.test", false},  // non-ASCII must come percent-encoded
        {"-https://x", false},
    };
    // The check is stricter than a URL parser: the scheme must be http or https in lower case at
    // the very start, a host must follow, and blanks, control characters and non-ASCII bytes are
    // refused.
    for (const auto& c : cases) EXPECT_EQ(platform::isOpenableUrl(c.url), c.ok) << c.url;

    platform::SystemBrowser browser;
    EXPECT_FALSE(browser.open("file:///etc/passwd"));
    EXPECT_FALSE(browser.open("https://a b"));
}

// Puts a script named xdg-open first on PATH, so the real process start is exercised without
// opening a browser.
TEST(Browser, SystemBrowserPassesTheAddressAsOneArgument) {
    // A stand-in opener on PATH that records its arguments.
    const platform::testkit::TempFolder temp("tamsel-browser");
    const std::string dir = temp.path();
    const std::string out = dir + "/args";
    {
        // The stream lives in its own block so that the script is flushed and closed before it is
        // run; Linux refuses to execute a file that is still open for writing.
        std::ofstream script(dir + "/xdg-open");
        // The script writes the argument count and then each argument on its own line. It writes
        // to a .part file and renames it at the end, so once the awaited file exists its content
        // is complete.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out << ".part'\nmv '" << out << ".part' '" << out
               << "'\n";
    }
    // A file made by ofstream has no execute permission, and without it the script could not be
    // started from PATH.
    fs::permissions(dir + "/xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because the later setenv may invalidate the pointer that getenv
    // returned.
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (dir + ":" + savedPath).c_str(), 1);

    // A shell would split this address at & and ; and run the part in $(...), so it arrives
    // unchanged only if no shell interprets it.
    const std::string url = "https://example.test/a?b=1&c=$(touch%20x);d";
    {
        platform::SystemBrowser browser;
        // A true result does not mean the script has finished, hence the polling for up to 500
        // times 10 ms, about 5 seconds.
        EXPECT_TRUE(browser.open(url));
        // Bounded wait for the real process.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The leading 1 is the argument count; a split address would give a higher number.
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
}

TEST(Browser, RecordingBrowserRecords) {
    platform::RecordingBrowser browser;
    EXPECT_TRUE(browser.open("https://a.test/1"));
    browser.setFailing(true);
    // In failing mode open returns false but the address is still recorded, so both addresses
    // appear below in call order.
    EXPECT_FALSE(browser.open("https://a.test/2"));
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://a.test/1", "https://a.test/2"}));
}

}  // namespace
