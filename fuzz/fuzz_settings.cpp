// The files the app keeps: the settings line (read, then one field written back) and the
// popup flags, whatever a damaged storage holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzHarness.h"
#include "com/tavrin/air/file/FileManage.h"
#include "platform/FileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& h = fuzz::harness();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    h.files().write("set.dat", bytes);
    h.files().write("popup/popup.txt", bytes);
    auto fm = std::make_shared<FileManage>();
    fm->loadSetFile("./", "set.dat");
    fm->saveSetFile("./", "set.dat", "isBgm", "0");
    fm->loadSetFile("./", "set.dat");
    fm->openPopupStatus();
    fm->end();
    return 0;
}
