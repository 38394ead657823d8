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
// asked for (a page needs a few of the art's hundreds of symbols). Nothing is read at first; a
// plainly written file is looked over for the names when they are first asked for, and its XML
// is read when one of its symbols or its faults are. Reading every item in order gives what
// parseSymbolFile gives. Every call is safe from several threads at once.
class SymbolFileScan {
public:
    SymbolFileScan(std::string xml, std::string source);
    ~SymbolFileScan();
    SymbolFileScan(const SymbolFileScan&) = delete;
    SymbolFileScan& operator=(const SymbolFileScan&) = delete;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The names of the file's symbols in the file's order (a name may come twice).
    const std::vector<std::string>& names() const;
    // Whether the names were found by looking over the text alone (the file is plainly written).
    bool plain() const;
    // Whether the file may define a symbol of this name: false only when it does not. Until the
    // names are known, the text is searched for the name (much quicker than finding the names).
    bool mayName(std::string_view name) const;
    const std::string& source() const;

    // The file's symbols and the faults found outside them, in the file's order (reads the file).
    struct Item {
        std::string error;  // a fault of the file, or empty for a symbol
        std::string name;  // the symbol's name
    };
    const std::vector<Item>& items() const;
    // Which of names() a symbol item is; npos for an error.
    std::size_t nameOfItem(std::size_t item) const;
    // A symbol read in full, by item or by its place in names(); its faults are appended to
    // `errors`.
    std::optional<ParsedSymbol> readItem(std::size_t item, std::vector<std::string>& errors) const;
    std::optional<ParsedSymbol> readName(std::size_t name, std::vector<std::string>& errors) const;

private:
    struct Impl;
    const Impl& read() const;
    std::unique_ptr<Impl> impl_;
    mutable std::vector<std::string> names_;  // found once, then never changed
    mutable bool plain_ = false;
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
