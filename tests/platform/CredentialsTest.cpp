#include "platform/Credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "TempFolder.h"
#include "platform/FileSystem.h"

namespace {

using platform::FileCredentialStore;
using platform::LibsecretCredentialStore;
using platform::MemoryCredentialStore;
namespace fs = std::filesystem;
using platform::testkit::TempFolder;

const std::string kDigest = "5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8";

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (const auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name) {
        if (saved_.count(name)) return;
        const char* v = std::getenv(name);
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

unsigned modeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 0777;
}

TEST(MemoryCredentialStore, HoldsReplacesAndClears) {
    MemoryCredentialStore store;
    EXPECT_EQ(store.get(), std::nullopt);
    EXPECT_TRUE(store.set(kDigest));
    EXPECT_EQ(store.get(), kDigest);
    EXPECT_TRUE(store.set("other"));
    EXPECT_EQ(store.get(), "other");
    EXPECT_TRUE(store.set(""));  // an empty value clears
    EXPECT_EQ(store.get(), std::nullopt);
    store.set(kDigest);
    store.setFailing(true);
    EXPECT_FALSE(store.set("x"));
    EXPECT_FALSE(store.clear());
    EXPECT_EQ(store.get(), kDigest);
}

TEST(FileCredentialStore, PrivateFileReplacedAtomically) {
    TempFolder temp{"tamsel-cred"};
    const std::string folder = temp.path() + "/config/tamsel";
    const std::string path = folder + "/credential";
    FileCredentialStore store(path);
    EXPECT_EQ(store.get(), std::nullopt);
    EXPECT_TRUE(store.clear());  // nothing to clear is fine

    const mode_t oldMask = ::umask(0);  // even a careless umask must not widen the modes
    const bool stored = store.set(kDigest);
    ::umask(oldMask);
    ASSERT_TRUE(stored);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(store.get(), kDigest);

    ASSERT_TRUE(store.set("replacement"));
    EXPECT_EQ(FileCredentialStore(path).get(), "replacement");  // another instance reads it
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"credential"});  // no temporary left

    EXPECT_TRUE(store.clear());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(store.get(), std::nullopt);
}

TEST(FileCredentialStore, TightensALooseFileAndIgnoresALink) {
    TempFolder temp{"tamsel-cred"};
    const std::string path = temp.path() + "/credential";
    { std::ofstream(path) << kDigest; }
    ::chmod(path.c_str(), 0644);
    FileCredentialStore store(path);
    EXPECT_EQ(store.get(), kDigest);
    EXPECT_EQ(modeOf(path), 0600u);

    // A link planted at the path is not followed to read another file.
    const std::string linkPath = temp.path() + "/linked";
    ASSERT_EQ(::symlink(path.c_str(), linkPath.c_str()), 0);
    EXPECT_EQ(FileCredentialStore(linkPath).get(), std::nullopt);
}

TEST(FileCredentialStore, DefaultPathIsNeverInsideTheStorageFolder) {
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", "/home/kid/.config");
    env.set("XDG_DATA_HOME", "/home/kid/.local/share");
    EXPECT_EQ(platform::defaultCredentialPath(), "/home/kid/.config/tamsel/credential");
    EXPECT_FALSE(platform::isInsideFolder(platform::defaultCredentialPath(), platform::defaultStorageDir()));

    // Both variables naming one folder would put the file inside the storage folder.
    env.set("XDG_DATA_HOME", "/home/kid/.config");
    EXPECT_EQ(platform::defaultCredentialPath(), "/home/kid/.config/tamsel-credential/credential");
    EXPECT_FALSE(platform::isInsideFolder(platform::defaultCredentialPath(), platform::defaultStorageDir()));

    env.set("XDG_CONFIG_HOME", nullptr);
    env.set("XDG_DATA_HOME", nullptr);
    env.set("HOME", "/home/kid");
    EXPECT_EQ(platform::defaultCredentialPath(), "/home/kid/.config/tamsel/credential");
}

TEST(FileCredentialStore, InsideFolderComparesWholeParts) {
    EXPECT_TRUE(platform::isInsideFolder("/a/tamsel/x", "/a/tamsel"));
    EXPECT_TRUE(platform::isInsideFolder("/a/tamsel/x", "/a/tamsel/"));
    EXPECT_TRUE(platform::isInsideFolder("/a/b/../tamsel/x", "/a/tamsel"));
    EXPECT_FALSE(platform::isInsideFolder("/a/tamsel-credential/x", "/a/tamsel"));
    EXPECT_FALSE(platform::isInsideFolder("/a/x", "/a/tamsel"));
}

TEST(CredentialSelection, PrefersTheKeyringWhenItAnswers) {
    auto keyring = std::make_unique<MemoryCredentialStore>();
    auto* keyringPtr = keyring.get();
    auto chosen = platform::selectCredentialStore(std::move(keyring), std::make_unique<FileCredentialStore>("/x"));
    EXPECT_EQ(chosen.get(), keyringPtr);

    auto silent = std::make_unique<MemoryCredentialStore>();
    silent->setAvailable(false);
    chosen = platform::selectCredentialStore(std::move(silent), std::make_unique<FileCredentialStore>("/x"));
    EXPECT_EQ(chosen->kind(), "file");
}

TEST(LibsecretCredentialStore, WithoutASessionBusFailsAtOnceAndStartsNone) {
    TempFolder temp{"tamsel-cred"};  // an XDG_RUNTIME_DIR with no bus socket in it
    ScopedEnv env;
    env.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    env.set("XDG_RUNTIME_DIR", temp.path().c_str());
    EXPECT_FALSE(LibsecretCredentialStore::sessionBusConfigured());
    LibsecretCredentialStore store;
    EXPECT_FALSE(store.available());
    EXPECT_EQ(store.get(), std::nullopt);
    EXPECT_FALSE(store.set(kDigest));
    EXPECT_FALSE(store.clear());

    // The default then is the private file, chosen on the first use.
    env.set("XDG_CONFIG_HOME", (temp.path() + "/config").c_str());
    auto chosen = platform::makeDefaultCredentialStore();
    auto& deferred = static_cast<platform::DeferredCredentialStore&>(*chosen);
    EXPECT_FALSE(deferred.chosen());
    EXPECT_EQ(chosen->get(), std::nullopt);
    EXPECT_TRUE(deferred.chosen());
    EXPECT_EQ(chosen->kind(), "file");
    EXPECT_EQ(static_cast<FileCredentialStore&>(deferred.store()).path(), temp.path() + "/config/tamsel/credential");
    ASSERT_TRUE(chosen->set(kDigest));
    EXPECT_EQ(FileCredentialStore(temp.path() + "/config/tamsel/credential").get(), kDigest);
}

// Making the default store loads no keyring library; only a call that needs the keyring does.
// (Each test runs in a process of its own under ctest; in a shared one the library may already
// be in.)
TEST(LibsecretCredentialStore, TheLibraryIsLoadedOnTheFirstCallThatNeedsIt) {
    if (LibsecretCredentialStore::libraryLoaded()) GTEST_SKIP() << "an earlier test loaded the library";
    TempFolder temp{"tamsel-cred"};
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", (temp.path() + "/config").c_str());
    const std::string address = "unix:path=" + temp.path() + "/no-such-bus";
    env.set("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    auto chosen = platform::makeDefaultCredentialStore();
    EXPECT_FALSE(LibsecretCredentialStore::libraryLoaded());
    EXPECT_EQ(chosen->get(), std::nullopt);  // asks the (unreachable) keyring, then the file
    EXPECT_TRUE(LibsecretCredentialStore::libraryLoaded());
    EXPECT_EQ(chosen->kind(), "file");
}

TEST(LibsecretCredentialStore, UnreachableBusIsReportedNotHidden) {
    TempFolder temp{"tamsel-cred"};
    ScopedEnv env;
    const std::string address = "unix:path=" + temp.path() + "/no-such-bus";
    env.set("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    LibsecretCredentialStore store(2000);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.available());
    EXPECT_FALSE(store.set(kDigest));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find(kDigest), std::string::npos);
}

// A real round trip through a keyring. It replaces and then clears the app's stored secret, so
// it runs only when asked for (TAMSEL_KEYRING_TEST=1), in a throwaway session such as
// dbus-run-session with a keyring daemon of its own.
TEST(LibsecretCredentialStore, RoundTripWhenAKeyringAnswers) {
    const char* wanted = std::getenv("TAMSEL_KEYRING_TEST");
    if (!wanted || std::string(wanted) != "1") GTEST_SKIP() << "set TAMSEL_KEYRING_TEST=1 in a throwaway session";
    LibsecretCredentialStore store(5000);
    if (!store.available()) GTEST_SKIP() << "no Secret Service in this session";
    ASSERT_TRUE(store.set(kDigest));
    EXPECT_EQ(store.get(), kDigest);
    EXPECT_EQ(LibsecretCredentialStore().get(), kDigest);
    EXPECT_TRUE(store.clear());
    EXPECT_EQ(store.get(), std::nullopt);
    EXPECT_TRUE(store.clear());
}

}  // namespace
