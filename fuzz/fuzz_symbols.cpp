// The art's symbol and sound files (the XML the asset library parses once).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzHarness.h"
#include "platform/SymbolParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::harness();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    platform::parseSymbolFile(xml, "fuzz.xml");
    // A file the start only looks over must name the symbols its reading finds, in order.
    const platform::SymbolFileScan scan(std::string(xml), "fuzz.xml");
    if (scan.plain()) {
        std::vector<std::string> read;
        for (const auto& item : scan.items())
            if (item.error.empty()) read.push_back(item.name);
        if (read != scan.names()) __builtin_trap();
    }
    platform::parseSoundFile(xml, "fuzz.xml");
    platform::parseColour(xml);
    return 0;
}
