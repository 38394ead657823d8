// A notice picture from the server: its header check, then the decode it allows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzHarness.h"
#include "platform/Bitmap.h"
#include "platform/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::harness();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::readImageHeader(bytes);
    platform::BitmapData::decode(bytes);
    return 0;
}
