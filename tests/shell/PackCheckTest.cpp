// The study-pack format, the version check before a run, the question, the download with its
// progress overlay, and how a check ends: run page, refusal, failure, back key.
#include <gtest/gtest.h>

#include "PackBytes.h"
#include "ShellFixture.h"
#include "com/tavrin/air/file/FileManage.h"
#include "com/tavrin/air/file/PackFile.h"
#include "platform/AppConfig.h"
#include "platform/ByteReader.h"
#include "platform/FileSystem.h"
#include "platform/TextField.h"
#include "shell/AlertPopup.h"

using packtest::pack;
using packtest::packOfSize;
using shelltest::ShellFixture;

namespace {

constexpr std::size_t MB = 1048576;
// The question's wording up to the number, double space included; a test appends the expected
// total, such as "21MB", and compares the whole string.
const std::string kAsk = "학습파일을  다운로드 합니다.\n다운로드 용량: 약";

// Each test sets the server's list and the packs on the device, opens a check page from home, and
// then reads the alert, the overlay, the files and the requests. Much of that state is static or
// global, so it has to be put back between tests.
struct PackCheck : ::testing::Test {
    // The server addresses are set before the app starts, and the alert list is cleared so that
    // box() cannot report one from an earlier test. Ending on the home page gives every check the
    // page it must return to.
    void SetUp() override {
        saved_ = platform::appConfig();
        platform::appConfig().serverBase = "https://api.example.test";
        platform::appConfig().downloadBase = "https://files.example.test";
        AlertPopup::resetClassState();
        fx.start();
        fx.doc->changePage(Tamsel::MAIN_PAGE);
    }
    // Runs while fx is still alive, so the static alert list lets go of its boxes before the
    // document they belong to is destroyed. The configuration is global and would otherwise carry
    // the example addresses into other tests.
    void TearDown() override {
        AlertPopup::resetClassState();
        platform::appConfig() = saved_;
    }

    // The list's order matters: a pack's place in it decides the table size that the question adds
    // up.
    void serverList(std::vector<PackVersion> list) { Tamsel::fileVersion_ar = std::move(list); }
    void local(const std::string& name, const std::string& bytes) { fx.h.files().write(name, bytes); }
    // A missing file reads as a text that equals no pack made here, so a comparison with expected
    // bytes fails instead of throwing.
    std::string file(const std::string& name) { return fx.h.files().read(name).value_or("<missing>"); }

    // Opens a check page from the home page, as its buttons do.
    void check(std::uint32_t id) { ASSERT_TRUE(fx.leaveTo(id)); }

    // Returns the newest alert, or null when none is open, which is how the tests assert that no
    // question or message is showing.
    std::shared_ptr<AlertPopup> box() {
        const auto& boxes = AlertPopup::alertPopup_ar();
        return boxes.empty() ? nullptr : boxes.back();
    }
    // The two fallback texts tell a closed overlay from an open one that lacks the field, so a
    // failed comparison shows which it was.
    std::string overlayText(const char* name) {
        if (!fx.doc->downLoad_mc) return "<no overlay>";
        auto t = fx.doc->downLoad_mc->find<platform::TextField>(name);
        return t ? t->text() : "<no field>";
    }
    std::size_t requests(const std::string& path) { return fx.h.net().requestsTo(path).size(); }

    ShellFixture fx;
    platform::AppConfig saved_;
};

}  // namespace

// A pack is version, count, then one size^name entry per sound, each part closed by "|", followed
// by the bodies end to end with nothing between them.
TEST(PackFormat, HeaderIsReadAndDamageIsRefused) {
    const std::string good = pack(7, {{"apple.mp3", "AAAA"}, {"ant.mp3", "BB"}});
    ASSERT_EQ(good, "7|2|4^apple.mp3|2^ant.mp3|AAAABB");
    const auto h = PackFile::parse(good);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->version, 7);
    ASSERT_EQ(h->entries.size(), 2u);
    EXPECT_EQ(h->entries[1].name, "ant.mp3");
    EXPECT_EQ(h->entries[1].size, 2u);
    // The header runs through the last "|": the sample is 32 bytes long and its bodies take 4 + 2,
    // so the header is 26 bytes and the first body starts at offset 26.
    EXPECT_EQ(h->headerBytes, good.size() - 6);

    // Each entry breaks the format in one place. The sizes must account for every byte after the
    // header, so both a short body and trailing bytes are refused.
    const char* damaged[] = {
        "",  // nothing
        "7",  // no "|"
        "7|0|",  // no sounds
        "7|2|4^apple.mp3|AAAA",  // fewer entries than the count
        "7|1|x^apple.mp3|AAAA",  // a size that is no number
        "7|1|-4^apple.mp3|AAAA",  // nor is a sign
        "7|1|4apple.mp3|AAAA",  // no "^"
        "7|1|4^|AAAA",  // no name
        "7|1|9^apple.mp3|AAAA",  // a body cut short
        "7|1|4^apple.mp3|AAAAextra",  // bytes after the last body
        "v7|1|4^apple.mp3|AAAA",  // a version that is no number
        "7|99999999999|4^apple.mp3|AAAA",  // a count past every limit
    };
    for (const char* bytes : damaged) {
        std::string why;
        EXPECT_FALSE(PackFile::parse(bytes, &why)) << bytes;
        EXPECT_FALSE(why.empty()) << bytes;
    }
    // Server names that may become a local path.
    for (const char* name : {"a.dat", "z.dat"}) EXPECT_TRUE(PackFile::isPackName(name)) << name;
    // These vary the accepted shape, one small letter from a to z followed by ".dat", by case,
    // length, path parts, digit, suffix or script.
    for (const char* name : {"A.dat", "ab.dat", "../a.dat", "a.dat/", "1.dat", ".dat", "a.da", "가.dat", "a.DAT"})
        EXPECT_FALSE(PackFile::isPackName(name)) << name;
}

// A version number counts only if the whole file parses. b.dat starts with a readable 12, but its
// header promises 40 bytes and only 5 follow, so it gives -1 just like the absent d.dat.
TEST_F(PackCheck, LocalVersions) {
    auto fm = std::make_shared<FileManage>();
    local("a.dat", pack(12, {{"apple.mp3", "AAAA"}}));
    local("b.dat", "12|1|40^bee.mp3|short");  // cut: counts as missing
    local("c.dat", "<html>404</html>");
    EXPECT_EQ(fm->getVersion("./", "a.dat"), 12);
    EXPECT_EQ(fm->getVersion("./", "b.dat"), -1);
    EXPECT_EQ(fm->getVersion("./", "c.dat"), -1);
    EXPECT_EQ(fm->getVersion("./", "d.dat"), -1);
}

TEST_F(PackCheck, AllCurrentOpensTheRunAtOnce) {
    serverList({{"a.dat", "3"}, {"b.dat", "5"}});
    local("a.dat", pack(3, {{"apple.mp3", "A"}}));
    local("b.dat", pack(5, {{"bee.mp3", "B"}}));
    check(Tamsel::VALLEY_FILECHECK);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
    // The check page does not stay behind as the previous page: the run sees the home page, as if
    // it had been opened from there.
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.log.has("build 3"));
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(fx.doc->downLoad_mc, nullptr);
    EXPECT_EQ(fx.doc->fileManage, nullptr);
    // Comparing versions needs no request, because the server's list is already in memory.
    EXPECT_TRUE(fx.h.net().requests().empty());
}

TEST_F(PackCheck, EmptyServerListQueuesNothing) {
    serverList({});
    check(Tamsel::BEANSTALK_FILECHECK);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
    EXPECT_EQ(box(), nullptr);
}

TEST_F(PackCheck, QuestionNamesTheTableSizesOfWhatDiffers) {
    // a missing, b older, c current, d newer on the device than on the server: a, b and d go,
    // at the table sizes of their places (8 + 6 + 7).
    serverList({{"a.dat", "3"}, {"b.dat", "5"}, {"c.dat", "1"}, {"d.dat", "6"}});
    local("b.dat", pack(4, {{"bee.mp3", "B"}}));
    local("c.dat", pack(1, {{"cat.mp3", "C"}}));
    local("d.dat", pack(7, {{"dog.mp3", "D"}}));
    check(Tamsel::VOCASTUDY_FILECHECK);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_NE(box(), nullptr);
    // Kind 3 is the box answered with btn_yes or btn_no; the failure message further down is kind
    // 2 and has only btn_ok tapped.
    EXPECT_EQ(box()->kind(), 3u);
    EXPECT_EQ(box()->str(), kAsk + "21MB");
    // Above every layer: on the document, over the overlay on the page layer.
    EXPECT_EQ(box()->alertPopup_mc()->parent(), fx.doc.get());
    ASSERT_NE(fx.doc->downLoad_mc, nullptr);
    EXPECT_EQ(fx.doc->downLoad_mc->parent(), fx.doc->main_mc.get());
    ASSERT_NE(fx.doc->fileManage, nullptr);
    // The queue keeps the order of the server's list and leaves out c, the one pack whose version
    // matches.
    EXPECT_EQ(fx.doc->fileManage->queued(), (std::vector<std::string>{"a.dat", "b.dat", "d.dat"}));
    EXPECT_TRUE(fx.h.net().requests().empty());  // nothing fetched before "yes"
}

TEST_F(PackCheck, APackListedTwiceIsSizedTwiceAndFetchedOnce) {
    // b at places 0 and 2: each place counts at the size of b's first place (8 + 8), c at its
    // own (6); b is asked for once.
    serverList({{"b.dat", "2"}, {"c.dat", "1"}, {"b.dat", "2"}});
    fx.h.net().on("/app/t9d/down/b.dat").reply(200, pack(2, {{"bee.mp3", "B"}}));
    fx.h.net().on("/app/t9d/down/c.dat").reply(200, pack(1, {{"cat.mp3", "C"}}));
    check(Tamsel::BEANSTALK_FILECHECK);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->str(), kAsk + "22MB");
    EXPECT_EQ(fx.doc->fileManage->queued(), (std::vector<std::string>{"b.dat", "c.dat"}));
    ASSERT_TRUE(fx.h.tap("btn_yes"));
    // The frame limit turns a download that never finishes into a failed expectation instead of an
    // endless loop.
    for (int i = 0; i < 100 && Tamsel::cur_page != Tamsel::BEAN_RUNNING; ++i) fx.h.frames(1);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::BEAN_RUNNING);
    EXPECT_EQ(requests("/app/t9d/down/b.dat"), 1u);
    EXPECT_EQ(requests("/app/t9d/down/c.dat"), 1u);
}

// Blank and refused names are skipped, but they still take up their places, so b is sized as the
// second pack and e as the fifth. Closing the gaps first would change the total.
TEST_F(PackCheck, GuestListsWithGapsAndUnsafeNames) {
    serverList({{"", ""}, {"b.dat", "2"}, {"../x.dat", "1"}, {"A.dat", "1"}, {"e.dat", "1"}});
    check(Tamsel::VALLEY_FILECHECK);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->str(), kAsk + "12MB");  // b at place 1 (6) and e at place 4 (6)
    EXPECT_EQ(fx.doc->fileManage->queued(), (std::vector<std::string>{"b.dat", "e.dat"}));
    EXPECT_TRUE(fx.h.traced("../x.dat"));
}

TEST_F(PackCheck, DownloadShowsProgressAndWritesByteIdenticalPacks) {
    serverList({{"a.dat", "3"}, {"b.dat", "5"}, {"c.dat", "1"}});
    const std::string oldB = pack(4, {{"bee.mp3", "old"}});
    const std::string c = pack(1, {{"cat.mp3", "C"}});
    local("b.dat", oldB);
    local("c.dat", c);
    // The bodies are far smaller than the table sizes: 3 MB and 1 MB arrive while the question and
    // the overlay announce 8 + 6 = 14 MB.
    const std::string a = packOfSize(3, 3 * MB, 'a');
    const std::string b = packOfSize(5, 1 * MB, 'b');
    // At 256 KB a piece, a comes in 12 pieces and b in 4, so the overlay can be read at many
    // partial counts.
    fx.h.net().on("/app/t9d/down/a.dat").reply(200, a).chunked(256 * 1024, 40);
    fx.h.net().on("/app/t9d/down/b.dat").reply(200, b).chunked(256 * 1024, 40);

    check(Tamsel::VALLEY_FILECHECK);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->str(), kAsk + "14MB");
    ASSERT_TRUE(fx.h.tap("btn_yes"));
    EXPECT_EQ(box(), nullptr);

    std::vector<double> shown;  // MB received as the overlay showed it, frame by frame
    bool bWasOldWhileItDownloaded = true;
    for (int i = 0; i < 200 && Tamsel::cur_page != Tamsel::VALLEY_RUNNING; ++i) {
        fx.h.frames(1);
        if (fx.doc->downLoad_mc) {
            const std::string text = overlayText("downMemory_txt");
            // stod reads the leading number and stops at "MB".
            shown.push_back(std::stod(text));
            EXPECT_EQ(overlayText("totalMemory_txt"), "14.00MB");
            auto total = fx.doc->downLoad_mc->find<platform::TextField>("totalMemory_txt");
            auto persent = fx.doc->downLoad_mc->find<platform::TextField>("downPersent_txt");
            // The percentage is placed from the total's current width, so it has to move when that
            // text grows or shrinks.
            EXPECT_DOUBLE_EQ(persent->x(), total->x() + total->width() + 20);
            // Once a is on disk, b is being fetched, and its old bytes must stay until the
            // complete pack replaces them. The last condition leaves out the frame in which the
            // run opens, since b has rightly changed by then.
            if (fx.h.files().exists("a.dat") && file("b.dat") != oldB && Tamsel::cur_page != Tamsel::VALLEY_RUNNING)
                bWasOldWhileItDownloaded = false;
        }
    }
    ASSERT_EQ(Tamsel::cur_page, Tamsel::VALLEY_RUNNING);
    EXPECT_TRUE(fx.log.has("build 3"));
    EXPECT_EQ(Tamsel::before_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.doc->downLoad_mc, nullptr);
    EXPECT_EQ(fx.doc->fileManage, nullptr);
    EXPECT_TRUE(bWasOldWhileItDownloaded);
    EXPECT_EQ(file("a.dat"), a);
    EXPECT_EQ(file("b.dat"), b);
    EXPECT_EQ(file("c.dat"), c);
    // No unfinished write may remain once the packs are in place.
    EXPECT_EQ(fx.h.files().pendingWrites(), 0);
    EXPECT_EQ(requests("/app/t9d/down/c.dat"), 0u);
    // Packs come from the download address, not from the server address set beside it in SetUp.
    EXPECT_EQ(fx.h.net().requests()[0].url, "https://files.example.test/app/t9d/down/a.dat");

    // The count never goes back and never counts a pack twice: at most 3 MB + 1 MB.
    ASSERT_FALSE(shown.empty());
    // Bytes of finished packs stay in the count when the next one starts, so the figure must not
    // drop back at the change from a to b.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown.back(), 4.0);
    // More than 3 MB means that all of a and some of b were counted together before the overlay
    // closed.
    EXPECT_GT(shown.back(), 3.0);
}

TEST_F(PackCheck, PercentFollowsTheAnnouncedTotal) {
    struct Case {
        double cur, total;
        const char* down;
        const char* total_txt;
        const char* percent;
    };
    // The sizes are rounded to two decimals but the percentage is cut to a whole number: 3.999 of
    // 8 is 49.99 percent, shown as 4.00MB and 49. Receiving more than announced is not capped, so
    // 12.5 of 8 gives 156, and a total of zero gives 0 instead of dividing.
    const Case cases[] = {
        {0, 8, "0.00MB", "8.00MB", "( 0% )"},
        {3.999, 8, "4.00MB", "8.00MB", "( 49% )"},
        {12.5, 8, "12.50MB", "8.00MB", "( 156% )"},
        {1, 0, "1.00MB", "0.00MB", "( 0% )"},
    };
    // The overlay is opened directly, with no check or download behind it, so the figures come
    // only from the calls below.
    fx.doc->showDownLoadPage();
    for (const auto& c : cases) {
        fx.doc->setDownStatus(c.cur, c.total);
        EXPECT_EQ(overlayText("downMemory_txt"), c.down);
        EXPECT_EQ(overlayText("totalMemory_txt"), c.total_txt);
        EXPECT_EQ(overlayText("downPersent_txt"), c.percent);
    }
    fx.doc->closeDownLoadPage();
}

TEST_F(PackCheck, NoGoesBackWithTheMusicOn) {
    serverList({{"a.dat", "3"}});
    check(Tamsel::VOCASTUDY_FILECHECK);
    EXPECT_FALSE(fx.doc->isBgmPlaying);  // the word-study check stops the music
    ASSERT_TRUE(fx.h.tap("btn_no"));
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_TRUE(fx.doc->isBgmPlaying);
    EXPECT_EQ(fx.doc->downLoad_mc, nullptr);
    EXPECT_EQ(fx.doc->fileManage, nullptr);
    // Time passes before the requests are counted, so a fetch started late by the abandoned check
    // would be noticed.
    fx.h.advance(1000);
    EXPECT_TRUE(fx.h.net().requests().empty());
    EXPECT_FALSE(fx.h.files().exists("a.dat"));
}

TEST_F(PackCheck, BackKeyAbandonsTheQuestionOrTheDownload) {
    for (bool duringDownload : {false, true}) {
        SCOPED_TRACE(duringDownload ? "during the download" : "at the question");
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        // Both passes share one fixture, so the rules, the recorded requests and the two packs are
        // cleared; otherwise the second pass could start with files or answers from the first.
        fx.h.net().clearRules();
        fx.h.net().clearRequests();
        serverList({{"a.dat", "3"}, {"b.dat", "2"}});
        fx.h.files().remove("a.dat");
        fx.h.files().remove("b.dat");
        fx.h.net().on("/app/t9d/down/a.dat").reply(200, packOfSize(3, 200000)).chunked(50000, 40);
        fx.h.net().on("/app/t9d/down/b.dat").reply(200, packOfSize(2, 400000)).chunked(50000, 40);
        check(Tamsel::VOCAFINALSTUDY_FILECHECK);
        if (duringDownload) {
            ASSERT_TRUE(fx.h.tap("btn_yes"));
            // Waits until a is written, so the key is pressed with one pack finished and the
            // other, eight pieces long, still arriving.
            for (int i = 0; i < 100 && !fx.h.files().exists("a.dat"); ++i) fx.h.frames(1);
            fx.h.frames(3);  // b under way
            ASSERT_EQ(fx.h.net().inFlight(), 1u);
        }
        EXPECT_TRUE(fx.h.back());
        EXPECT_EQ(box(), nullptr);
        EXPECT_EQ(fx.doc->downLoad_mc, nullptr);
        EXPECT_EQ(fx.doc->fileManage, nullptr);
        // Going back must cancel the transfer itself, not just close the overlay.
        EXPECT_EQ(fx.h.net().inFlight(), 0u);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_TRUE(fx.doc->isBgmPlaying);
        // Long enough for anything left of the download to arrive, which must neither open the run
        // nor write b.
        fx.h.advance(3000);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);  // no run page later
        EXPECT_FALSE(fx.log.has("build 43"));
        // A pack that was finished before the key was pressed is kept; at the question nothing had
        // been fetched yet.
        EXPECT_EQ(fx.h.files().exists("a.dat"), duringDownload);
        EXPECT_FALSE(fx.h.files().exists("b.dat"));
        EXPECT_EQ(fx.h.files().pendingWrites(), 0);
    }
    // The next check asks only for what is still missing.
    check(Tamsel::VOCAFINALSTUDY_FILECHECK);
    ASSERT_NE(box(), nullptr);
    // The second pass left a at the server's version, so only b is queued, at the 6 MB of its
    // place.
    EXPECT_EQ(box()->str(), kAsk + "6MB");
}

TEST_F(PackCheck, AFailedDownloadKeepsTheOldPackAndEndsLikeARefusal) {
    const std::string oldA = pack(2, {{"apple.mp3", "old"}});
    const std::string oldB = pack(4, {{"bee.mp3", "old"}});
    const std::string newA = packOfSize(3, 300000, 'a');
    const std::string newB = packOfSize(5, 300000, 'b');
    struct Case {
        const char* name;
        std::function<void(platform::FakeTransport::Rule&)> server;
    };
    // Each case spoils only b's answer. The first two break off the transfer at 150000 of 300000
    // bytes or deliver 200000 where 300000 were announced; the third arrives whole with status
    // 200, so only its content shows that it is no pack.
    const std::vector<Case> cases = {
        {"cut half-way", [&](auto& r) { r.reply(200, newB).chunked(30000, 40).resetAfter(150000); }},
        {"shorter than announced", [&](auto& r) { r.reply(200, newB.substr(0, 200000)).announce(newB.size()); }},
        {"not a pack", [&](auto& r) { r.reply(200, "<html><body>점검 중입니다</body></html>"); }},
        {"not found", [&](auto& r) { r.reply(404, "not found"); }},
        {"no connection", [&](auto& r) { r.fail("connection refused"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.doc->changePage(Tamsel::MAIN_PAGE);
        fx.h.net().clearRules();
        serverList({{"a.dat", "3"}, {"b.dat", "5"}});
        // Both old packs are put back for every case, because the case before has already replaced
        // a with its new version.
        local("a.dat", oldA);
        local("b.dat", oldB);
        fx.h.net().on("/app/t9d/down/a.dat").reply(200, newA);
        // The rule for b is made here and handed to the case, which fills in how the server
        // answers.
        c.server(fx.h.net().on("/app/t9d/down/b.dat"));
        check(Tamsel::VOCASTUDY_FILECHECK);
        ASSERT_TRUE(fx.h.tap("btn_yes"));
        fx.h.advance(3000);
        // The check does not hang: the user is told, and OK ends it as "no" does.
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(box()->kind(), 2u);
        EXPECT_EQ(box()->str(), "통신 오류입니다. 다시 시도해 주세요.");
        // The check page stays open under the message; only OK leads back home.
        EXPECT_EQ(Tamsel::cur_page, Tamsel::VOCASTUDY_FILECHECK);
        EXPECT_EQ(file("a.dat"), newA);  // written before the failure: kept
        EXPECT_EQ(file("b.dat"), oldB);  // never a part or a wrong file in its place
        EXPECT_EQ(fx.h.files().pendingWrites(), 0);
        ASSERT_TRUE(fx.h.tap("btn_ok"));
        EXPECT_EQ(box(), nullptr);
        EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
        EXPECT_TRUE(fx.doc->isBgmPlaying);
        EXPECT_EQ(fx.doc->downLoad_mc, nullptr);
        EXPECT_EQ(fx.doc->fileManage, nullptr);
        EXPECT_FALSE(fx.log.has("build 1"));
    }
}

TEST_F(PackCheck, AFullDiskGetsAStorageMessageAndKeepsTheOldPack) {
    // Reported as a transport error before, which sent the child to retry for nothing.
    const std::string oldB = pack(4, {{"bee.mp3", "old"}});
    serverList({{"b.dat", "5"}});
    local("b.dat", oldB);
    fx.h.net().on("/app/t9d/down/b.dat").reply(200, packOfSize(5, 30000, 'b'));
    // Only one commit fails, so the same server rule can serve the second check. The download
    // itself is complete and well formed, which leaves storage as the only cause of the failure.
    fx.h.files().failNextCommits(1);
    check(Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_TRUE(fx.h.tap("btn_yes"));
    fx.h.advance(3000);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->str(), "저장 공간이 부족합니다. 공간을 비운 뒤 다시 시도해 주세요.");
    EXPECT_EQ(file("b.dat"), oldB);
    ASSERT_TRUE(fx.h.tap("btn_ok"));
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    // With room again, the next check fetches it.
    check(Tamsel::VOCASTUDY_FILECHECK);
    ASSERT_TRUE(fx.h.tap("btn_yes"));
    fx.h.advance(3000);
    // No box means that the second check ended without a message, and the file comparison shows
    // that the new pack was really written.
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(file("b.dat"), packOfSize(5, 30000, 'b'));
}

// The back key on the failure message must clean up as OK does: box closed, home page shown and
// the file manager released.
TEST_F(PackCheck, BackKeyWhileTheFailureIsShown) {
    serverList({{"a.dat", "3"}});
    fx.h.net().on("/app/t9d/down/a.dat").fail("timeout");
    check(Tamsel::VALLEY_FILECHECK);
    ASSERT_TRUE(fx.h.tap("btn_yes"));
    fx.h.advance(500);
    ASSERT_NE(box(), nullptr);
    EXPECT_TRUE(fx.h.back());
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(Tamsel::cur_page, Tamsel::MAIN_PAGE);
    EXPECT_EQ(fx.doc->fileManage, nullptr);
}
