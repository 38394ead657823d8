#pragma once
// The app's private storage folder. Every path is relative to its root and '/'-separated;
// "." parts and repeated or trailing '/' are ignored ("./popup/a.png" is "popup/a.png"), and
// a path that is absolute or holds "..", '\\', NUL or a control character is refused (the call
// fails as for a missing file). The root itself is "" (or "./").
//
// Writes are atomic: the bytes go to a temporary file beside the target, which is flushed to
// disk and renamed over the target only when complete. A reader sees the old file or the new
// one, never a part, and a failed or abandoned write leaves the old file as it was.
// Temporary files are named "." + target name + ".tmp-" + a unique suffix; names from outside
// never start with '.' (see isBareFileName), so they cannot collide with one.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A write under way. Nothing is visible at the target until commit() succeeds.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Adds bytes; false once the write has failed (later appends and the commit fail too).
    virtual bool append(std::string_view bytes) = 0;
    // Flushes the bytes to disk and puts the file in place. False when anything failed; the
    // target is then untouched and the temporary file is gone.
    virtual bool commit() = 0;
    // Drops the write and its temporary file. Destroying an uncommitted writer does this.
    virtual void abort() = 0;
};

// An open file for reads at any position. It keeps reading the file it opened even when that
// file is replaced meanwhile.
class RandomAccessFile {
public:
    virtual ~RandomAccessFile() = default;
    virtual std::uint64_t size() const = 0;
    // Up to `length` bytes from `offset` (fewer at the end of the file, none past it);
    // nullopt on an I/O error.
    virtual std::optional<std::string> readAt(std::uint64_t offset, std::size_t length) = 0;
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool operator==(const FolderEntry&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole file as bytes; nullopt when it is missing or cannot be read.
    std::optional<std::string> read(std::string_view path);
    // The whole file as UTF-8 text: the bytes without a leading byte-order mark. Malformed
    // bytes are kept (utf8::sanitize cleans them for display).
    std::optional<std::string> readText(std::string_view path);
    // Up to `length` bytes from `offset`; fewer at the end of the file. nullopt when the file
    // is missing or cannot be read.
    std::optional<std::string> readRange(std::string_view path, std::uint64_t offset, std::size_t length);
    // An open handle for repeated reads (ByteReader uses it); nullptr when missing.
    virtual std::unique_ptr<RandomAccessFile> openRead(std::string_view path) = 0;

    // Size in bytes of a file; nullopt when it is missing or a folder.
    virtual std::optional<std::uint64_t> size(std::string_view path) = 0;
    // True when a file or folder of that path exists.
    virtual bool exists(std::string_view path) = 0;
    virtual bool isFolder(std::string_view path) = 0;
    // Deletes a file (never a folder). True when no file of that path exists afterwards.
    virtual bool remove(std::string_view path) = 0;
    // The entries of a folder, sorted by name, without temporary or other dot files;
    // nullopt when the folder is missing.
    virtual std::optional<std::vector<FolderEntry>> list(std::string_view folder) = 0;
    // Makes a folder and its missing parents.
    virtual bool makeFolder(std::string_view folder) = 0;

    // Starts an atomic write of `path`, making missing folders; nullptr when the path is
    // refused or the temporary file cannot be made.
    virtual std::unique_ptr<FileWriter> beginWrite(std::string_view path) = 0;
    // Replaces the file by `bytes` atomically (beginWrite, append, commit).
    bool write(std::string_view path, std::string_view bytes);
};

// The path in its normal form ("a/b/c"), "" for the root; nullopt when it is refused (see the
// top of this file).
std::optional<std::string> normalizePath(std::string_view path);

// True for a single file name that is safe to put in a folder as it is: not empty, at most
// 255 bytes, well-formed UTF-8, no '/', '\\', NUL or control character, and not starting with
// '.' (which also rules out "." and ".." and hidden or temporary files).
bool isBareFileName(std::string_view name);

// folder + '/' + name in normal form, for a name that may come from outside; nullopt when the
// name is not a bare file name or the folder is refused. joinChecked("./popup/", "a.png") is
// "popup/a.png"; joinChecked("./", "../x") is nullopt.
std::optional<std::string> joinChecked(std::string_view folder, std::string_view name);

// The user's home folder ($HOME, else the password database; "/tmp" when neither has one).
std::string homeFolder();

// $XDG_DATA_HOME/tamsel, or ~/.local/share/tamsel when that is not set to an absolute path.
std::string defaultStorageDir();

// Replaces the file at an absolute path atomically, the new file made with permission bits
// `mode` from the start (for files kept outside the storage folder, such as the credential
// file). The parent folder must exist.
bool writeFileAtomic(const std::string& absolutePath, std::string_view bytes, unsigned mode);

// Real files under a root folder (made on construction, mode 0700).
class DiskFileSystem : public FileSystem {
public:
    explicit DiskFileSystem(std::string root);
    const std::string& root() const { return root_; }
    // False when the root could not be made.
    bool usable() const { return usable_; }

    std::unique_ptr<RandomAccessFile> openRead(std::string_view path) override;
    std::optional<std::uint64_t> size(std::string_view path) override;
    bool exists(std::string_view path) override;
    bool isFolder(std::string_view path) override;
    bool remove(std::string_view path) override;
    std::optional<std::vector<FolderEntry>> list(std::string_view folder) override;
    bool makeFolder(std::string_view folder) override;
    std::unique_ptr<FileWriter> beginWrite(std::string_view path) override;

    // Deletes temporary files left by a write that never finished (a crash); run on
    // construction.
    void removeStaleTemporaries();

private:
    std::optional<std::string> fullPath(std::string_view path) const;
    bool makeFolders(const std::string& relative);

    std::string root_;
    bool usable_ = false;
};

// Files in memory, for tests: the same rules and atomicity as on disk, and failures on
// demand.
class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem();

    std::unique_ptr<RandomAccessFile> openRead(std::string_view path) override;
    std::optional<std::uint64_t> size(std::string_view path) override;
    bool exists(std::string_view path) override;
    bool isFolder(std::string_view path) override;
    bool remove(std::string_view path) override;
    std::optional<std::vector<FolderEntry>> list(std::string_view folder) override;
    bool makeFolder(std::string_view folder) override;
    std::unique_ptr<FileWriter> beginWrite(std::string_view path) override;

    // The next `n` commits fail (the target stays as it was).
    void failNextCommits(int n = 1);
    // The next `n` beginWrite calls fail.
    void failNextBeginWrites(int n = 1);
    // Reads of this path fail with an I/O error until cleared (empty path clears).
    void failReadsOf(std::string path);
    // Writes begun and not yet committed or aborted.
    int pendingWrites() const;
    // Successful commits so far.
    int commitCount() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::shared_ptr<const std::string>> files;
        std::set<std::string> folders;  // every folder except the root
        int failCommits = 0;
        int failBegins = 0;
        std::string failReads;
        int pending = 0;
        int commits = 0;
    };
    class Writer;
    class Reader;
    static void addFolders(State& s, const std::string& path);
    std::shared_ptr<State> state_;
};

}  // namespace platform
