#pragma once
// Reading of the art files: a symbol file (<symbols>) into symbol descriptions and the sound
// list (<sounds>) into sound entries. The format is documented in assets/README.md.
//
// Parsing is forgiving so that one typo does not take the app's art down: a bad attribute is
// reported and skipped, a bad element is reported and left out, and the file's other symbols
// still load. Checks that need every file (unknown symbol references, cycles, files on disk)
// are made by the asset library after all files are read.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Symbol.h"

namespace platform {

struct ParsedSymbol {
    SymbolDef def;
    int line = 0;  // where the <symbol> element starts
};

struct SymbolFile {
    std::vector<ParsedSymbol> symbols;
    // "source:line: symbol NAME: problem"
    std::vector<std::string> errors;
};

// `source` names the file in error messages and in SymbolDef::source.
SymbolFile parseSymbolFile(std::string_view xml, const std::string& source);

// A symbol file read as far as the names of its symbols, each symbol read in full only when
// asked for (a page needs a few of the art's hundreds of symbols). Reading every item in order
// gives what parseSymbolFile gives.
class SymbolFileScan {
public:
    SymbolFileScan(std::string xml, std::string source);
    ~SymbolFileScan();
    SymbolFileScan(const SymbolFileScan&) = delete;
    SymbolFileScan& operator=(const SymbolFileScan&) = delete;

    // The file's symbols and the faults found outside them, in the file's order.
    struct Item {
        std::string error;  // a fault of the file, or empty for a symbol
        std::string name;  // the symbol's name
    };
    const std::vector<Item>& items() const { return items_; }
    const std::string& source() const;
    // The symbol of item `item` read in full; its faults are appended to `errors`. Safe to call
    // from several threads at once.
    std::optional<ParsedSymbol> read(std::size_t item, std::vector<std::string>& errors) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Item> items_;
};

struct SoundFile {
    std::vector<SoundDef> sounds;
    std::vector<std::string> errors;
};
SoundFile parseSoundFile(std::string_view xml, const std::string& source);

// The app's palette by name (assets/palette.md); colour attributes take these names or #RRGGBB.
const std::map<std::string, std::uint32_t, std::less<>>& paletteColours();
std::optional<std::uint32_t> parseColour(std::string_view text);

// A path inside the assets folder: relative, "/"-separated, no "." or ".." parts, no
// backslash or drive letter. Anything else must never reach the file system.
bool isSafeRelativePath(std::string_view path);

}  // namespace platform
