#pragma once
// Downloads a list of files one after another into the app's storage, and writes text files.
//
// Passes on the download notifications of the file under way: "open" when its connection is
// made, "progress" (ProgressEvent:
// bytes received and bytes in all of the current file), "complete" once a file has been
// written, "ioError" (ErrorEvent) when a file could not be fetched or written; after
// "ioError" nothing further is fetched and "saveEnd" does not come. "saveEnd" follows the last
// file. Nothing is sent inside start(), and nothing after stop().
//
// A file is written only when all of it has arrived, as many bytes as the server announced,
// and (when a check is set) the check accepts it; it then replaces the old file in one step.
// A cut, refused or failed download leaves the old file as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tavrin/air/file/SaveFileEvent.h"
#include "platform/EventDispatcher.h"

namespace platform {
class UrlLoader;
}

struct SaveFileEntry {
    std::string url;  // full address of the file
    std::string path;  // folder of the storage to write into ("./", "./popup/")
    std::string name;  // file name to write (a bare file name)
};

class SaveFile : public platform::EventDispatcher {
public:
    // Says whether a downloaded file may be written; `why` gets the reason when not.
    using Check = std::function<bool(const SaveFileEntry& entry, const std::string& bytes, std::string& why)>;

    SaveFile();
    ~SaveFile() override;

    // Takes the download list. False (and the debug line "저장 Path 설정 오류!!") for a list
    // whose first entry has no folder while no save folder is given; the list is then not taken.
    bool init(std::vector<SaveFileEntry> list, bool saveAllFlag = true, std::string savePath = "");
    // True: the folders are folders of the app's storage (every caller of this app). False
    // (the default): they are full device paths, absolute, written as they stand.
    void setIsApp(bool isApp) { isApp_ = isApp; }
    void setCheck(Check check) { check_ = std::move(check); }

    // Fetches the list from its first entry.
    void start();
    // Fetches one address as the entry at the current index.
    void save(const std::string& url);
    // Cancels the transfer under way; nothing is sent afterwards.
    void stop();

    std::int32_t getSaveIndex() const { return saveIndex_; }
    void setSaveIndex(std::int32_t index) { saveIndex_ = index; }
    std::int32_t saveLeng() const { return static_cast<std::int32_t>(list_.size()); }
    bool running() const { return loader_ != nullptr; }
    // The last failure was the device's: a file that arrived whole could not be written (a
    // full or read-only storage), not a transfer that failed.
    bool storageFailed() const { return storageFailed_; }

    // Writes the text as UTF-8 into path + name of the storage, replacing the file in one
    // step (missing folders are made). False when the name is refused or the write fails.
    static bool saveStringFile(const std::string& path, const std::string& name, const std::string& text);

private:
    void onOpen(platform::Event& e);
    void onProgress(platform::Event& e);
    void onComplete(platform::Event& e);
    void onIoError(platform::Event& e);
    void fail(const std::string& why);
    void dropLoader();
    bool write(const SaveFileEntry& entry, const std::string& bytes, std::string& why);
    static bool writeDevicePath(const std::string& folder, const std::string& name, const std::string& bytes,
                                std::string& why);

    std::vector<SaveFileEntry> list_;
    std::int32_t saveIndex_ = 0;
    std::string savePath_;
    bool saveAll_ = true;
    bool isApp_ = false;
    Check check_;
    std::shared_ptr<platform::UrlLoader> loader_;
    std::uint64_t announced_ = 0;  // bytes in all of the current file, 0 when not told
    std::uint64_t generation_ = 0;
    bool storageFailed_ = false;
};
