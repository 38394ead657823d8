#pragma once
// A bare runtime at a fixed wall clock in Seoul, with the class-level state the models share
// put back before each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) oldTz_ = tz;
        ::setenv("TZ", ::access("/usr/share/zoneinfo/Asia/Seoul", R_OK) == 0 ? "Asia/Seoul" : "KST-9", 1);
        ::tzset();
        rt_ = std::make_unique<platform::Runtime>(platform::RuntimeServices{}, 0, kWallMs);
        rt_->setTraceSink([this](const std::string& l) { traces.push_back(l); });
        Tamsel::friend_ar.clear();
        Tamsel::friendRecom_ar.clear();
        Tamsel::gapTime = 0;
        Cookie().init();
    }
    void TearDown() override {
        rt_.reset();
        if (hadTz_)
            ::setenv("TZ", oldTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    platform::Runtime& runtime() { return *rt_; }
    bool traced(const std::string& needle) const {
        for (const auto& t : traces)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    }

    static platform::XmlNode parse(const std::string& text) {
        auto doc = platform::XmlDocument::parse(text);
        EXPECT_TRUE(doc.ok()) << doc.error();
        return doc.root();
    }
    static platform::XmlNode loadFixture(const std::string& name) {
        std::ifstream in(std::string(TAMSEL_TEST_DATA) + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_FALSE(ss.str().empty()) << name;
        return parse(ss.str());
    }

    std::vector<std::string> traces;

private:
    std::unique_ptr<platform::Runtime> rt_;
    bool hadTz_ = false;
    std::string oldTz_;
};

}  // namespace account_testing
