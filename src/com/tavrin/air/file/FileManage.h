#pragma once
// The app's local file service: the settings line set.dat, the popup flags popup.txt, fetching
// a missing file (notice images), and the study-pack check with its download.
//
// Made where a page needs a file and dropped after the call or after its end notification;
// always held by a shared_ptr (it listens to its downloads and its question box). Every read
// goes to the file again: nothing is cached between calls.
//
// Paths are folders of the app's storage directory ("./", "./popup/"); a name is joined to its
// folder only when it is a bare file name, so a name from the server never leaves the folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/tavrin/air/file/FileManageEvent.h"
#include "platform/EventDispatcher.h"

namespace platform {
class ByteReader;
}
class SaveFile;
class Tamsel;
class AlertPopup;

class FileManage : public platform::EventDispatcher {
public:
    // The document is needed only by the study-pack check (its overlay and its question box).
    explicit FileManage(Tamsel* tamsel = nullptr);
    ~FileManage() override;
    // Forgets that the settings failure was told (a new document, a test).
    static void resetClassState();

    // ---- The settings line ----
    // The fields of set.dat: fields 0 to 5 (field 5, the password digest, from the protected
    // store). A missing file is made with the defaults, and that one call returns seven fields
    // with field 0 "0" (the first-run mark). A file that still holds a digest in field 5 has it
    // moved into the protected store.
    std::vector<std::string> loadSetFile(const std::string& path, const std::string& name);
    // Replaces the named fields: kinds and values joined by "|" in the same order ("uid|pass"
    // with "|", or "isBgm" with "0"). Kinds: isFirst, createDay, uid, isBgm, isEffectSnd, pass.
    // The pass value goes to the protected store (an empty one clears it); field 5 of the file
    // stays empty. A value that would break the line (a "|" or a line break) is not written.
    void saveSetFile(const std::string& path, const std::string& name, const std::string& kinds,
                     const std::string& values);

    // ---- Popup flags (./popup/popup.txt) ----
    // "0" or "1" as the file says for that popup id; "1" when it has no entry.
    std::string getPopupStatus(const std::string& popupID);
    // The entries of popup.txt ("10:0", ...); empty when the file is missing.
    std::vector<std::string> openPopupStatus();

    // ---- Files ----
    // Makes sure path + name is present, fetching url + name when it is missing, then sends
    // "getEnd" (at once, within the call, when the file is already there). `url` is a full
    // address or a path of the download folder ("/app/t9d/down/"). A name that is not a bare
    // file name is neither fetched nor reported. A failed fetch sends nothing. One fetch at a
    // time: a new call replaces a fetch still under way ("getEnd" names no file).
    void loadFile(const std::string& path, const std::string& name, const std::string& url);
    bool isExistFile(const std::string& path, const std::string& name);
    // The storage path of path + name, "" when the name is not a bare file name.
    static std::string filePath(const std::string& path, const std::string& name);
    // An open reader of the file (null when missing); getFileContentEnd closes it.
    platform::ByteReader* getFileContent(const std::string& path, const std::string& name);
    void getFileContentEnd();

    // ---- Study packs ----
    // Compares the packs named (joined by "|") with Tamsel::fileVersion_ar and downloads those
    // that are missing or of another version, after asking the user. Ends with "getEnd" (the
    // packs are ready; within the call when nothing is needed) or "getCancel" (refused, or the
    // download failed).
    void loadStudyFiles(const std::string& path, const std::string& names);
    // The version in a local pack's header; -1 when the file is missing or damaged.
    std::int32_t getVersion(const std::string& path, const std::string& name);
    // Abandons a running check: question closed, download stopped; nothing is sent.
    void stopLoadStudyFile();
    // Ends whatever runs, without notifications, and stops listening.
    void end();

    // State of the check, for the document and the debug output.
    std::uint32_t downMb() const { return downMb_; }
    double curDownMb() const { return curDownMb_; }
    const std::vector<std::string>& queued() const { return queue_; }
    bool checkRunning() const { return question_ != nullptr || studySaveFile_ != nullptr || errorBox_ != nullptr; }

    // A pack file name the app accepts from the server: one lower-case letter + ".dat".
    static bool isPackName(const std::string& name);
    // The full address of a download-folder path ("/app/t9d/down/" + name) or of a full URL.
    static std::string downloadAddress(const std::string& url, const std::string& name);

private:
    void onLoadFileEnd(platform::Event& e);
    void onLoadFileError(platform::Event& e);
    void onQuestionYes(platform::Event& e);
    void onQuestionNo(platform::Event& e);
    void onStudyProgress(platform::Event& e);
    void onStudyFileDone(platform::Event& e);
    void onStudySaveEnd(platform::Event& e);
    void onStudyError(platform::Event& e);
    void onErrorOk(platform::Event& e);
    void closeQuestion();
    void closeErrorBox();
    void stopStudySaveFile();
    void stopLoadFile();
    void send(const char* type);

    Tamsel* tamsel_ = nullptr;
    std::unique_ptr<platform::ByteReader> content_;
    std::shared_ptr<SaveFile> loadSaveFile_;

    // The study-pack check.
    std::string studyPath_;
    std::vector<std::string> queue_;
    std::uint32_t downMb_ = 0;
    double curDownMb_ = 0;
    std::shared_ptr<AlertPopup> question_;
    std::shared_ptr<AlertPopup> errorBox_;
    std::shared_ptr<SaveFile> studySaveFile_;
};
