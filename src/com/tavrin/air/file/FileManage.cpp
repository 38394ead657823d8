#include "com/tavrin/air/file/FileManage.h"

#include <algorithm>
#include <cstdio>

#include "com/tavrin/DateUtil.h"
#include "com/tavrin/Toast.h"
#include "com/tavrin/air/file/PackFile.h"
#include "com/tavrin/air/file/SaveFile.h"
#include "platform/AppConfig.h"
#include "platform/ByteReader.h"
#include "platform/Credentials.h"
#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/Runtime.h"
#include "platform/Xml.h"
#include "shell/AlertPopup.h"
#include "shell/AlertPopupEvent.h"
#include "shell/PageKit.h"
#include "shell/Tamsel.h"

namespace {

constexpr std::size_t kSetFields = 7;
constexpr std::size_t kPassField = 5;
constexpr const char* kTransportError = PageKit::TRANSPORT_TEXT;
constexpr const char* kStorageFull = "저장 공간이 부족합니다. 공간을 비운 뒤 다시 시도해 주세요.";
constexpr const char* kSettingsNotSaved = "설정을 저장할 수 없습니다. 저장 공간을 확인해 주세요.";

bool g_settingsFailureShown = false;

// The settings line (or the kept login) could not be written: a full or read-only storage.
// The child is told once, by a toast that blocks nothing; the app goes on with what it holds.
void settingsNotSaved() {
    platform::trace("FileManage: 설정을 저장하지 못했습니다.");
    if (g_settingsFailureShown || !Tamsel::instance()) return;
    g_settingsFailureShown = true;
    com::tavrin::Toast::makeText(*Tamsel::instance(), kSettingsNotSaved);
}

platform::FileSystem& files() { return platform::Runtime::current().files(); }
platform::CredentialStore& credentials() { return platform::Runtime::current().credentials(); }

// Objects whose handler may be running go once the event has unwound.
using platform::releaseLater;

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(sep, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

std::string join(const std::vector<std::string>& parts, char sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

// The settings line as read: fields up to the sixth "|"; a last field cut short by the end of
// the file counts only when it is not empty.
std::vector<std::string> parseSetLine(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == '|') {
            fields.push_back(std::move(field));
            field.clear();
            if (fields.size() == 6) return fields;
        } else {
            field += c;
        }
    }
    if (!field.empty()) fields.push_back(std::move(field));
    return fields;
}

int kindIndex(const std::string& kind) {
    static const char* const kinds[] = {"isFirst", "createDay", "uid", "isBgm", "isEffectSnd", "pass"};
    for (int i = 0; i < 6; ++i)
        if (kind == kinds[i]) return i;
    return -1;
}

bool breaksLine(const std::string& value) { return value.find_first_of("|\r\n") != std::string::npos; }

// A name as one part of a URL path: every byte but the unreserved ones percent-encoded.
std::string encodeName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Reads set.dat for both the reader and the writer. A missing file is made with the defaults
// (`created` tells). A digest still kept in the file is moved to the protected store, and the
// line written again without it; field 5 of the result is always the held digest.
std::vector<std::string> readSetFields(const std::string& path, const std::string& name, bool& created) {
    created = false;
    const auto target = platform::joinChecked(path, name);
    if (!target) return {};
    const auto text = files().readText(*target);
    if (!text) {
        created = true;
        const std::string today = com::tavrin::DateUtil().getToday(Tamsel::gapTime);
        std::vector<std::string> fresh{"1", today, "", "1", "1", "", ""};
        // A digest held from an earlier install belongs to no stored login now.
        credentials().clear();
        if (!SaveFile::saveStringFile(path, name, join(fresh, '|'))) settingsNotSaved();
        return fresh;
    }
    std::vector<std::string> fields = parseSetLine(*text);
    if (fields.size() > kPassField && !fields[kPassField].empty()) {
        const std::string digest = fields[kPassField];
        if (!credentials().set(digest))
            platform::trace("FileManage: 보호 저장소에 저장하지 못해 설정 파일의 로그인 정보만 지웁니다.");
        std::vector<std::string> line = fields;
        line.resize(kSetFields);
        line[kPassField].clear();
        line[6].clear();
        SaveFile::saveStringFile(path, name, join(line, '|'));
        platform::trace("FileManage: 설정 파일의 비밀번호 요약을 보호 저장소로 옮겼습니다.");
        fields[kPassField] = digest;
        return fields;
    }
    const std::string held = credentials().get().value_or("");
    if (!held.empty()) {
        if (fields.size() <= kPassField) fields.resize(kPassField + 1);
        fields[kPassField] = held;
    } else if (fields.size() > kPassField) {
        fields[kPassField].clear();
    }
    return fields;
}

}  // namespace

FileManage::FileManage(Tamsel* tamsel) : tamsel_(tamsel) {}

void FileManage::resetClassState() { g_settingsFailureShown = false; }

FileManage::~FileManage() { end(); }

// ---- The settings line ----

std::vector<std::string> FileManage::loadSetFile(const std::string& path, const std::string& name) {
    bool created = false;
    auto fields = readSetFields(path, name, created);
    if (created) fields[0] = "0";  // the first-run mark, for this one call
    return fields;
}

void FileManage::saveSetFile(const std::string& path, const std::string& name, const std::string& kinds,
                             const std::string& values) {
    const auto kindList = split(kinds, '|');
    const auto valueList = split(values, '|');
    // A value holding "|" splits into more values than kinds: writing them would shift every
    // later field of the line. Line breaks would end it.
    if (kindList.size() != valueList.size()) {
        platform::trace("FileManage: 설정 값에 '|'가 있어 저장하지 않습니다 (" + kinds + ").");
        return;
    }
    for (const auto& v : valueList) {
        if (breaksLine(v)) {
            platform::trace("FileManage: 설정 값에 줄바꿈이 있어 저장하지 않습니다 (" + kinds + ").");
            return;
        }
    }
    bool created = false;
    auto fields = readSetFields(path, name, created);  // a new file keeps field 0 "1"
    if (fields.empty() && !platform::joinChecked(path, name)) return;
    fields.resize(kSetFields);
    for (std::size_t i = 0; i < kindList.size(); ++i) {
        const int index = kindIndex(kindList[i]);
        if (index < 0) continue;
        if (index == static_cast<int>(kPassField)) {
            const bool stored = valueList[i].empty() ? credentials().clear() : credentials().set(valueList[i]);
            if (!stored) {
                platform::trace("FileManage: 보호 저장소를 쓰지 못했습니다.");
                settingsNotSaved();
            }
            continue;
        }
        fields[static_cast<std::size_t>(index)] = valueList[i];
    }
    fields[kPassField].clear();
    fields[6].clear();
    if (!SaveFile::saveStringFile(path, name, join(fields, '|'))) settingsNotSaved();
}

// ---- Popup flags ----

std::vector<std::string> FileManage::openPopupStatus() {
    const auto text = files().readText("popup/popup.txt");
    if (!text) return {};
    std::string body = *text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    if (body.empty()) return {};
    return split(body, '|');
}

std::string FileManage::getPopupStatus(const std::string& popupID) {
    for (const auto& entry : openPopupStatus()) {
        if (entry.find(popupID) == std::string::npos) continue;
        const auto parts = split(entry, ':');
        if (parts[0] == popupID) return parts.size() > 1 ? parts[1] : "1";
    }
    return "1";
}

// ---- Files ----

std::string FileManage::filePath(const std::string& path, const std::string& name) {
    return platform::joinChecked(path, name).value_or("");
}

bool FileManage::isExistFile(const std::string& path, const std::string& name) {
    const auto target = platform::joinChecked(path, name);
    return target && files().exists(*target);
}

std::string FileManage::downloadAddress(const std::string& url, const std::string& name) {
    std::string base = url;
    if (platform::urlScheme(url).empty()) {
        base = platform::appConfig().downloads();
        if (!url.empty() && url.front() != '/') base += '/';
        base += url;
    }
    if (base.empty() || base.back() != '/') base += '/';
    return base + encodeName(name);
}

void FileManage::loadFile(const std::string& path, const std::string& name, const std::string& url) {
    if (!platform::isBareFileName(name) || !platform::joinChecked(path, name)) {
        platform::trace("FileManage: 받을 수 없는 파일 이름입니다: " + name);
        return;
    }
    if (isExistFile(path, name)) {
        send(FileManageEvent::GET_END);
        return;
    }
    stopLoadFile();
    loadSaveFile_ = std::make_shared<SaveFile>();
    loadSaveFile_->init({SaveFileEntry{downloadAddress(url, name), path, name}});
    loadSaveFile_->setIsApp(true);
    loadSaveFile_->addEventListener(SaveFileEvent::SAVE_END, this, &FileManage::onLoadFileEnd);
    loadSaveFile_->addEventListener(platform::events::IO_ERROR, this, &FileManage::onLoadFileError);
    loadSaveFile_->start();
}

void FileManage::stopLoadFile() {
    if (!loadSaveFile_) return;
    loadSaveFile_->removeEventListener(SaveFileEvent::SAVE_END, this, &FileManage::onLoadFileEnd);
    loadSaveFile_->removeEventListener(platform::events::IO_ERROR, this, &FileManage::onLoadFileError);
    loadSaveFile_->stop();
    releaseLater(loadSaveFile_);
}

void FileManage::onLoadFileEnd(platform::Event&) {
    stopLoadFile();
    send(FileManageEvent::GET_END);
}

void FileManage::onLoadFileError(platform::Event&) {
    // The asker (a popup) stays as it is, without its picture.
    stopLoadFile();
}

platform::ByteReader* FileManage::getFileContent(const std::string& path, const std::string& name) {
    getFileContentEnd();
    const auto target = platform::joinChecked(path, name);
    if (!target) return nullptr;
    content_ = std::make_unique<platform::ByteReader>(files(), *target);
    if (!content_->isOpen()) content_.reset();
    return content_.get();
}

void FileManage::getFileContentEnd() { content_.reset(); }

// ---- Study packs ----

bool FileManage::isPackName(const std::string& name) { return PackFile::isPackName(name); }

std::int32_t FileManage::getVersion(const std::string& path, const std::string& name) {
    const auto target = platform::joinChecked(path, name);
    if (!target || !files().exists(*target)) return -1;
    platform::ByteReader reader(files(), *target);
    std::string why;
    const auto header = PackFile::readHeader(reader, &why);
    if (!header) {
        // Fetched again by the check, as a missing pack is.
        platform::trace("FileManage: " + name + " 이(가) 손상되어 없는 것으로 봅니다 (" + why + ").");
        return -1;
    }
    return header->version;
}

void FileManage::loadStudyFiles(const std::string& path, const std::string& names) {
    closeQuestion();
    stopStudySaveFile();
    closeErrorBox();
    studyPath_ = path;
    downMb_ = 0;
    curDownMb_ = 0;
    queue_.clear();
    for (const auto& name : split(names, '|')) {
        if (name.empty()) continue;
        // The server's name becomes a local path and a URL: only the pack form is taken.
        if (!isPackName(name)) {
            platform::trace("FileManage: 학습 파일 이름이 올바르지 않아 건너뜁니다: " + name);
            continue;
        }
        const auto& list = Tamsel::fileVersion_ar;
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const PackVersion& p) { return p.filename == name; });
        if (it == list.end()) continue;
        const auto position = static_cast<std::size_t>(it - list.begin());
        const double server = platform::parseNumber(it->version);
        const std::int32_t local = getVersion(path, name);
        if (static_cast<double>(local) == server) continue;
        // Every listing counts toward the size the user is told (the first listing's size each
        // time); the file itself is fetched once.
        if (position < Tamsel::fileByte_ar.size()) downMb_ += static_cast<std::uint32_t>(Tamsel::fileByte_ar[position]);
        if (std::find(queue_.begin(), queue_.end(), name) == queue_.end()) queue_.push_back(name);
    }
    if (queue_.empty()) {
        send(FileManageEvent::GET_END);
        return;
    }
    if (!tamsel_) {
        platform::trace("FileManage: 문서 없이 학습 파일을 받을 수 없습니다.");
        send(FileManageEvent::GET_CANCEL);
        return;
    }
    const std::string text = "학습파일을  다운로드 합니다.\n다운로드 용량: 약" + std::to_string(downMb_) + "MB";
    question_ = AlertPopup::makeText(*tamsel_, text, 3);
    question_->addEventListener(AlertPopupEvent::BTN_YES, this, &FileManage::onQuestionYes);
    question_->addEventListener(AlertPopupEvent::BTN_NO, this, &FileManage::onQuestionNo);
}

void FileManage::closeQuestion() {
    if (!question_) return;
    question_->removeEventListener(AlertPopupEvent::BTN_YES, this, &FileManage::onQuestionYes);
    question_->removeEventListener(AlertPopupEvent::BTN_NO, this, &FileManage::onQuestionNo);
    question_->end();
    releaseLater(question_);
}

void FileManage::closeErrorBox() {
    if (!errorBox_) return;
    errorBox_->removeEventListener(AlertPopupEvent::BTN_OK, this, &FileManage::onErrorOk);
    errorBox_->end();
    releaseLater(errorBox_);
}

void FileManage::stopStudySaveFile() {
    if (!studySaveFile_) return;
    studySaveFile_->removeEventListener(platform::events::PROGRESS, this, &FileManage::onStudyProgress);
    studySaveFile_->removeEventListener(platform::events::COMPLETE, this, &FileManage::onStudyFileDone);
    studySaveFile_->removeEventListener(SaveFileEvent::SAVE_END, this, &FileManage::onStudySaveEnd);
    studySaveFile_->removeEventListener(platform::events::IO_ERROR, this, &FileManage::onStudyError);
    studySaveFile_->stop();
    releaseLater(studySaveFile_);
}

void FileManage::onQuestionNo(platform::Event&) {
    closeQuestion();
    send(FileManageEvent::GET_CANCEL);
}

void FileManage::onQuestionYes(platform::Event&) {
    closeQuestion();
    std::vector<SaveFileEntry> list;
    for (const auto& name : queue_) list.push_back({downloadAddress(Tamsel::STUDY_FILE_URL, name), studyPath_, name});
    studySaveFile_ = std::make_shared<SaveFile>();
    studySaveFile_->init(std::move(list));
    studySaveFile_->setIsApp(true);
    // A pack is kept only when its header and bodies add up: a wrong or cut file never takes
    // the place of a good one.
    studySaveFile_->setCheck([](const SaveFileEntry&, const std::string& bytes, std::string& why) {
        return PackFile::parse(bytes, &why).has_value();
    });
    studySaveFile_->addEventListener(platform::events::PROGRESS, this, &FileManage::onStudyProgress);
    studySaveFile_->addEventListener(platform::events::COMPLETE, this, &FileManage::onStudyFileDone);
    studySaveFile_->addEventListener(SaveFileEvent::SAVE_END, this, &FileManage::onStudySaveEnd);
    studySaveFile_->addEventListener(platform::events::IO_ERROR, this, &FileManage::onStudyError);
    studySaveFile_->start();
}

void FileManage::onStudyProgress(platform::Event& e) {
    auto* p = dynamic_cast<platform::ProgressEvent*>(&e);
    if (!p || !tamsel_) return;
    const double done = curDownMb_ + static_cast<double>(p->bytesLoaded()) / 1048576.0;
    tamsel_->setDownStatus(done, static_cast<double>(downMb_));
}

void FileManage::onStudyFileDone(platform::Event&) {
    if (!studySaveFile_) return;
    // The pack just written is the one before the index; its real size counts, not the table's.
    const std::int32_t written = studySaveFile_->getSaveIndex() - 1;
    if (written < 0 || static_cast<std::size_t>(written) >= queue_.size()) return;
    const auto target = platform::joinChecked(studyPath_, queue_[static_cast<std::size_t>(written)]);
    const auto bytes = target ? files().size(*target) : std::nullopt;
    curDownMb_ += static_cast<double>(bytes.value_or(0)) / 1048576.0;
}

void FileManage::onStudySaveEnd(platform::Event&) {
    stopStudySaveFile();
    send(FileManageEvent::GET_END);
}

void FileManage::onStudyError(platform::Event&) {
    // Packs written so far stay; the one that failed keeps its old file. The user is told, and
    // the check then ends as a refusal does (the next check asks for the rest). A pack that
    // arrived whole but could not be written is a storage fault, not the network's.
    const bool storage = studySaveFile_ && studySaveFile_->storageFailed();
    stopStudySaveFile();
    if (!tamsel_) {
        send(FileManageEvent::GET_CANCEL);
        return;
    }
    errorBox_ = AlertPopup::makeText(*tamsel_, storage ? kStorageFull : kTransportError, 2);
    errorBox_->addEventListener(AlertPopupEvent::BTN_OK, this, &FileManage::onErrorOk);
}

void FileManage::onErrorOk(platform::Event&) {
    closeErrorBox();
    send(FileManageEvent::GET_CANCEL);
}

void FileManage::stopLoadStudyFile() {
    closeQuestion();
    stopStudySaveFile();
    closeErrorBox();
    if (tamsel_ && tamsel_->downLoad_mc) tamsel_->closeDownLoadPage();
}

void FileManage::end() {
    closeQuestion();
    stopStudySaveFile();
    closeErrorBox();
    stopLoadFile();
    getFileContentEnd();
}

void FileManage::send(const char* type) {
    // The owner usually drops this object from its handler: keep it until the send is over.
    auto keep = weak_from_this().lock();
    dispatchEvent(FileManageEvent(type));
}
