/*
 * Gives the account tests a common base class: SetUp builds the surroundings the models read from,
 * the test body runs, and TearDown takes them apart. Trace lines land in a vector that traced()
 * searches, so a test can check that a rejected record was reported.
 */
#pragma once
// A bare runtime at a fixed wall clock in Seoul, with the class-level state the models share
// put back before each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/ScopedTimeZone.h"
#include "account/Cookie.h"
#include "platform/Runtime.h"
#include "platform/Xml.h"
#include "shell/Tamsel.h"

namespace account_testing {

// 2026-12-26 09:00 in Seoul.
inline constexpr std::int64_t kWallMs = 1'798'243'200'000;

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        zone_.emplace(platform::testkit::ScopedTimeZone::seoul());
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeServices{}, 0, kWallMs);
        // The sink holds this fixture's address, so the runtime must not outlive the fixture.
        rt_->setTraceSink([this](const std::string& l) { traces.push_back(l); });
        Tamsel::friend_ar.clear();
        Tamsel::friendRecom_ar.clear();
        Tamsel::gapTime = 0;
        Cookie().init();
    }
    void TearDown() override {
        rt_.reset();
        zone_.reset();
    }

    platform::Runtime& runtime() { return *rt_; }
    bool traced(const std::string& needle) const {
        for (const auto& t : traces)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    }

    static platform::XmlNode parse(const std::string& text) {
        auto doc = platform::XmlDocument::parse(text);
        // EXPECT is used because ASSERT macros need a function that returns void.
        EXPECT_TRUE(doc.ok()) << doc.error();
        return doc.root();
    }
    static platform::XmlNode loadFixture(const std::string& name) {
        std::ifstream in(std::string(TAMSEL_TEST_DATA) + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // A file that cannot be opened reads as an empty string, so this reports it by name.
        EXPECT_FALSE(ss.str().empty()) << name;
        return parse(ss.str());
    }

    // Declared before rt_, so the vector the sink writes to is destroyed after the runtime.
    std::vector<std::string> traces;

private:
    std::unique_ptr<platform::Runtime> rt_;
    std::optional<platform::testkit::ScopedTimeZone> zone_;
};

}  // namespace account_testing
