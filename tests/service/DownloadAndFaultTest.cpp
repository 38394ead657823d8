// The download folder (study packs, notice images) and the scripted faults.
#include <fstream>
#include <map>
#include <sstream>

#include "ContentWords.h"
#include "ServiceFixture.h"

namespace service::test {
namespace {

namespace fs = std::filesystem;

using DownloadTest = ServiceFixture;
using FaultTest = ServiceFixture;

// Checks downloads by holding what the HTTP client receives against files read straight from disk,
// and checks faults by arming one through control() and watching the requests that follow. Packs
// are read from dir_/packs, while their expected sounds come from the content folder's word table
// and sound files, so a pack is held against its sources too. A malformed pack makes parsePack
// throw, which fails the calling test. Order matters in the fault tests: a fault not yet used up
// or cleared would reach the steps after it.
std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a pack as the app does: version, count, entries, then the bodies back to back.
struct ParsedPack {
    int64_t version = -1;
    std::vector<std::pair<std::string, std::string>> sounds;
};
// Example: "7|1|3^a.mp3|xyz" gives version 7 and one sound, a.mp3, with the body xyz. The sizes
// stand in the header, so a body may itself hold '|' or '^'.
ParsedPack parsePack(const std::string& b) {
    ParsedPack p;
    size_t pos = 0;
    // Each call moves pos past the bar it found, so after the last entry pos stands on the first
    // body byte.
    auto field = [&]() {
        const size_t bar = b.find('|', pos);
        if (bar == std::string::npos) throw std::runtime_error("header cut short");
        std::string f = b.substr(pos, bar - pos);
        pos = bar + 1;
        return f;
    };
    p.version = std::stoll(field());
    const int64_t count = std::stoll(field());
    std::vector<std::pair<size_t, std::string>> entries;
    for (int64_t i = 0; i < count; ++i) {
        const std::string e = field();
        const size_t caret = e.find('^');
        entries.emplace_back(std::stoull(e.substr(0, caret)), e.substr(caret + 1));
    }
    for (const auto& [size, name] : entries) {
        if (pos + size > b.size()) throw std::runtime_error("body cut short");
        p.sounds.emplace_back(name, b.substr(pos, size));
        pos += size;
    }
    // The bodies must use up the pack exactly; a header size that is too small shows up here as
    // leftover bytes.
    if (pos != b.size()) throw std::runtime_error("bytes after the last body");
    return p;
}

TEST_F(DownloadTest, EveryListedPackHoldsTheSoundsOfItsLetter) {
    auto in = login("demo", "demo1234");
    const fs::path content = svc_->config().contentDir;
    // The sounds of units 3 and later by initial letter, from the word table.
    std::map<std::string, std::set<std::string>> expected;
    // A sound apple.mp3 in unit 3 or later goes into the set for a.dat; the set folds words that
    // share a sound.
    for (const auto& w : contenttest::contentWords(content / "words.tsv"))
        if (w.unit >= 3) expected[std::string(1, w.snd[0]) + ".dat"].insert(w.snd);
    size_t listed = 0;
    for (auto file : in->root().child("FILE_VERSION").children("FILE")) {
        ++listed;
        const std::string name = file.child("FILENAME").text().get();
        auto res = client()->Get(("/app/t9d/down/" + name).c_str());
        ASSERT_TRUE(res) << name;
        ASSERT_EQ(res->status, 200) << name;
        EXPECT_EQ(res->body, fileBytes(dir_ / "packs" / name)) << "served bytes are the built file";
        const ParsedPack p = parsePack(res->body);
        EXPECT_EQ(p.version, num(file, "VERSION")) << name;
        std::set<std::string> names;
        for (const auto& [snd, body] : p.sounds) {
            names.insert(snd);
            EXPECT_EQ(body, fileBytes(content / "sounds" / snd)) << snd;
        }
        // For a pack that no word calls for, expected[name] makes an empty set, so its sounds fail
        // the comparison. Erasing the entry leaves at the end just the letters that no listed pack
        // covered.
        EXPECT_EQ(names, expected[name]) << name;
        expected.erase(name);
    }
    // Were both the list and the word table empty, the loop and the next check would pass without
    // testing anything.
    EXPECT_GT(listed, 10u);
    EXPECT_TRUE(expected.empty()) << "a letter without a listed pack";

    // Units 1 and 2 are built into the app instead.
    EXPECT_TRUE(fs::exists(content / "builtin" / "apple.mp3"));
    EXPECT_EQ(fileBytes(content / "builtin" / "apple.mp3"), fileBytes(content / "sounds" / "apple.mp3"));

    auto notice = client()->Get("/app/t9d/down/notice_welcome.png");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->status, 200);
    // A PNG file starts with the byte 0x89, so its letters are read from offset 1.
    EXPECT_EQ(notice->body.substr(1, 3), "PNG");
}

// The paths try names from outside the folder, with the slash written out and as %2F, then the
// bare folder, an absent pack and a name with a leading dot.
TEST_F(DownloadTest, OnlyBareNamesOfTheFolderAreServed) {
    for (const char* path :
         {"/app/t9d/down/words.tsv", "/app/t9d/down/..%2Fwords.tsv", "/app/t9d/down/../content/words.tsv",
          "/app/t9d/down/sounds%2Fapple.mp3", "/app/t9d/down/", "/app/t9d/down/zz.dat", "/app/t9d/down/.hidden"}) {
        auto res = client()->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    EXPECT_EQ(post("/app/t9d/nothing.html", {})->status, 404);
}

// The version is set before the login because the list is part of the login reply; 77 must show
// both there and in the pack's own header.
TEST_F(DownloadTest, AChangedPackVersionIsListedAndWritten) {
    control("pack", {{"name", "a.dat"}, {"version", "77"}});
    auto in = login("demo", "demo1234");
    bool listed = false;
    for (auto file : in->root().child("FILE_VERSION").children("FILE")) {
        if (std::string(file.child("FILENAME").text().get()) == "a.dat") {
            listed = true;
            EXPECT_EQ(num(file, "VERSION"), 77);
        }
    }
    EXPECT_TRUE(listed);
    auto res = client()->Get("/app/t9d/down/a.dat");
    ASSERT_TRUE(res);
    EXPECT_EQ(parsePack(res->body).version, 77);
}

TEST_F(FaultTest, EachFaultActsOnTheNextRequestsOnly) {
    const httplib::Params trial = {{"version", "0.0.14"}};
    const auto guest = [&] { return post("/app/t9d/login_trial.html", trial); };

    // A dropped request shows as arrived being false, and a count of 2 covers the next two
    // requests.
    control("drop", {{"count", "2"}});
    EXPECT_FALSE(guest()->arrived);
    EXPECT_FALSE(guest()->arrived);
    EXPECT_TRUE(guest()->xml) << "the third request is answered";

    control("error");
    auto e = guest();
    EXPECT_EQ(e->status, 500);
    EXPECT_FALSE(e->xml);

    // The status is 200 here, so the failure can be told just from the body not being XML.
    control("notxml");
    auto n = guest();
    EXPECT_EQ(n->status, 200);
    EXPECT_FALSE(n->xml);
    EXPECT_FALSE(n->body.empty());

    // A path prefix keeps the fault for the requests it names.
    control("error", {{"path", "/app/t9d/down/"}});
    // This page lies outside the prefix, so it is answered and the fault stays armed for the pack
    // request below.
    EXPECT_TRUE(guest()->xml);
    auto pack = client()->Get("/app/t9d/down/b.dat");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->status, 500);

    control("clear");
    // Five drops are armed and cleared before any request; without the clear, the guest request
    // below would be the first one dropped.
    control("drop", {{"count", "5"}});
    control("clear");
    EXPECT_TRUE(guest()->xml);
}

TEST_F(FaultTest, CutAndSlowBodies) {
    const std::string full = fileBytes(dir_ / "packs" / "a.dat");
    // The pack must be longer than the 1000 bytes kept by the cut, and large enough to time: 4000
    // bytes at 20000 a second take 0.2 seconds.
    ASSERT_GT(full.size(), 4000u);

    control("cut", {{"bytes", "1000"}});
    std::string received;
    // The receiver gathers the bytes as they come in, since a failed result has no response to
    // read them from. Returning true keeps the transfer going.
    auto cut = client()->Get("/app/t9d/down/a.dat", [&](const char* d, size_t n) {
        received.append(d, n);
        return true;
    });
    EXPECT_FALSE(cut) << "a short body is a failed transfer";
    EXPECT_EQ(received, full.substr(0, 1000));

    // Slow: the whole body still arrives, and takes about size / rate seconds.
    control("slow", {{"rate", "20000"}});
    const auto t0 = std::chrono::steady_clock::now();
    auto slow = client()->Get("/app/t9d/down/a.dat");
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, full);
    // Just a lower bound is checked, at half the nominal time (0.1 seconds for 4000 bytes), so a
    // slow machine cannot fail it.
    EXPECT_GT(secs, 0.5 * static_cast<double>(full.size()) / 20000.0);

    auto normal = client()->Get("/app/t9d/down/a.dat");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->body, full);
}

TEST_F(FaultTest, ClockShiftAndReset) {
    auto before = post("/app/t9d/login_trial.html", {{"version", "0.0.14"}});
    // The shift is in milliseconds: three days back are -259200000.
    control("clock", {{"shift", std::to_string(-3LL * 24 * 3600 * 1000)}});
    auto shifted = post("/app/t9d/login_trial.html", {{"version", "0.0.14"}});
    // Compare the calendar days of the two SERVERTIME values.
    const auto day = [](const std::string& t) {
        // Characters 0 to 3, 4 to 5 and 6 to 7 are year, month and day; as day numbers they can be
        // subtracted across the end of a month or year.
        return daysFromCivil(std::stoi(t.substr(0, 4)), static_cast<unsigned>(std::stoi(t.substr(4, 2))),
                             static_cast<unsigned>(std::stoi(t.substr(6, 2))));
    };
    const int64_t diff = day(before->text("SERVERTIME")) - day(shifted->text("SERVERTIME"));
    EXPECT_TRUE(diff == 3 || diff == 2) << "3 days back (2 when midnight passed between)";
    control("clock", {{"shift", "0"}});

    auto in = login("demo", "demo1234");
    post("/app/t9d/gacha.html", {{"uIdx", in->text("UIDX")}, {"uid", "demo"}, {"kind", "1"}});
    // The draw must have moved the balance away from 150000, or the reset below would have nothing
    // to undo.
    EXPECT_NE(num(login("demo", "demo1234")->root().child("POINT"), "COIN"), 150000);
    control("reset");
    EXPECT_EQ(num(login("demo", "demo1234")->root().child("POINT"), "COIN"), 150000);
}

}  // namespace
}  // namespace service::test
