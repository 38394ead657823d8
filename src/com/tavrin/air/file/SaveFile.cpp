/*
 * Works through a download list one transfer at a time. start() calls save() for the first entry;
 * onComplete() writes the received bytes, advances saveIndex_ and calls save() again or sends the
 * end event, while errors go through fail(), which ends the run. Listeners may call back into this
 * object during a dispatch, so generation_ changes with each save() and stop() and shows whether
 * the run was altered meanwhile. init() and the setters belong before start().
 */
#include "com/tavrin/air/file/SaveFile.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/Http.h"
#include "platform/Runtime.h"

SaveFile::SaveFile() = default;

// The loader's listeners point at this object, so they must be removed before it goes.
SaveFile::~SaveFile() { dropLoader(); }

bool SaveFile::init(std::vector<SaveFileEntry> list, bool saveAllFlag, std::string savePath) {
    if (!list.empty() && list.front().path.empty() && savePath.empty()) {
        // A programming error of the caller (the folders are constants), reported as a value.
        platform::trace("저장 Path 설정 오류!!");
        return false;
    }
    list_ = std::move(list);
    saveAll_ = saveAllFlag;
    savePath_ = std::move(savePath);
    return true;
}

void SaveFile::start() {
    saveIndex_ = 0;
    // An empty list sends no event at all, neither "saveEnd" nor "ioError", so a caller must not
    // wait for one.
    if (list_.empty()) {
        platform::trace("SaveFile: 받을 파일이 없습니다.");
        return;
    }
    save(list_.front().url);
}

void SaveFile::save(const std::string& url) {
    dropLoader();
    ++generation_;
    // The size announced for the previous file must not carry over, or write() would measure the
    // new file against it.
    announced_ = 0;
    storageFailed_ = false;
    loader_ = platform::UrlLoader::create();
    loader_->addEventListener(platform::events::OPEN, this, &SaveFile::onOpen);
    loader_->addEventListener(platform::events::PROGRESS, this, &SaveFile::onProgress);
    loader_->addEventListener(platform::events::COMPLETE, this, &SaveFile::onComplete);
    loader_->addEventListener(platform::events::IO_ERROR, this, &SaveFile::onIoError);
    platform::HttpRequest req;
    req.method = platform::HttpRequest::Method::Get;
    req.url = url;
    loader_->load(req);
}

void SaveFile::stop() {
    // Needed even when no loader exists: while "complete" is being sent the loader is already
    // dropped, and only the changed number tells onComplete() not to go on.
    ++generation_;
    dropLoader();
}

void SaveFile::dropLoader() {
    if (!loader_) return;
    // Mirrors the registrations in save(); a listener added there needs its removal here. They
    // come off before close(), so nothing that closing may send reaches this object.
    loader_->removeEventListener(platform::events::OPEN, this, &SaveFile::onOpen);
    loader_->removeEventListener(platform::events::PROGRESS, this, &SaveFile::onProgress);
    loader_->removeEventListener(platform::events::COMPLETE, this, &SaveFile::onComplete);
    loader_->removeEventListener(platform::events::IO_ERROR, this, &SaveFile::onIoError);
    loader_->close();
    // It may be the loader whose handler is running: it goes once that has unwound.
    if (platform::Runtime::exists()) platform::Runtime::current().release(std::move(loader_));
    // Leaves loader_ null in the case without a Runtime too, where it was not moved away;
    // running() depends on it.
    loader_.reset();
}

void SaveFile::onOpen(platform::Event&) {
    auto keep = weak_from_this().lock();
    dispatchEvent(platform::Event(platform::events::OPEN));
}

void SaveFile::onProgress(platform::Event& e) {
    auto* p = dynamic_cast<platform::ProgressEvent*>(&e);
    if (!p) return;
    // A total of 0 means the size is not known, and an earlier known total is kept.
    if (p->bytesTotal() > 0) announced_ = p->bytesTotal();
    auto keep = weak_from_this().lock();
    dispatchEvent(platform::ProgressEvent(platform::events::PROGRESS, p->bytesLoaded(), p->bytesTotal()));
}

void SaveFile::onIoError(platform::Event& e) {
    auto* error = dynamic_cast<platform::ErrorEvent*>(&e);
    fail(error ? error->text() : std::string("I/O error"));
}

void SaveFile::fail(const std::string& why) {
    // setSaveIndex() accepts any number, so the index is checked before it is used for the name.
    const std::string name =
        saveIndex_ >= 0 && saveIndex_ < saveLeng() ? list_[static_cast<std::size_t>(saveIndex_)].name : std::string();
    platform::trace("SaveFile: " + name + " 받기 실패 (" + why + ")");
    // Dropped before the event goes out, so a listener can start a new transfer from its handler
    // without this method closing it afterwards.
    dropLoader();
    auto keep = weak_from_this().lock();
    dispatchEvent(platform::ErrorEvent(platform::events::IO_ERROR, why));
}

bool SaveFile::write(const SaveFileEntry& entry, const std::string& bytes, std::string& why) {
    // With 1000 bytes announced and 640 received the file is refused; with nothing announced the
    // comparison is left out.
    if (announced_ > 0 && bytes.size() != announced_) {
        why = "받은 크기 " + std::to_string(bytes.size()) + " / 알린 크기 " + std::to_string(announced_);
        return false;
    }
    if (check_ && !check_(entry, bytes, why)) return false;
    // A save folder given to init() overrides the folder of every entry.
    const std::string& folder = savePath_.empty() ? entry.path : savePath_;
    if (!isApp_) return writeDevicePath(folder, entry.name, bytes, why);
    const auto path = platform::joinChecked(folder, entry.name);
    if (!path) {
        why = "쓸 수 없는 파일 이름";
        return false;
    }
    auto& files = platform::Runtime::current().files();
    auto writer = files.beginWrite(*path);
    // The steps run left to right and stop at the first failure, so commit() is reached only after
    // the whole body was appended.
    if (!writer || !writer->append(bytes) || !writer->commit()) {
        why = "저장 실패";
        storageFailed_ = true;
        return false;
    }
    return true;
}

bool SaveFile::writeDevicePath(const std::string& folder, const std::string& name, const std::string& bytes,
                               std::string& why) {
    // A full device path: the caller's folder, absolute, and a bare file name in it.
    if (folder.empty() || folder.front() != '/' || !platform::isBareFileName(name)) {
        why = "쓸 수 없는 경로";
        return false;
    }
    std::string path = folder;
    // Adds the separator only where it is missing: "/data/x" and "/data/x/" both give
    // "/data/x/a.dat".
    if (path.back() != '/') path += '/';
    path += name;
    if (!platform::writeFileAtomic(path, bytes, 0644)) {
        why = "저장 실패";
        return false;
    }
    return true;
}

void SaveFile::onComplete(platform::Event&) {
    if (!loader_ || saveIndex_ < 0 || saveIndex_ >= saveLeng()) return;
    // Copied out first, because the next line gives the loader up.
    const std::string bytes = loader_->data();
    dropLoader();
    std::string why;
    if (!write(list_[static_cast<std::size_t>(saveIndex_)], bytes, why)) {
        fail(why);
        return;
    }
    // Advanced before "complete" is sent, so a listener reading getSaveIndex() sees 1 after the
    // first file, and saveLeng() after the last.
    ++saveIndex_;
    auto keep = weak_from_this().lock();
    // A listener that calls stop() or save() changes generation_; comparing it with this copy
    // keeps the old run from starting another file on top.
    const std::uint64_t generation = generation_;
    dispatchEvent(platform::Event(platform::events::COMPLETE));
    if (generation != generation_) return;  // stopped or restarted by a listener
    if (saveAll_ && saveIndex_ < saveLeng()) {
        save(list_[static_cast<std::size_t>(saveIndex_)].url);
        return;
    }
    // Also reached after a single file when saveAll_ is false, even if entries remain.
    dispatchEvent(SaveFileEvent(SaveFileEvent::SAVE_END));
}

bool SaveFile::saveStringFile(const std::string& path, const std::string& name, const std::string& text) {
    const auto target = platform::joinChecked(path, name);
    if (!target) {
        platform::trace("SaveFile: 쓸 수 없는 파일 이름입니다.");
        return false;
    }
    if (!platform::Runtime::current().files().write(*target, text)) {
        platform::trace("SaveFile: " + *target + " 저장 실패");
        return false;
    }
    return true;
}
