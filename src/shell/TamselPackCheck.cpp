// The document's study-pack check: the check step of a check page id, the download overlay
// and its progress texts, and what the end of a check leads to.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PageRegistry.h"
#include "Tamsel.h"
#include "TamselEvent.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"

namespace {

// The run a pack check leads to, as the check's descriptor says.
std::uint32_t runPageOf(std::uint32_t checkPage) {
    // The id is looked up in the page registry; a descriptor whose runPage is 0 names no run, and
    // before_page is returned instead.
    const std::uint32_t run = PageRegistry::instance().descriptor(checkPage).runPage;
    return run ? run : Tamsel::before_page;
}

std::string megabytes(double mb) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2fMB", mb);
    return buf;
}

}  // namespace

// Joins the pack names with '|', so "a", "" and "b" give "a|b". The overlay goes up before the
// check starts: a check that ends within its own call closes it through onGetEnd, and one shown
// later would stay on screen.
void Tamsel::loadStudyFile() {
    std::string names;
    for (const auto& pack : fileVersion_ar) {
        if (pack.filename.empty()) continue;  // a guest list may leave places empty
        if (!names.empty()) names += '|';
        names += pack.filename;
    }
    showDownLoadPage();
    // An earlier check loses its listeners before it is stopped, so nothing it sends while
    // stopping can reach onGetEnd or onGetCancel and change the page.
    if (fileManage) {
        stopListeningToCheck();
        fileManage->stopLoadStudyFile();
        platform::Runtime::current().release(std::move(fileManage));
    }
    fileManage = std::make_shared<FileManage>(this);
    fileManage->addEventListener(FileManageEvent::GET_END, this, &Tamsel::onGetEnd);
    fileManage->addEventListener(FileManageEvent::GET_CANCEL, this, &Tamsel::onGetCancel);
    // The check may end within the call (nothing to fetch) and clear fileManage meanwhile.
    auto check = fileManage;
    check->loadStudyFiles("./", names);
}

void Tamsel::showDownLoadPage() {
    closeDownLoadPage();
    downLoad_mc = platform::Runtime::current().assets().makeClip("$m_loadingPage3");
    downLoad_mc->setName("downLoad_mc");
    downLoad_mc->setX(0);
    downLoad_mc->setY(0);
    main_mc->addChild(downLoad_mc);
    // With left auto-size the field's width follows its text; setDownStatus places the percentage
    // from that width.
    if (auto total = downLoad_mc->find<platform::TextField>("totalMemory_txt"))
        total->setAutoSize(platform::TextField::AutoSize::Left);
}

void Tamsel::setDownStatus(double curMemory, double totalMemory) {
    if (!downLoad_mc) return;
    std::int32_t percent = 0;
    // A total of 0 skips the division and shows 0%. Otherwise the share is rounded down, 3 of 8 MB
    // giving 37%, and clamped because casting a double outside the int32 range is undefined.
    if (totalMemory > 0) {
        const double p = std::floor(curMemory / totalMemory * 100);
        percent = static_cast<std::int32_t>(std::clamp(p, -2147483648.0, 2147483647.0));
    }
    auto total = downLoad_mc->find<platform::TextField>("totalMemory_txt");
    auto down = downLoad_mc->find<platform::TextField>("downMemory_txt");
    auto persent = downLoad_mc->find<platform::TextField>("downPersent_txt");
    if (total) total->setText(megabytes(totalMemory));
    if (down) down->setText(megabytes(curMemory));
    if (persent) {
        persent->setText("( " + std::to_string(percent) + "% )");
        // Measured after the new total text is set: with x 100 and width 80 the percentage lands
        // at 200.
        if (total) persent->setX(total->x() + total->width() + 20);
    }
}

void Tamsel::closeDownLoadPage() {
    if (!downLoad_mc) return;
    if (downLoad_mc->parent()) downLoad_mc->parent()->removeChild(downLoad_mc.get());
    downLoad_mc.reset();
}

void Tamsel::stopListeningToCheck() {
    if (!fileManage) return;
    fileManage->removeEventListener(FileManageEvent::GET_END, this, &Tamsel::onGetEnd);
    fileManage->removeEventListener(FileManageEvent::GET_CANCEL, this, &Tamsel::onGetCancel);
}

// The check and overlay are cleared before the event goes out, since its listener may change the
// page at once. next_page is derived from cur_page, which must still be the check's id here.
void Tamsel::onGetEnd(platform::Event&) {
    stopListeningToCheck();
    platform::Runtime::current().release(std::move(fileManage));
    fileManage.reset();
    closeDownLoadPage();
    next_page = runPageOf(cur_page);
    dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}

void Tamsel::onGetCancel(platform::Event&) {
    stopListeningToCheck();
    platform::Runtime::current().release(std::move(fileManage));
    fileManage.reset();
    closeDownLoadPage();
    // A cancelled check asks for the main music again and returns to before_page instead of going
    // on to the run.
    bgmPlay();
    next_page = before_page;
    dispatchEvent(TamselEvent(TamselEvent::NEXT_PAGE));
}
