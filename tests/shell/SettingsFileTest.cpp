// The settings line set.dat with its digest in the protected store, the popup flags and the
// fetching of missing files (notice images), on in-memory files and credentials.
#include <gtest/gtest.h>

#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/FileManage.h"
#include "com/tavrin/air/file/SaveFile.h"
#include "platform/AppConfig.h"
#include "platform/Credentials.h"
#include "platform/FakeTransport.h"
#include "platform/FileSystem.h"
#include "platform/Harness.h"
#include "platform/Stage.h"
#include "shell/Tamsel.h"

#include <fstream>
#include <iterator>

#include "../platform/TempFolder.h"

using Fields = std::vector<std::string>;

namespace {

// The tests search the file and the traces for this text, so it must be long enough not to turn up
// by chance.
const std::string kDigest = "5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8";

struct Heard : platform::Lifetime {  // its listeners end with it
    std::vector<std::string> got;
    void on(platform::Event& e) { got.push_back(e.type()); }
};

// Each test gets its own FileManage. The application configuration and Tamsel::gapTime are shared
// by the process, so SetUp gives them known values.
struct SettingsTest : ::testing::Test {
    void SetUp() override {
        saved_ = platform::appConfig();
        platform::appConfig().serverBase = "https://api.example.test";
        platform::appConfig().downloadBase = "https://files.example.test";
        // One test moves this and does not put it back; setting it here keeps the tests
        // independent of their order.
        Tamsel::gapTime = 0;
    }
    void TearDown() override { platform::appConfig() = saved_; }

    // Reads the storage directly, not through FileManage, and tells a missing file from an empty
    // one.
    std::string setLine() { return h.files().readText("set.dat").value_or("<missing>"); }
    // A store that holds nothing and one that holds empty text both read as "".
    std::string held() { return h.credentials().get().value_or(""); }
    bool tracedDigest() const {
        for (const auto& line : h.traces())
            if (line.find(kDigest) != std::string::npos) return true;
        return false;
    }

    platform::Harness h;  // 2026-12-26 09:00 in Seoul
    platform::AppConfig saved_;
    std::shared_ptr<FileManage> fm = std::make_shared<FileManage>();
    // Has to be the day of the harness clock; if that start time changes, this changes with it.
    const std::string today = "20261226";
};

}  // namespace

// The "0" in front exists only in the result of the call that makes the file; the file itself
// already says "1". The first result has seven fields, later ones six, because reading stops after
// the sixth "|".
TEST_F(SettingsTest, FirstRunMakesTheFileAndMarksOnlyThatCall) {
    const Fields first = fm->loadSetFile("./", "set.dat");
    EXPECT_EQ(first, (Fields{"0", today, "", "1", "1", "", ""}));
    EXPECT_EQ(setLine(), "1|" + today + "||1|1||");
    const Fields second = fm->loadSetFile("./", "set.dat");
    EXPECT_EQ(second, (Fields{"1", today, "", "1", "1", ""}));
}

TEST_F(SettingsTest, FirstRunDateFollowsTheServerClock) {
    // 09:00 on the 26th less ten hours is 23:00 on the 25th.
    Tamsel::gapTime = 10 * 3'600'000;  // the device ten hours ahead: the server is still on the 25th
    EXPECT_EQ(fm->loadSetFile("./", "set.dat")[1], "20261225");
}

// Saving makes the default line first and then changes the one field, so the later load finds "1"
// and is not taken for a first run.
TEST_F(SettingsTest, SavingIntoAMissingFileKeepsTheFirstRunMarkRight) {
    fm->saveSetFile("./", "set.dat", "isBgm", "0");
    EXPECT_EQ(setLine(), "1|" + today + "||0|1||");
    EXPECT_EQ(fm->loadSetFile("./", "set.dat")[0], "1");
}

TEST_F(SettingsTest, WritesReplaceOnlyTheNamedFields) {
    struct Case {
        const char* name;
        std::string before;  // the file, "" none
        // Two lists joined with "|" and paired by position: "uid|pass" with "lee|x" sets the id to
        // lee and the digest to x.
        std::string kinds, values;
        std::string after;
        std::string heldAfter;
    };
    // The digest field is empty because the digest lives in the protected store.
    const std::string stored = "1|20261201|kim|1|1||";
    // Missing fields are filled in as empty: "1|20261201|kim" with effects set to 0 becomes
    // "1|20261201|kim||0||". For a logout the value "|" splits into two empty texts, which clears
    // the id and the store. An id holding "|" gives three values for two kinds, so the whole write
    // is refused and nothing changes; a line break or too few values are refused the same way.
    const std::vector<Case> cases = {
        {"music off", stored, "isBgm", "0", "1|20261201|kim|0|1||", kDigest},
        {"effects off", stored, "isEffectSnd", "0", "1|20261201|kim|1|0||", kDigest},
        {"log out", stored, "uid|pass", "|", "1|20261201||1|1||", ""},
        {"stay signed in", "1|20261201||1|1||", "uid|pass", "lee|" + kDigest, "1|20261201|lee|1|1||", kDigest},
        {"unknown kind skipped", stored, "nickname|isBgm", "x|0", "1|20261201|kim|0|1||", kDigest},
        {"field 6 is always written empty", "1|20261201|kim|1|1||junk", "isBgm", "1", "1|20261201|kim|1|1||", kDigest},
        {"a file cut after field 2", "1|20261201|kim", "isEffectSnd", "0", "1|20261201|kim||0||", kDigest},
        {"an empty file", "", "isBgm", "1", "|||1|||", kDigest},
        {"an id holding |", stored, "uid|pass", "ki|m|" + kDigest, stored, kDigest},
        {"an id holding a line break", stored, "uid", "kim\nx", stored, kDigest},
        {"fewer values than kinds", stored, "uid|isBgm", "lee", stored, kDigest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text is written as an empty file, which is filled up to "|||1|||" and does not
        // get the first-run defaults.
        h.files().write("set.dat", c.before);
        // Set anew for each case, so heldAfter shows that only a write naming "pass" touches the
        // store.
        h.credentials().set(kDigest);
        fm->saveSetFile("./", "set.dat", c.kinds, c.values);
        EXPECT_EQ(setLine(), c.after);
        EXPECT_EQ(held(), c.heldAfter);
    }
    EXPECT_FALSE(tracedDigest());
}

TEST_F(SettingsTest, ReadingPartialLines) {
    struct Case {
        std::string file;
        bool digestHeld;
        Fields expect;
    };
    // A last "|" adds no field, so "1|20261201|kim|" gives three. With a digest held, the gap is
    // filled with empty fields so that the digest stands at index 5. A line cut short with no
    // digest stays short, so a caller has to check the size before it uses an index.
    const std::vector<Case> cases = {
        {"1|20261201|kim|0|1||", false, {"1", "20261201", "kim", "0", "1", ""}},
        {"1|20261201|kim|0|1||", true, {"1", "20261201", "kim", "0", "1", kDigest}},
        {"1|20261201|kim", false, {"1", "20261201", "kim"}},
        {"1|20261201|kim|", false, {"1", "20261201", "kim"}},
        {"1|20261201|kim|", true, {"1", "20261201", "kim", "", "", kDigest}},
        {"", false, {}},
        // Reading stops after the sixth "|": field 6 and anything after it are never read.
        {"1|2|3|4|5||6|7", false, {"1", "2", "3", "4", "5", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        h.files().write("set.dat", c.file);
        // The store outlives a case, so it has to be cleared when no digest is wanted.
        if (c.digestHeld)
            h.credentials().set(kDigest);
        else
            h.credentials().clear();
        EXPECT_EQ(fm->loadSetFile("./", "set.dat"), c.expect);
        EXPECT_EQ(setLine(), c.file);  // reading alone never rewrites a line without a digest
    }
}

// Loading moves the digest: the caller gets it at index 5 as before, the store takes it, and the
// line is written again with that field empty.
TEST_F(SettingsTest, AnOldDigestInTheFileMovesToTheProtectedStore) {
    h.files().write("set.dat", "1|20261201|kim|0|1|" + kDigest + "|");
    const Fields first = fm->loadSetFile("./", "set.dat");
    EXPECT_EQ(first, (Fields{"1", "20261201", "kim", "0", "1", kDigest}));
    EXPECT_EQ(setLine(), "1|20261201|kim|0|1||");
    EXPECT_EQ(held(), kDigest);
    // The file no longer holds it, so an equal result can only come from the store.
    EXPECT_EQ(fm->loadSetFile("./", "set.dat"), first);  // now from the store
    EXPECT_FALSE(tracedDigest());
}

TEST_F(SettingsTest, AStoreThatFailsNeverLeavesTheDigestInTheFile) {
    h.files().write("set.dat", "1|20261201|kim|0|1|" + kDigest + "|");
    h.credentials().setFailing(true);
    // This start still signs in with it; the file no longer holds it either way.
    EXPECT_EQ(fm->loadSetFile("./", "set.dat")[5], kDigest);
    EXPECT_EQ(setLine(), "1|20261201|kim|0|1||");
    // With the store failing, the id is still saved but the digest is kept nowhere; it does not
    // fall back to the file.
    fm->saveSetFile("./", "set.dat", "uid|pass", "kim|" + kDigest);
    EXPECT_EQ(setLine(), "1|20261201|kim|0|1||");
    EXPECT_FALSE(tracedDigest());
}

TEST_F(SettingsTest, StorageThatCannotBeWrittenIsToldOnceAndTheAppGoesOn) {
    // A read-only or full storage lost the kept login and repeated the first run silently.
    auto doc = std::make_shared<Tamsel>();
    // The message is looked for on the stage below, so the document has to be there before the
    // first failing write.
    h.stage().addChild(doc);
    // Far more failures than this test makes writes, so every attempt fails.
    h.files().failNextBeginWrites(1000);
    h.credentials().setFailing(true);
    const Fields first = fm->loadSetFile("./", "set.dat");
    EXPECT_EQ(first[0], "0") << "the first run goes on";
    ASSERT_EQ(com::tavrin::Toast::toast_ar().size(), 1u);
    EXPECT_TRUE(h.exists("toast_mc"));
    // Two more saves that fail; neither may add a second message.
    fm->saveSetFile("./", "set.dat", "uid|pass", "kim|" + kDigest);
    fm->saveSetFile("./", "set.dat", "isBgm", "0");
    EXPECT_EQ(com::tavrin::Toast::toast_ar().size(), 1u) << "told once";
    EXPECT_TRUE(h.traced("설정을 저장하지 못했습니다"));
    EXPECT_FALSE(tracedDigest());
    // The message goes away by itself, and toast_ar() is left empty for the tests that follow.
    h.advance(4000);
    EXPECT_TRUE(com::tavrin::Toast::toast_ar().empty());
}

// Making a new set.dat also clears the store; otherwise an old digest would be returned beside an
// empty id.
TEST_F(SettingsTest, AFreshFileForgetsADigestOfAnEarlierInstall) {
    h.credentials().set(kDigest);
    EXPECT_EQ(fm->loadSetFile("./", "set.dat")[5], "");
    EXPECT_EQ(held(), "");
}

TEST_F(SettingsTest, PopupFlags) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* id;
        const char* flag;
    };
    // Ids are compared whole, so "100:0", "1100:1" and "x10:0" do not answer for 10. Whatever
    // cannot be found gives "1": no file, an empty file, or an entry without a colon. A line break
    // at the end does not become part of the flag.
    const Case cases[] = {
        {"100:0|10:0", "10", "0"},    {"100:0", "10", "1"},       {nullptr, "10", "1"},    {"", "10", "1"},
        {"10:0|1100:1", "1100", "1"}, {"10:0|1100:1", "10", "0"}, {"1000:0", "1000", "0"}, {"x10:0", "10", "1"},
        {"10:0\n", "10", "0"},        {"10", "10", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(none)") + " / " + c.id);
        // The file of the case before is still there, so "no file" means removing it.
        if (c.file)
            h.files().write("popup/popup.txt", c.file);
        else
            h.files().remove("popup/popup.txt");
        EXPECT_EQ(fm->getPopupStatus(c.id), c.flag);
    }
    h.files().write("popup/popup.txt", "10:0|1100:1");
    // Gives the entries as they stand, not split at the colon.
    EXPECT_EQ(fm->openPopupStatus(), (Fields{"10:0", "1100:1"}));
    h.files().remove("popup/popup.txt");
    EXPECT_TRUE(fm->openPopupStatus().empty());
}

TEST_F(SettingsTest, LoadFileFetchesAMissingImageOnce) {
    // Holds line-end bytes and a byte that is not valid text, so any text conversion on the way to
    // the file would show. It is 5008 bytes long, so pieces of 1024 make five.
    const std::string png = "\x89PNG\r\n\x1a\n" + platform::FakeTransport::patternBody(5000);
    auto& rule = h.net().on("/app/t9d/down/event_01.png").reply(200, png).chunked(1024, 30);
    Heard heard;
    fm->addEventListener(FileManageEvent::GET_END, &heard, &Heard::on);
    fm->loadFile("./popup/", "event_01.png", Tamsel::POPUP_IMAGE_DOWN_URL);
    EXPECT_TRUE(heard.got.empty());  // a download never answers inside the call
    h.advance(1000);
    EXPECT_EQ(heard.got, Fields{"getEnd"});
    EXPECT_EQ(h.files().read("popup/event_01.png"), png);
    ASSERT_EQ(h.net().requests().size(), 1u);
    EXPECT_EQ(h.net().requests()[0].url, "https://files.example.test/app/t9d/down/event_01.png");
    EXPECT_EQ(h.net().requests()[0].method, platform::HttpRequest::Method::Get);

    // Present now: "getEnd" within the call, nothing fetched.
    fm->loadFile("./popup/", "event_01.png", Tamsel::POPUP_IMAGE_DOWN_URL);
    EXPECT_EQ(heard.got, (Fields{"getEnd", "getEnd"}));
    EXPECT_EQ(rule.hits(), 1u);
}

TEST_F(SettingsTest, LoadFileRefusesNamesThatLeaveTheFolder) {
    // Answers any address, so a name that slipped through would really be fetched and written.
    h.net().otherwise().reply(200, "evil");
    Heard heard;
    fm->addEventListener(FileManageEvent::GET_END, &heard, &Heard::on);
    for (const char* name : {"../set.dat", "a/b.png", ".hidden.png", "", "..", "x\\y.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        fm->loadFile("./popup/", name, Tamsel::POPUP_IMAGE_DOWN_URL);
        EXPECT_FALSE(fm->isExistFile("./popup/", name));
    }
    h.advance(500);
    EXPECT_TRUE(h.net().requests().empty());
    // A refused name gives no getEnd, so the caller gets no answer at all.
    EXPECT_TRUE(heard.got.empty());
    // "../set.dat" seen from ./popup/ would land here, over the settings line.
    EXPECT_FALSE(h.files().exists("set.dat"));
}

TEST_F(SettingsTest, LoadFileFailuresLeaveNoFileAndSendNothing) {
    struct Case {
        const char* name;
        std::function<void(platform::FakeTransport::Rule&)> server;
    };
    // In the "cut" case 1500 of 4000 bytes arrive before the break, so there is a part-written
    // file to get rid of. The 404 and 500 replies do carry a body, which must not be saved as the
    // picture.
    const std::vector<Case> cases = {
        {"not found", [](auto& r) { r.reply(404, "<html>not found</html>"); }},
        {"server error", [](auto& r) { r.reply(500, "oops"); }},
        {"cut", [](auto& r) { r.reply(200, std::string(4000, 'x')).chunked(500, 30).resetAfter(1500); }},
        {"refused", [](auto& r) { r.fail("connection refused"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.net().clearRules();
        c.server(h.net().on("/app/t9d/down/pic.png"));
        // A new owner for each case, so one case cannot leave a fetch or a listener to the next.
        auto owner = std::make_shared<FileManage>();
        Heard heard;
        owner->addEventListener(FileManageEvent::GET_END, &heard, &Heard::on);
        owner->loadFile("./popup/", "pic.png", Tamsel::POPUP_IMAGE_DOWN_URL);
        h.advance(2000);
        EXPECT_TRUE(heard.got.empty());
        EXPECT_FALSE(h.files().exists("popup/pic.png"));
        // The unfinished write has to be closed as well; checking the final name alone would not
        // show one left open.
        EXPECT_EQ(h.files().pendingWrites(), 0);
    }
}

TEST_F(SettingsTest, EndStopsAFetchUnderWay) {
    h.net().on("/app/t9d/down/pic.png").reply(200, "bytes").delay(500);
    Heard heard;
    fm->addEventListener(FileManageEvent::GET_END, &heard, &Heard::on);
    fm->loadFile("./popup/", "pic.png", Tamsel::POPUP_IMAGE_DOWN_URL);
    // Two frames put the fetch under way, still well before its reply is due at 500.
    h.frames(2);
    fm->end();
    h.advance(1000);
    EXPECT_TRUE(heard.got.empty());
    EXPECT_FALSE(h.files().exists("popup/pic.png"));
}

TEST_F(SettingsTest, SaveFileListsInOrderOrOnlyTheFirst) {
    h.net().on("/f/one.txt").reply(200, "first");
    h.net().on("/f/two.txt").reply(200, "second");
    const std::vector<SaveFileEntry> list = {{"https://files.example.test/f/one.txt", "./dl/", "one.txt"},
                                             {"https://files.example.test/f/two.txt", "./dl/", "two.txt"}};
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "save all" : "first only");
        // The first pass leaves both files behind, and the second must show that it does not fetch
        // two.txt.
        h.files().remove("dl/one.txt");
        h.files().remove("dl/two.txt");
        auto save = std::make_shared<SaveFile>();
        ASSERT_TRUE(save->init(list, all));
        // The folders in the list belong to the app's storage, and start() needs to know that
        // beforehand.
        save->setIsApp(true);
        Heard heard;
        for (const char* type :
             {"open", platform::events::COMPLETE, SaveFileEvent::SAVE_END, platform::events::IO_ERROR})
            save->addEventListener(type, &heard, &Heard::on);
        save->start();
        EXPECT_TRUE(heard.got.empty());
        h.advance(500);
        // Each file's opening is passed on before it completes.
        EXPECT_EQ(
            heard.got,
            (all ? Fields{"open", "complete", "open", "complete", "saveEnd"} : Fields{"open", "complete", "saveEnd"}));
        // Ends as the number of files saved.
        EXPECT_EQ(save->getSaveIndex(), all ? 2 : 1);
        EXPECT_EQ(h.files().readText("dl/one.txt"), "first");
        EXPECT_EQ(h.files().exists("dl/two.txt"), all);
    }
    // A list whose first entry has no folder, with no save folder, is refused as a value.
    auto bad = std::make_shared<SaveFile>();
    EXPECT_FALSE(bad->init({{"https://files.example.test/f/one.txt", "", "one.txt"}}));
    EXPECT_TRUE(h.traced("저장 Path 설정 오류!!"));
    // The same entry is accepted once the third argument gives a folder to fall back on.
    EXPECT_TRUE(bad->init({{"https://files.example.test/f/one.txt", "", "one.txt"}}, true, "./other/"));
}

TEST_F(SettingsTest, SaveFileOutsideTheAppsStorageWritesFullDevicePaths) {
    // A real folder on the machine's disk, since the harness files exist only in memory.
    platform::testkit::TempFolder device{"savefile-test"};
    h.net().on("/f/one.txt").reply(200, "first");
    const std::string url = "https://files.example.test/f/one.txt";
    // Saves the same file with a new SaveFile each time and returns what was heard, so each line
    // below checks one pairing of folder and flag.
    auto fetch = [&](const std::string& folder, bool isApp) {
        auto save = std::make_shared<SaveFile>();
        EXPECT_TRUE(save->init({{url, folder, "one.txt"}}));
        save->setIsApp(isApp);
        Heard heard;
        for (const char* type : {SaveFileEvent::SAVE_END, platform::events::IO_ERROR})
            save->addEventListener(type, &heard, &Heard::on);
        save->start();
        h.advance(500);
        return heard.got;
    };
    // Without the storage flag the folder is a full device path; the storage is not touched.
    EXPECT_EQ(fetch(device.path() + "/", false), Fields{"saveEnd"});
    // Read with a plain stream, because the file is on the disk and not in the harness storage.
    std::ifstream in(device.path() + "/one.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first");
    EXPECT_FALSE(h.files().exists("one.txt"));
    // A folder that is no full path is refused there, and so is a full path inside the storage.
    EXPECT_EQ(fetch("./dl/", false), Fields{"ioError"});
    EXPECT_FALSE(h.files().exists("dl/one.txt"));
    // With the storage flag set, a full device path ends in ioError, although the same path worked
    // without it.
    EXPECT_EQ(fetch(device.path() + "/", true), Fields{"ioError"});
    // With it, the folder is one of the storage.
    EXPECT_EQ(fetch("./dl/", true), Fields{"saveEnd"});
    EXPECT_EQ(h.files().readText("dl/one.txt"), "first");
}
