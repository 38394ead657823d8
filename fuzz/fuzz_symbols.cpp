// The art's symbol and sound files (the XML the asset library parses once).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzHarness.h"
#include "platform/SymbolParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::harness();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    platform::parseSymbolFile(xml, "fuzz.xml");
    platform::parseSoundFile(xml, "fuzz.xml");
    platform::parseColour(xml);
    return 0;
}
