/*
 * Offers the same file operations over a real folder and over memory, with paths relative to a
 * root and checked by normalizePath. Writing goes through a writer: beginWrite, then appends, then
 * commit, and the target changes only in commit; a writer destroyed without it aborts. On disk the
 * bytes go to a temporary file that is renamed over the target, in memory to a buffer that
 * replaces the stored string. FileSystem builds its whole-file reads and writes on openRead and
 * beginWrite, so both kinds share them. The memory kind guards its shared state with one mutex and
 * can be told to fail.
 */
#include "FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Utf8.h"

namespace platform {

namespace {

constexpr std::size_t kMaxNameBytes = 255;
// Room left in a temporary name for the target's name: "." + name + ".tmp-" + 40 characters.
constexpr std::size_t kTempNameBytes = 200;

// Read as unsigned char, so the bytes of UTF-8 sequences, 0x80 and up, do not turn negative and
// count as control bytes.
bool hasForbiddenByte(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F || c == '\\') return true;
    return false;
}

// A suffix that no other write of this or another process uses at the same time.
std::string uniqueSuffix() {
    // Drawn once per process. It keeps names apart when a process id is reused, while the counter
    // separates the writes of this process.
    static const std::uint64_t processSalt = [] {
        std::random_device rd;
        return (std::uint64_t{rd()} << 32) ^ rd();
    }();
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
    return std::to_string(::getpid()) + "-" + std::to_string(processSalt % 1000000007ULL) + "-" + std::to_string(n);
}

// The beginning of `name` that fits a temporary name, cut between characters.
std::string_view tempStem(std::string_view name) {
    if (name.size() <= kTempNameBytes) return name;
    // Steps back while the first byte left out is a continuation byte (10xxxxxx). If a three-byte
    // character occupies bytes 199 to 201, cut goes from 200 to 199 and the whole character is
    // dropped.
    std::size_t cut = kTempNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

std::string tempNameFor(std::string_view name) { return "." + std::string(tempStem(name)) + ".tmp-" + uniqueSuffix(); }

// removeStaleTemporaries deletes regular files by this test alone, so it must match the shape
// tempNameFor builds and no name meant to last.
bool isTempName(std::string_view name) {
    return !name.empty() && name[0] == '.' && name.find(".tmp-") != std::string_view::npos;
}

// Splits a normal path into its folder ("" for the root) and its last part.
std::pair<std::string, std::string> splitLast(const std::string& normal) {
    const auto slash = normal.rfind('/');
    if (slash == std::string::npos) return {"", normal};
    return {normal.substr(0, slash), normal.substr(slash + 1)};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the loop drops what was written and goes on; a
        // call interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// On POSIX a rename is recorded in the folder, so the folder needs its own fsync for the new name
// to survive a power loss. A failure is ignored: the rename has already happened.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string parentOf(const std::string& absolutePath) {
    const auto slash = absolutePath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return absolutePath.substr(0, slash);
}

std::string nameOf(const std::string& absolutePath) {
    const auto slash = absolutePath.rfind('/');
    return slash == std::string::npos ? absolutePath : absolutePath.substr(slash + 1);
}

// A temporary file beside `target`, renamed over it on commit.
class DiskWriter final : public FileWriter {
public:
    DiskWriter(std::string target, unsigned mode) : target_(std::move(target)) {
        const std::string folder = parentOf(target_);
        // O_EXCL refuses a name that exists, so this writer never takes over another file; only
        // that error is worth a new name, up to 8 tries in all. The temporary lies in the target's
        // folder because rename does not work across file systems.
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            temp_ = folder + "/" + tempNameFor(nameOf(target_));
            fd_ =
                ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ >= 0) ::fchmod(fd_, static_cast<mode_t>(mode));  // whatever the umask
    }
    // Removes the temporary of an uncommitted write. After commit fd_ is -1 and abort returns at
    // once.
    ~DiskWriter() override { abort(); }

    bool opened() const { return fd_ >= 0; }

    bool append(std::string_view bytes) override {
        if (fd_ < 0 || failed_) return false;
        // The failure sticks: part of the bytes may be in the file, so further appends are refused
        // and commit will not rename it.
        if (!writeAll(fd_, bytes)) failed_ = true;
        return !failed_;
    }

    bool commit() override {
        if (fd_ < 0) return false;
        // The data is synced before the rename, so the target's name does not point at contents
        // that are not on disk yet.
        bool ok = !failed_ && ::fsync(fd_) == 0;
        // close stands on the left of && so that it runs even when an earlier step failed.
        ok = (::close(fd_) == 0) && ok;
        fd_ = -1;
        if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
        if (!ok) {
            ::unlink(temp_.c_str());
            return false;
        }
        syncFolder(parentOf(target_));
        return true;
    }

    void abort() override {
        if (fd_ < 0) return;
        ::close(fd_);
        fd_ = -1;
        ::unlink(temp_.c_str());
    }

private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool failed_ = false;
};

class DiskReader final : public RandomAccessFile {
public:
    DiskReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~DiskReader() override { ::close(fd_); }
    std::uint64_t size() const override { return size_; }
    // Returns an empty string at or past the end, fewer bytes than asked near it, and nullopt only
    // for a read error. pread takes the offset with the call, so no file position is carried
    // between reads.
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t length) override {
        if (offset >= size_) return std::string();
        // Limits the length before allocating: at offset 8 of a 10-byte file a request for 5
        // becomes 2.
        length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
        std::string out(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n = ::pread(fd_, out.data() + got, length - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (n == 0) break;  // the file is shorter than when opened
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);
        return out;
    }

private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Paths

std::optional<std::string> normalizePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::nullopt;
    if (hasForbiddenByte(path) || !utf8::isValid(path)) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        // Drops empty parts and single dots, so a//b/./c/ becomes a/b/c, and the empty path gives
        // the empty string that stands for the root.
        if (part.empty() || part == ".") continue;
        // A .. part is refused and not resolved, so the text of a result cannot climb above the
        // folder it is joined to.
        if (part == ".." || part.size() > kMaxNameBytes) return std::nullopt;
        if (!out.empty()) out.push_back('/');
        out.append(part);
    }
    return out;
}

bool isBareFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    // Rules out . and .. along with hidden names, which list would not show.
    if (name.front() == '.') return false;
    if (name.find('/') != std::string_view::npos) return false;
    if (hasForbiddenByte(name)) return false;
    return utf8::isValid(name);
}

std::optional<std::string> joinChecked(std::string_view folder, std::string_view name) {
    if (!isBareFileName(name)) return std::nullopt;
    auto normal = normalizePath(folder);
    if (!normal) return std::nullopt;
    if (!normal->empty()) normal->push_back('/');
    normal->append(name);
    return normal;
}

std::string homeFolder() {
    std::string home;
    // Only an absolute HOME counts; otherwise the user database is asked, and /tmp is the last
    // resort.
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buf[4096];
        // pw_dir points into buf, so it is copied to home while buf is still in scope.
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (home.empty()) home = "/tmp";
    return home;
}

std::string defaultStorageDir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/tamsel";
    return homeFolder() + "/.local/share/tamsel";
}

// Takes the path as it is, without normalizePath, and creates no folders: the target's folder must
// exist. On failure commit or the destructor of w removes the temporary, and the old file stays.
bool writeFileAtomic(const std::string& absolutePath, std::string_view bytes, unsigned mode) {
    DiskWriter w(absolutePath, mode);
    return w.opened() && w.append(bytes) && w.commit();
}

// ---------------------------------------------------------------------------------------------
// FileSystem

std::optional<std::string> FileSystem::read(std::string_view path) {
    auto file = openRead(path);
    if (!file) return std::nullopt;
    // Asks for the size seen at opening; a disk file that has shrunk since gives fewer bytes, not
    // an error.
    return file->readAt(0, static_cast<std::size_t>(file->size()));
}

std::optional<std::string> FileSystem::readText(std::string_view path) {
    auto bytes = read(path);
    // Drops a UTF-8 byte order mark, which would otherwise be the first character of the text.
    if (bytes && bytes->starts_with("\xEF\xBB\xBF")) bytes->erase(0, 3);
    return bytes;
}

std::optional<std::string> FileSystem::readRange(std::string_view path, std::uint64_t offset, std::size_t length) {
    auto file = openRead(path);
    if (!file) return std::nullopt;
    return file->readAt(offset, length);
}

bool FileSystem::write(std::string_view path, std::string_view bytes) {
    auto w = beginWrite(path);
    return w && w->append(bytes) && w->commit();
}

// ---------------------------------------------------------------------------------------------
// DiskFileSystem

DiskFileSystem::DiskFileSystem(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    std::error_code ec;
    // made is true only if a folder was created here. ec is not tested, because the stat below
    // decides whether the root is usable.
    const bool made = std::filesystem::create_directories(root_, ec);
    struct stat st {};
    usable_ = ::stat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (usable_ && made) ::chmod(root_.c_str(), 0700);  // app-private; an existing folder is left as it is
    if (usable_) removeStaleTemporaries();
}

std::optional<std::string> DiskFileSystem::fullPath(std::string_view path) const {
    auto normal = normalizePath(path);
    if (!normal) return std::nullopt;
    return normal->empty() ? root_ : root_ + "/" + *normal;
}

bool DiskFileSystem::makeFolders(const std::string& relative) {
    std::string current = root_;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        current += "/" + relative.substr(start, end - start);
        start = end + 1;
        // EEXIST is fine only for a folder, and the stat below settles that: for a/b this makes a
        // and then a/b under the root, and fails if a is a file.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST) return false;
        struct stat st {};
        if (::stat(current.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

std::unique_ptr<RandomAccessFile> DiskFileSystem::openRead(std::string_view path) {
    auto full = fullPath(path);
    if (!full) return nullptr;
    const int fd = ::open(full->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Checked on the open descriptor and not on the path, so the file checked is the file that is
    // read. Folders and devices are refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<DiskReader>(fd, static_cast<std::uint64_t>(st.st_size));
}

std::optional<std::uint64_t> DiskFileSystem::size(std::string_view path) {
    auto full = fullPath(path);
    struct stat st {};
    if (!full || ::stat(full->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool DiskFileSystem::exists(std::string_view path) {
    auto full = fullPath(path);
    struct stat st {};
    return full && ::stat(full->c_str(), &st) == 0;
}

bool DiskFileSystem::isFolder(std::string_view path) {
    auto full = fullPath(path);
    struct stat st {};
    return full && ::stat(full->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DiskFileSystem::remove(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal || normal->empty()) return false;
    const std::string full = root_ + "/" + *normal;
    struct stat st {};
    // Nothing there counts as removed. ENOTDIR means that a file stands where the path needs a
    // folder, so the target cannot exist. lstat looks at a symbolic link itself, and the unlink
    // below then removes the link, not what it points to.
    if (::lstat(full.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISDIR(st.st_mode)) return false;
    return ::unlink(full.c_str()) == 0 || errno == ENOENT;
}

std::optional<std::vector<FolderEntry>> DiskFileSystem::list(std::string_view folder) {
    auto full = fullPath(folder);
    if (!full) return std::nullopt;
    std::error_code ec;
    std::filesystem::directory_iterator it(*full, ec);
    if (ec) return std::nullopt;
    std::vector<FolderEntry> out;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return std::nullopt;
        std::string name = it->path().filename().string();
        // Hidden names are left out, and with them the temporaries of writes in progress.
        if (name.empty() || name[0] == '.') continue;
        std::error_code typeEc;
        out.push_back({std::move(name), it->is_directory(typeEc)});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

bool DiskFileSystem::makeFolder(std::string_view folder) {
    auto normal = normalizePath(folder);
    return normal && usable_ && makeFolders(*normal);
}

std::unique_ptr<FileWriter> DiskFileSystem::beginWrite(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal || normal->empty() || !usable_) return nullptr;
    const auto [folder, name] = splitLast(*normal);
    // Folders are made now and stay even if the write is aborted later.
    if (!makeFolders(folder)) return nullptr;
    const std::string target = root_ + "/" + *normal;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
    auto w = std::make_unique<DiskWriter>(target, 0600);
    if (!w->opened()) return nullptr;
    return w;
}

void DiskFileSystem::removeStaleTemporaries() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
    std::vector<fs::path> stale;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (isTempName(it->path().filename().string()) && it->is_regular_file(typeEc)) stale.push_back(it->path());
    }
    // Deleted after the walk, so the tree does not change under the iterator.
    for (const auto& p : stale) fs::remove(p, ec);
}

// ---------------------------------------------------------------------------------------------
// MemoryFileSystem

class MemoryFileSystem::Writer final : public FileWriter {
public:
    // Shares the State, so a writer may outlive the file system object. beginWrite has already
    // counted it in pending; the first commit or abort takes it off again, and done_ keeps that
    // from happening twice.
    Writer(std::shared_ptr<State> state, std::string path) : state_(std::move(state)), path_(std::move(path)) {}
    ~Writer() override { abort(); }

    bool append(std::string_view bytes) override {
        if (done_) return false;
        buffer_.append(bytes);
        return true;
    }

    bool commit() override {
        if (done_) return false;
        done_ = true;
        std::lock_guard lock(state_->mutex);
        --state_->pending;
        if (state_->failCommits > 0) {
            // A requested failure uses up the writer like any other commit: the buffer is lost and
            // the stored file stays as it was.
            --state_->failCommits;
            return false;
        }
        // makeFolder may have made a folder of this name since beginWrite checked.
        if (state_->folders.count(path_)) return false;
        addFolders(*state_, splitLast(path_).first);
        // Puts a new string in the map and leaves the old one untouched, so readers already open
        // keep what they had.
        state_->files[path_] = std::make_shared<const std::string>(std::move(buffer_));
        ++state_->commits;
        return true;
    }

    void abort() override {
        if (done_) return;
        done_ = true;
        std::lock_guard lock(state_->mutex);
        --state_->pending;
    }

private:
    std::shared_ptr<State> state_;
    std::string path_;
    std::string buffer_;
    bool done_ = false;
};

class MemoryFileSystem::Reader final : public RandomAccessFile {
public:
    Reader(std::shared_ptr<const std::string> bytes, bool failing) : bytes_(std::move(bytes)), failing_(failing) {}
    std::uint64_t size() const override { return bytes_->size(); }
    std::optional<std::string> readAt(std::uint64_t offset, std::size_t length) override {
        if (failing_) return std::nullopt;
        if (offset >= bytes_->size()) return std::string();
        return bytes_->substr(static_cast<std::size_t>(offset), length);
    }

private:
    std::shared_ptr<const std::string> bytes_;  // the file as it was when opened
    bool failing_;
};

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}

// For a/b/c inserts a, a/b and a/b/c, so each parent of a known folder is known too. The root is
// not stored but implied, and the caller must hold the mutex.
void MemoryFileSystem::addFolders(State& s, const std::string& path) {
    std::size_t pos = 0;
    while (!path.empty()) {
        pos = path.find('/', pos);
        s.folders.insert(path.substr(0, pos));
        if (pos == std::string::npos) break;
        ++pos;
    }
}

std::unique_ptr<RandomAccessFile> MemoryFileSystem::openRead(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal) return nullptr;
    std::lock_guard lock(state_->mutex);
    auto it = state_->files.find(*normal);
    if (it == state_->files.end()) return nullptr;
    // Whether reads fail is settled here, at opening; a later failReadsOf does not affect this
    // reader.
    return std::make_unique<Reader>(it->second, !state_->failReads.empty() && state_->failReads == *normal);
}

std::optional<std::uint64_t> MemoryFileSystem::size(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    auto it = state_->files.find(*normal);
    if (it == state_->files.end()) return std::nullopt;
    return it->second->size();
}

bool MemoryFileSystem::exists(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal) return false;
    std::lock_guard lock(state_->mutex);
    return normal->empty() || state_->files.count(*normal) || state_->folders.count(*normal);
}

bool MemoryFileSystem::isFolder(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal) return false;
    std::lock_guard lock(state_->mutex);
    return normal->empty() || state_->folders.count(*normal);
}

bool MemoryFileSystem::remove(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal || normal->empty()) return false;
    std::lock_guard lock(state_->mutex);
    if (state_->folders.count(*normal)) return false;
    state_->files.erase(*normal);
    return true;
}

std::optional<std::vector<FolderEntry>> MemoryFileSystem::list(std::string_view folder) {
    auto normal = normalizePath(folder);
    if (!normal) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    if (!normal->empty() && !state_->folders.count(*normal)) return std::nullopt;
    const std::string prefix = normal->empty() ? "" : *normal + "/";
    std::vector<FolderEntry> out;
    const auto direct = [&](const std::string& p) {
        // For the folder a the prefix is a/, so a/x is direct, a/b/x lies deeper, a/.x is hidden,
        // and ab/x does not start with it. The size test keeps p[prefix.size()] on a real
        // character.
        return p.size() > prefix.size() && p.starts_with(prefix) && p.find('/', prefix.size()) == std::string::npos &&
            p[prefix.size()] != '.';
    };
    for (const auto& [p, bytes] : state_->files)
        if (direct(p)) out.push_back({p.substr(prefix.size()), false});
    for (const auto& p : state_->folders)
        if (direct(p)) out.push_back({p.substr(prefix.size()), true});
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

bool MemoryFileSystem::makeFolder(std::string_view folder) {
    auto normal = normalizePath(folder);
    if (!normal) return false;
    std::lock_guard lock(state_->mutex);
    // A file in the way of any part of the folder path.
    for (std::size_t pos = 0; pos != std::string::npos;) {
        // For a/b this looks up a and then a/b. The folders are added only after the loop, so a
        // refusal changes nothing.
        pos = normal->find('/', pos);
        if (state_->files.count(normal->substr(0, pos))) return false;
        if (pos != std::string::npos) ++pos;
    }
    addFolders(*state_, *normal);
    return true;
}

std::unique_ptr<FileWriter> MemoryFileSystem::beginWrite(std::string_view path) {
    auto normal = normalizePath(path);
    if (!normal || normal->empty()) return nullptr;
    {
        // The lock ends with this block, because makeFolder below takes the same mutex itself.
        std::lock_guard lock(state_->mutex);
        if (state_->failBegins > 0) {
            --state_->failBegins;
            return nullptr;
        }
        if (state_->folders.count(*normal)) return nullptr;
    }
    if (!makeFolder(splitLast(*normal).first)) return nullptr;
    std::lock_guard lock(state_->mutex);
    ++state_->pending;
    return std::make_unique<Writer>(state_, *normal);
}

void MemoryFileSystem::failNextCommits(int n) {
    std::lock_guard lock(state_->mutex);
    // Replaces the count, so 0 turns off failures still to come.
    state_->failCommits = n;
}

void MemoryFileSystem::failNextBeginWrites(int n) {
    std::lock_guard lock(state_->mutex);
    state_->failBegins = n;
}

void MemoryFileSystem::failReadsOf(std::string path) {
    std::lock_guard lock(state_->mutex);
    // Stored in normal form, because openRead compares it with a normalised path. An empty path
    // turns the failure off.
    state_->failReads = normalizePath(path).value_or(std::move(path));
}

int MemoryFileSystem::pendingWrites() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending;
}

int MemoryFileSystem::commitCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->commits;
}

}  // namespace platform
