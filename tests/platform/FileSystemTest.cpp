/*
 * Runs one set of contract tests against both a disk and an in-memory file system, so that the two
 * stay interchangeable. The fixture asks the parameter's factory for a new store for each test,
 * inside a temporary folder. Writes go through a writer that is opened, fed and committed, and
 * much of the suite checks that a reader sees either the old content or the complete new one. The
 * later tests look at the real folder behind the disk store, use the failure switches and counters
 * of the memory store, and check the path rules as free functions.
 */
#include "platform/FileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using platform::DiskFileSystem;
using platform::FileSystem;
using platform::FolderEntry;
using platform::MemoryFileSystem;
namespace fs = std::filesystem;
using platform::testkit::TempFolder;

// Every name in a real folder, dot files included.
std::vector<std::string> rawNames(const std::string& folder) {
    std::vector<std::string> out;
    // Reads the folder directly instead of through list(), which hides temporaries, so that
    // leftovers can be seen.
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    // directory_iterator promises no order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

// The behaviour both file systems share runs against each.
struct Backend {
    // Becomes the last part of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Builds an empty store. The disk version works under the given root; the memory version
    // ignores it.
    std::function<std::unique_ptr<FileSystem>(const std::string& root)> make;
};

class FileSystemContract : public ::testing::TestWithParam<Backend> {
protected:
    // The "store" folder does not exist yet, so the disk version also has to create its own root
    // here.
    void SetUp() override { files_ = GetParam().make(temp_.path() + "/store"); }
    FileSystem& files() { return *files_; }

    // Declared before files_ so that it is destroyed after it: the file system goes first, then
    // the folder under it.
    TempFolder temp_{"tamsel-fs"};
    std::unique_ptr<FileSystem> files_;
};

TEST_P(FileSystemContract, WriteMakesFoldersAndReadsBack) {
    ASSERT_TRUE(files().write("popup/notice/a.png", "PNG"));
    EXPECT_TRUE(files().isFolder("popup"));
    EXPECT_TRUE(files().isFolder("popup/notice"));
    EXPECT_EQ(files().read("popup/notice/a.png"), "PNG");
    EXPECT_EQ(files().read("./popup//notice/a.png"), "PNG");  // the app's "./" form
    EXPECT_EQ(files().size("popup/notice/a.png"), 3u);
    EXPECT_TRUE(files().exists("popup/notice/a.png"));
    EXPECT_FALSE(files().isFolder("popup/notice/a.png"));
    // A folder has no size, so the answer is nullopt and not 0.
    EXPECT_EQ(files().size("popup"), std::nullopt);

    ASSERT_TRUE(files().write("set.dat", "1|20240305||1|1||"));
    ASSERT_TRUE(files().write("b.dat", ""));
    EXPECT_EQ(files().read("b.dat"), "");  // empty, not missing
    // Entries come sorted by name with files and folders mixed; the flag is true for a folder.
    EXPECT_EQ(files().list("./"), (std::vector<FolderEntry>{{"b.dat", false}, {"popup", true}, {"set.dat", false}}));
    EXPECT_EQ(files().list("popup"), (std::vector<FolderEntry>{{"notice", true}}));
    // A folder that does not exist gives nullopt, while an existing empty one gives an empty list.
    EXPECT_EQ(files().list("nowhere"), std::nullopt);

    EXPECT_EQ(files().read("missing.dat"), std::nullopt);
    EXPECT_FALSE(files().exists("missing.dat"));
}

TEST_P(FileSystemContract, ReadTextDropsByteOrderMark) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\xBF10"
    // would be read as one oversized escape.
    ASSERT_TRUE(files().write("popup/popup.txt",
                              "\xEF\xBB\xBF"
                              "10:0|1100:1"));
    EXPECT_EQ(files().readText("popup/popup.txt"), "10:0|1100:1");
    // This text also starts with a three-byte sequence above 0x7F, but it is not the mark, so it
    // must come back whole.
    ASSERT_TRUE(files().write("k.txt", "\xED\x95\x9C"));
    EXPECT_EQ(files().readText("k.txt"), "\xED\x95\x9C");
}

TEST_P(FileSystemContract, RefusesPathsThatLeaveTheRoot) {
    // Covers different grounds for refusal: climbing out with "..", an absolute path, a backslash,
    // a NUL, a control character, and a byte that cannot occur in UTF-8. The explicit length 3
    // keeps the NUL inside the string.
    const std::string hostile[] = {"../x",
                                   "a/../../x",
                                   "/etc/passwd",
                                   "..",
                                   "a\\b",
                                   std::string("x\0y", 3),
                                   "a/\x01"
                                   "b",
                                   "\xFF.dat"};
    for (const auto& p : hostile) {
        EXPECT_FALSE(files().write(p, "x")) << p;
        EXPECT_EQ(files().beginWrite(p), nullptr) << p;
        // For reading, a refused path looks the same as a missing file.
        EXPECT_EQ(files().read(p), std::nullopt) << p;
        EXPECT_FALSE(files().exists(p)) << p;
        EXPECT_FALSE(files().remove(p)) << p;
    }
    // Nothing was made anywhere by those attempts.
    EXPECT_EQ(files().list(""), std::vector<FolderEntry>{});
}

TEST_P(FileSystemContract, StreamedWriteAppearsOnlyOnCommit) {
    ASSERT_TRUE(files().write("a.dat", "old"));
    auto w = files().beginWrite("a.dat");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->append("new "));
    EXPECT_TRUE(w->append("bytes"));
    // Bytes already appended stay invisible until the commit; until then readers get the previous
    // content.
    EXPECT_EQ(files().read("a.dat"), "old");
    EXPECT_EQ(files().list(""), (std::vector<FolderEntry>{{"a.dat", false}}));  // no temporary shown
    EXPECT_TRUE(w->commit());
    EXPECT_EQ(files().read("a.dat"), "new bytes");
    // A commit ends the writer. Later calls report failure and leave the committed file as it is.
    EXPECT_FALSE(w->append("more"));  // finished
    EXPECT_FALSE(w->commit());
}

TEST_P(FileSystemContract, AbandonedWriteLeavesOldFile) {
    ASSERT_TRUE(files().write("popup/a.png", "old"));
    {
        // The inner block ends the writer's life without a commit, which has to count as giving up
        // the write.
        auto w = files().beginWrite("popup/a.png");
        ASSERT_NE(w, nullptr);
        w->append("half of the new");
        // Dropped without commit, as when a download is stopped.
    }
    auto w2 = files().beginWrite("popup/fresh.png");
    ASSERT_NE(w2, nullptr);
    w2->append("x");
    // Here the writer is still alive during the checks below, so abort itself must do the clean-up
    // and not leave it to the destructor.
    w2->abort();
    EXPECT_EQ(files().read("popup/a.png"), "old");
    EXPECT_FALSE(files().exists("popup/fresh.png"));
    EXPECT_EQ(files().list("popup"), (std::vector<FolderEntry>{{"a.png", false}}));
}

TEST_P(FileSystemContract, OpenReaderKeepsTheFileItOpened) {
    ASSERT_TRUE(files().write("a.dat", "0123456789"));
    auto reader = files().openRead("a.dat");
    ASSERT_NE(reader, nullptr);
    // The replacement must not touch what the open reader sees: it still reports 10 bytes, while a
    // new read gets the 3 new ones.
    ASSERT_TRUE(files().write("a.dat", "ABC"));
    EXPECT_EQ(reader->size(), 10u);
    EXPECT_EQ(reader->readAt(0, 10), "0123456789");
    EXPECT_EQ(files().read("a.dat"), "ABC");
    ASSERT_TRUE(files().remove("a.dat"));
    // Asks for 5 bytes at offset 8 of 10 and gets the 2 that are left, even though the file has
    // been removed by now.
    EXPECT_EQ(reader->readAt(8, 5), "89");
}

TEST_P(FileSystemContract, ReadRangeClipsAtTheEnd) {
    ASSERT_TRUE(files().write("a.dat", "0123456789"));
    EXPECT_EQ(files().readRange("a.dat", 0, 3), "012");
    // 7 + 10 runs past the end at 10, so the range is cut to the last 3 bytes.
    EXPECT_EQ(files().readRange("a.dat", 7, 10), "789");
    // An offset at or beyond the end is an empty result, not an error; nullopt is kept for a file
    // that cannot be read.
    EXPECT_EQ(files().readRange("a.dat", 10, 1), "");
    EXPECT_EQ(files().readRange("a.dat", 1000, 1), "");
    EXPECT_EQ(files().readRange("missing.dat", 0, 1), std::nullopt);
}

TEST_P(FileSystemContract, RemoveDeletesFilesNotFolders) {
    ASSERT_TRUE(files().write("popup/a.png", "x"));
    EXPECT_FALSE(files().remove("popup"));
    EXPECT_TRUE(files().isFolder("popup"));
    EXPECT_TRUE(files().remove("popup/a.png"));
    EXPECT_FALSE(files().exists("popup/a.png"));
    // True means that no such file remains, so removing twice succeeds both times. A folder is
    // refused, and so is the root.
    EXPECT_TRUE(files().remove("popup/a.png"));  // already gone
    EXPECT_FALSE(files().remove(""));
}

TEST_P(FileSystemContract, RefusesToWriteOverAFolderOrThroughAFile) {
    ASSERT_TRUE(files().makeFolder("popup"));
    EXPECT_FALSE(files().write("popup", "x"));
    EXPECT_TRUE(files().isFolder("popup"));
    ASSERT_TRUE(files().write("a.dat", "file"));
    // a.dat is a file, so it cannot serve as a folder on the way to another name. The refusal must
    // also leave its content alone, which the last check confirms.
    EXPECT_FALSE(files().write("a.dat/inner.txt", "x"));
    EXPECT_FALSE(files().makeFolder("a.dat/sub"));
    EXPECT_EQ(files().read("a.dat"), "file");
}

// Each contract test runs once per backend, and the final lambda adds the backend's name, as in
// Backends/FileSystemContract.ReadRangeClipsAtTheEnd/Disk.
INSTANTIATE_TEST_SUITE_P(
    Backends, FileSystemContract,
    ::testing::Values(Backend{"Disk", [](const std::string& root) { return std::make_unique<DiskFileSystem>(root); }},
                      Backend{"Memory", [](const std::string&) { return std::make_unique<MemoryFileSystem>(); }}),
    [](const auto& backend) { return std::string(backend.param.name); });

// --- Disk only -------------------------------------------------------------------------------

TEST(DiskFileSystem, LeavesNoTemporaryBehind) {
    TempFolder temp{"tamsel-fs"};
    DiskFileSystem files(temp.path() + "/store");
    ASSERT_TRUE(files.usable());
    ASSERT_TRUE(files.write("popup/a.png", "old"));
    {
        auto w = files.beginWrite("popup/a.png");
        ASSERT_NE(w, nullptr);
        w->append("partial");
        // A temporary exists beside the target while the write runs...
        EXPECT_EQ(rawNames(temp.path() + "/store/popup").size(), 2u);
    }
    // ...and is gone once the write is dropped.
    EXPECT_EQ(rawNames(temp.path() + "/store/popup"), std::vector<std::string>{"a.png"});
    // A write that succeeds must not leave its temporary behind either.
    ASSERT_TRUE(files.write("popup/a.png", "new"));
    EXPECT_EQ(rawNames(temp.path() + "/store/popup"), std::vector<std::string>{"a.png"});
}

TEST(DiskFileSystem, FailedCommitRemovesTemporaryAndKeepsTarget) {
    TempFolder temp{"tamsel-fs"};
    DiskFileSystem files(temp.path());
    // Nothing is called "slot" yet, so opening the writer succeeds and the conflict first shows at
    // the commit.
    auto w = files.beginWrite("slot");
    ASSERT_NE(w, nullptr);
    w->append("bytes");
    // Something else took the name meanwhile: a folder that is not empty cannot be replaced.
    ASSERT_TRUE(files.write("slot/keep.txt", "kept"));
    EXPECT_FALSE(w->commit());
    EXPECT_EQ(files.read("slot/keep.txt"), "kept");
    // The writer is still in scope here, so the failed commit has already removed the temporary
    // without waiting for the destructor.
    EXPECT_EQ(rawNames(temp.path()), std::vector<std::string>{"slot"});
}

TEST(DiskFileSystem, RemovesStaleTemporariesOnStart) {
    TempFolder temp{"tamsel-fs"};
    // fopen does not create folders, so popup must exist before a file is placed in it.
    fs::create_directories(temp.path() + "/popup");
    // Two leftovers, one in the root and one in a subfolder, show that the clean-up goes down the
    // tree; a.dat shows that ordinary files survive it.
    for (const char* p : {"/.a.dat.tmp-1-2-3", "/popup/.x.png.tmp-9-9-9", "/a.dat"}) {
        std::FILE* f = std::fopen((temp.path() + p).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The clean-up is part of construction, so the folder can be checked right after this line.
    DiskFileSystem files(temp.path());
    EXPECT_EQ(rawNames(temp.path()), (std::vector<std::string>{"a.dat", "popup"}));
    EXPECT_TRUE(rawNames(temp.path() + "/popup").empty());
}

TEST(DiskFileSystem, MakesItsRootAndPrivateFiles) {
    TempFolder temp{"tamsel-fs"};
    // None of the three levels below the temporary folder exists, so the constructor has to make
    // the whole chain.
    const std::string root = temp.path() + "/a/b/tamsel";
    DiskFileSystem files(root);
    EXPECT_TRUE(files.usable());
    EXPECT_TRUE(fs::is_directory(root));
    ASSERT_TRUE(files.write("set.dat", "1"));
    struct stat st {};
    ASSERT_EQ(::stat((root + "/set.dat").c_str(), &st), 0);
    // The mask drops the file type bits. What is left is read and write for the owner and nothing
    // for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DiskFileSystem, UnusableRootFailsEveryWrite) {
    TempFolder temp{"tamsel-fs"};
    // A plain file stands where a parent folder is needed. This blocks the root even when the
    // tests run with full rights, which a folder without write permission would not.
    const std::string blocker = temp.path() + "/file";
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    DiskFileSystem files(blocker + "/store");
    // Construction does not throw here; the failure shows in usable() and in each later call.
    EXPECT_FALSE(files.usable());
    EXPECT_FALSE(files.write("a.dat", "x"));
    EXPECT_EQ(files.read("a.dat"), std::nullopt);
}

// --- Memory only -----------------------------------------------------------------------------

TEST(MemoryFileSystem, InjectedFailuresLeaveTheOldFile) {
    MemoryFileSystem files;
    ASSERT_TRUE(files.write("a.dat", "old"));
    // write() ends in a commit, so the switch makes the whole write fail and the old content
    // stays.
    files.failNextCommits(1);
    EXPECT_FALSE(files.write("a.dat", "new"));
    EXPECT_EQ(files.read("a.dat"), "old");
    EXPECT_TRUE(files.write("a.dat", "new"));  // only the next one failed
    EXPECT_EQ(files.read("a.dat"), "new");

    // The refused call uses up the count, so the next one gets a writer, which is dropped at once
    // without creating b.dat.
    files.failNextBeginWrites(1);
    EXPECT_EQ(files.beginWrite("b.dat"), nullptr);
    EXPECT_NE(files.beginWrite("b.dat"), nullptr);

    // Given in the "./" form, the switch still matches "a.dat", so paths are normalized here too.
    // Reading fails while exists() still finds the file.
    files.failReadsOf("./a.dat");
    EXPECT_EQ(files.read("a.dat"), std::nullopt);
    EXPECT_TRUE(files.exists("a.dat"));
    // Ends the read failure set above, and the content turns out to be untouched.
    files.failReadsOf("");
    EXPECT_EQ(files.read("a.dat"), "new");
}

TEST(MemoryFileSystem, CountsPendingWrites) {
    MemoryFileSystem files;
    auto a = files.beginWrite("a.dat");
    auto b = files.beginWrite("b.dat");
    // Both open writers count as pending. Committing one and dropping the other brings the number
    // to 0, but only the commit raises commitCount.
    EXPECT_EQ(files.pendingWrites(), 2);
    a->commit();
    b.reset();
    EXPECT_EQ(files.pendingWrites(), 0);
    EXPECT_EQ(files.commitCount(), 1);
    EXPECT_FALSE(files.exists("b.dat"));
}

TEST(MemoryFileSystem, WriterMayOutliveTheFileSystem) {
    // Held by pointer so that the file system can be destroyed while its writer is still open.
    auto files = std::make_unique<MemoryFileSystem>();
    auto w = files->beginWrite("a.dat");
    files.reset();
    EXPECT_TRUE(w->append("x"));
    EXPECT_TRUE(w->commit());  // lands in the state it shares; nothing dangles
}

// --- Names and paths -------------------------------------------------------------------------

TEST(FileNames, JoinCheckedRefusesNamesThatLeaveTheFolder) {
    struct Case {
        std::string folder;
        std::string name;
        // nullopt means that the pair is refused; otherwise this is the normalized path, without
        // the leading "./".
        std::optional<std::string> joined;
    };
    const Case cases[] = {
        {"./", "ok.dat", "ok.dat"},
        {"./popup/", "\xED\x95\x9C\xEA\xB8\x80.png", "popup/\xED\x95\x9C\xEA\xB8\x80.png"},  // 한글.png
        {"popup", "a b.png", "popup/a b.png"},
        {"", "a.dat", "a.dat"},
        {"./", "../x", std::nullopt},
        {"./", "a/b", std::nullopt},
        {"./", "/etc/passwd", std::nullopt},
        {"./", "..", std::nullopt},
        {"./", ".", std::nullopt},
        {"./", "", std::nullopt},
        {"./", "a\\b", std::nullopt},
        {"./", std::string("x\0y", 3), std::nullopt},
        {"./", "a\nb", std::nullopt},
        {"./", "tab\t", std::nullopt},
        {"./", "del\x7F", std::nullopt},
        {"./", ".hidden", std::nullopt},
        {"./", ".a.dat.tmp-1-2-3", std::nullopt},
        {"./", "\xC0\xAF", std::nullopt},  // an overlong '/'
        {"./", std::string(256, 'a'), std::nullopt},
        {"../", "a.dat", std::nullopt},
        {"/tmp", "a.dat", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::joinChecked(c.folder, c.name), c.joined)
            << "folder '" << c.folder << "' name '" << c.name << "'";
        if (c.folder == "./") {
            // With "./" the folder is acceptable, so the name alone decides and both functions
            // must agree. In the "../" and "/tmp" cases the name is fine and the folder is the
            // reason for the refusal, so they cannot be compared this way.
            EXPECT_EQ(platform::isBareFileName(c.name), c.joined.has_value()) << c.name;
        }
    }
    // The other side of the length limit: 255 characters pass, while the 256 in the table are
    // refused.
    EXPECT_TRUE(platform::isBareFileName(std::string(255, 'a')));
}

TEST(FileNames, NormalizePath) {
    // The root becomes an empty path, which is a valid result and differs from nullopt.
    EXPECT_EQ(platform::normalizePath("./"), "");
    EXPECT_EQ(platform::normalizePath(""), "");
    EXPECT_EQ(platform::normalizePath("./popup//a.png"), "popup/a.png");
    EXPECT_EQ(platform::normalizePath("popup/./a.png/"), "popup/a.png");
    // The path would end up at "b", inside the root, but ".." is refused and not resolved.
    EXPECT_EQ(platform::normalizePath("a/../b"), std::nullopt);
    // Doubled slashes inside a path are merged, but at the start they make it absolute, which is
    // refused.
    EXPECT_EQ(platform::normalizePath("//x"), std::nullopt);
}

TEST(FileNames, DefaultStorageDirFollowsXdgDataHome) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only to tell an unset variable from an empty one.
    const std::string savedData = oldData ? oldData : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(platform::defaultStorageDir(), "/srv/data/tamsel");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/kid", 1);
    // A relative XDG_DATA_HOME does not count, so the result falls back to HOME, just as it does
    // when the variable is unset.
    EXPECT_EQ(platform::defaultStorageDir(), "/home/kid/.local/share/tamsel");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::defaultStorageDir(), "/home/kid/.local/share/tamsel");

    // The environment belongs to the whole process, so later tests would see the changes. The
    // checks above are EXPECT and not ASSERT, so a failure among them does not skip this part.
    if (oldData)
        ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
