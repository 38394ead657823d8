/*
 * Keeps one secret string in a place picked at run time: the desktop keyring when it answers,
 * otherwise a file private to the user. makeDefaultCredentialStore builds a deferred store whose
 * first call of any kind runs the selection, and later calls are forwarded to the store chosen
 * then. The keyring store reaches libsecret through a table of function pointers shared by the
 * whole process, and runs each call under a watchdog thread that cancels it at the timeout. Both
 * lasting stores treat an empty secret as none, so setting one clears and reading one gives
 * nullopt.
 */
#include "Credentials.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <type_traits>

#include <libsecret/secret.h>

#include "FileSystem.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// Memory

std::optional<std::string> MemoryCredentialStore::get() { return value_; }

bool MemoryCredentialStore::set(std::string secret) {
    if (failing_) return false;
    if (secret.empty()) return clear();
    value_ = std::move(secret);
    return true;
}

bool MemoryCredentialStore::clear() {
    if (failing_) return false;
    value_.reset();
    return true;
}

// ---------------------------------------------------------------------------------------------
// File

namespace {

// Cuts at the last slash: "/a/b/c" gives "/a/b", while "/c" gives "/" because the cut would
// otherwise leave an empty string.
std::string parentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes the folder (and its parents); a folder made here gets mode 0700.
bool makePrivateFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    struct stat st {};
    // A folder that already exists is accepted with the mode it has; anything else at that path is
    // a failure.
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const fs::path parent = fs::path(folder).parent_path();
    // The error is ignored here because a parent that could not be made lets the mkdir below fail.
    if (!parent.empty() && parent != fs::path(folder)) fs::create_directories(parent, ec);
    // EEXIST means something appeared at the path after the first stat, so the last stat decides
    // whether it is a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FileCredentialStore::get() {
    // O_NOFOLLOW refuses a path whose last part is a symbolic link. The checks below use the open
    // descriptor, not the path, so the file that was checked is the one that is read.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    // Only a regular file of this user counts; one another user could read or plant is not
    // trusted.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        // Any group or other bit triggers this: 0644 & 077 is 044, so the mode becomes 0600. A
        // failed fchmod does not stop the read.
        if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        std::string bytes;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Only a clean end of file yields a value. A read error drops the bytes gathered
                // so far, so a partial secret is never returned.
                if (n == 0 && !bytes.empty()) out = std::move(bytes);
                break;
            }
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return out;
}

bool FileCredentialStore::set(std::string secret) {
    if (secret.empty()) return clear();
    if (!makePrivateFolder(parentFolder(path_))) return false;
    return writeFileAtomic(path_, secret, 0600);
}

bool FileCredentialStore::clear() {
    // ENOENT and ENOTDIR both mean there is no file at this path, which already is the cleared
    // state.
    if (::unlink(path_.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// libsecret

namespace {

// The keyring library, and the glib and gio it pulls in, is opened on the first call that needs
// it rather than linked: a start that touches no credential does not pay for loading it.
struct SecretApi {
    // decltype takes only the type from the headers and does not refer to the function, so these
    // members add no link dependency on the library.
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) free = nullptr;
    decltype(&g_cancellable_new) cancellableNew = nullptr;
    decltype(&g_cancellable_cancel) cancel = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
};

// nullptr when the library (or one of its calls) is missing: the keyring then never answers.
const SecretApi* secretApi() {
    // Runs once per process, and a failure is remembered too: a missing library is not looked for
    // again.
    static const std::optional<SecretApi> api = []() -> std::optional<SecretApi> {
        // Never closed: glib cannot be unloaded once its types are registered.
        void* lib = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return std::nullopt;
        SecretApi a;
        bool complete = true;
        // Looks up one symbol and casts it to the type of its member. The g_ names are found
        // through the libsecret handle because dlsym also searches the libraries it depends on.
        // One missing symbol rejects the whole table, so callers need not test single pointers.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
            complete = complete && fn != nullptr;
        };
        find(a.lookup, "secret_password_lookup_sync");
        find(a.store, "secret_password_store_sync");
        find(a.clear, "secret_password_clear_sync");
        find(a.free, "secret_password_free");
        find(a.cancellableNew, "g_cancellable_new");
        find(a.cancel, "g_cancellable_cancel");
        find(a.unref, "g_object_unref");
        find(a.errorFree, "g_error_free");
        if (!complete) return std::nullopt;
        return a;
    }();
    return api ? &*api : nullptr;
}

// The zeroed attributes after "app" end the list. With SECRET_SCHEMA_NONE the schema name is part
// of the match, so changing the name would leave items stored earlier unfound.
const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.tamsel.credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "app";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Lookup, store and clear must pass the same value, or they would address different items.
constexpr const char* kAppAttribute = "tamsel";

// Cancels the call it guards when the timeout passes first, so a keyring that waits for an
// unlock prompt nobody can answer does not hang the app.
class CallDeadline {
public:
    CallDeadline(const SecretApi& api, int timeoutMs) : api_(api), cancellable_(api.cancellableNew()) {
        watchdog_ = std::thread([this, timeoutMs] {
            std::unique_lock lock(mutex_);
            // With the predicate, wait_for returns false only if the time ran out while done_ was
            // still false. It also covers a stray wakeup and a call that ended before this thread
            // began to wait. With 2000 ms, a call that returns after 50 ms is never cancelled.
            if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; }))
                api_.cancel(cancellable_);
        });
    }
    // The order matters: done_ is set under the lock, the watchdog is woken and joined, and only
    // then is the cancellable released, since the watchdog may use it until it ends.
    ~CallDeadline() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        watchdog_.join();
        api_.unref(cancellable_);
    }
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

private:
    const SecretApi& api_;
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    // Started in the constructor body, when every other member is already initialized, because the
    // thread uses them at once.
    std::thread watchdog_;
};

// Frees the error; true when there was none. The error's text is not kept or printed.
bool succeeded(const SecretApi& api, GError* error) {
    if (!error) return true;
    api.errorFree(error);
    return false;
}

}  // namespace

LibsecretCredentialStore::LibsecretCredentialStore(int timeoutMs) : timeoutMs_(timeoutMs) {}

bool LibsecretCredentialStore::sessionBusConfigured() {
    if (const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS"); addr && *addr) return true;
    // The bus socket that a user session manager provides; without either, GIO would try to
    // start a bus of its own, which the app must not do.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/') {
        // For example, "/run/user/1000" leads to "/run/user/1000/bus", which must exist and be a
        // socket. Nothing connects to it here.
        struct stat st {};
        const std::string bus = std::string(run) + "/bus";
        return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    return false;
}

// The answer is kept for the life of the object either way, so a keyring that timed out once is
// not asked again.
bool LibsecretCredentialStore::available() {
    if (available_) return *available_;
    // The bus is checked first, so without one the library is not even loaded.
    const SecretApi* api = sessionBusConfigured() ? secretApi() : nullptr;
    if (!api) {
        available_ = false;
        return false;
    }
    CallDeadline deadline(*api, timeoutMs_);
    GError* error = nullptr;
    gchar* value = api->lookup(credentialSchema(), deadline.cancellable(), &error, "app", kAppAttribute, nullptr);
    if (value) api->free(value);
    // Finding no item sets no error, so an empty keyring still counts as available.
    available_ = succeeded(*api, error);
    return *available_;
}

std::optional<std::string> LibsecretCredentialStore::get() {
    if (!available()) return std::nullopt;
    // Safe to dereference, because available() is true only after secretApi() returned a table.
    // The first call may do two lookups, each with its own deadline, so it can take nearly twice
    // timeoutMs_.
    const SecretApi& api = *secretApi();
    CallDeadline deadline(api, timeoutMs_);
    GError* error = nullptr;
    gchar* value = api.lookup(credentialSchema(), deadline.cancellable(), &error, "app", kAppAttribute, nullptr);
    std::optional<std::string> out;
    if (value) {
        if (*value) out = std::string(value);
        api.free(value);  // wipes the copy libsecret held
    }
    // Called only to free the error; a failed lookup reads as nullopt, like a missing item.
    succeeded(api, error);
    return out;
}

bool LibsecretCredentialStore::set(std::string secret) {
    if (secret.empty()) return clear();
    if (!available()) return false;
    const SecretApi& api = *secretApi();
    CallDeadline deadline(api, timeoutMs_);
    GError* error = nullptr;
    // The third argument is the label a keyring shows to the user. An item with the same
    // attributes is updated, not added again.
    const gboolean stored = api.store(credentialSchema(), SECRET_COLLECTION_DEFAULT, "tamsel", secret.c_str(),
                                      deadline.cancellable(), &error, "app", kAppAttribute, nullptr);
    // succeeded() stands first so that the error is freed whatever `stored` says.
    return succeeded(api, error) && stored;
}

bool LibsecretCredentialStore::clear() {
    if (!available()) return false;
    const SecretApi& api = *secretApi();
    CallDeadline deadline(api, timeoutMs_);
    GError* error = nullptr;
    // False without an error means nothing was held, which is what clear asks for.
    api.clear(credentialSchema(), deadline.cancellable(), &error, "app", kAppAttribute, nullptr);
    return succeeded(api, error);
}

bool LibsecretCredentialStore::libraryLoaded() {
    // RTLD_NOLOAD returns a handle only if the library is already loaded, so asking does not load
    // it.
    void* lib = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (lib) ::dlclose(lib);  // drops only the reference NOLOAD took
    return lib != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Deferred choice

DeferredCredentialStore::DeferredCredentialStore(Factory choose) : choose_(std::move(choose)) {}

// Even available() and kind() come through here and so force the choice. No lock guards chosen_,
// so calls must not overlap across threads.
CredentialStore& DeferredCredentialStore::store() const {
    if (!chosen_) {
        chosen_ = choose_();
        // A factory that returns null gets a memory store, so the reference is always valid, but
        // the secret then lasts only as long as this object.
        if (!chosen_) chosen_ = std::make_unique<MemoryCredentialStore>();
    }
    return *chosen_;
}

std::optional<std::string> DeferredCredentialStore::get() { return store().get(); }
bool DeferredCredentialStore::set(std::string secret) { return store().set(std::move(secret)); }
bool DeferredCredentialStore::clear() { return store().clear(); }
bool DeferredCredentialStore::available() { return store().available(); }
std::string_view DeferredCredentialStore::kind() const { return store().kind(); }

// ---------------------------------------------------------------------------------------------
// Selection

bool isInsideFolder(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::path(path), ec).lexically_normal();
    if (ec) return false;
    const fs::path f = fs::weakly_canonical(fs::path(folder), ec).lexically_normal();
    if (ec) return false;
    auto pi = p.begin();
    // Compares whole path parts, not characters: "/a/b/c" is inside "/a/b", but "/a/bc" is not,
    // since "bc" differs from "b".
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // a trailing separator
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

std::string defaultCredentialPath() {
    std::string config;
    // An unset, empty or relative value is ignored in favour of the home folder.
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && c[0] == '/')
        config = c;
    else
        config = homeFolder() + "/.config";
    std::string path = config + "/tamsel/credential";
    // With a config folder "/d" and a storage folder "/d/tamsel", the first path would lie inside
    // storage, so "/d/tamsel-credential/credential" is used.
    if (isInsideFolder(path, defaultStorageDir())) path = config + "/tamsel-credential/credential";
    return path;
}

std::unique_ptr<CredentialStore> selectCredentialStore(std::unique_ptr<CredentialStore> preferred,
                                                       std::unique_ptr<CredentialStore> fallback) {
    // This may wait for the keyring up to its timeout. The store not returned is destroyed; the
    // fallback is returned without being asked, and may be null.
    if (preferred && preferred->available()) return preferred;
    return fallback;
}

std::unique_ptr<CredentialStore> makeDefaultCredentialStore() {
    // The lambda builds both stores when it runs, so the environment variables behind the file
    // path are read at the first use, not at start.
    return std::make_unique<DeferredCredentialStore>([] {
        return selectCredentialStore(std::make_unique<LibsecretCredentialStore>(),
                                     std::make_unique<FileCredentialStore>(defaultCredentialPath()));
    });
}

}  // namespace platform
