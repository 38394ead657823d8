// A study pack from the download folder: its header, read from bytes and through the file
// reader, and the MP3 frame scan of its sound bodies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzHarness.h"
#include "com/tavrin/air/file/PackFile.h"
#include "platform/ByteReader.h"
#include "platform/FileSystem.h"
#include "platform/Mp3Info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& h = fuzz::harness();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (auto header = PackFile::parse(bytes, &why)) (void)header;
    h.files().write("a.dat", bytes);
    platform::ByteReader reader(h.files(), "a.dat");
    PackFile::readHeader(reader, &why);
    platform::scanMp3(bytes);
    return 0;
}
