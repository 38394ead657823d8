#pragma once
// The app's art, described as data under assets/ and loaded by symbol name at run time:
// clip symbols (frames, labels, stop actions, children), sounds and images. See
// assets/README.md for the file format.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DisplayObject.h"
#include "Symbol.h"

namespace platform {

class MovieClip;
class BitmapData;
struct ParsedSymbol;

class AssetLibrary {
public:
    // Loads every symbol file under `assetDir`/symbols and the sound list of `assetDir`.
    // An empty `assetDir` gives an empty library (symbols are then added by code or strings).
    // A symbol file is read at once only as far as its symbols' names; each symbol is read in
    // full when first asked for (once per process for a folder), and all of them when the
    // errors are asked for.
    explicit AssetLibrary(std::string assetDir);
    // The source tree's assets folder (the build's TAMSEL_ASSET_DIR).
    static std::string defaultDirectory();
    ~AssetLibrary();

    // Problems found while loading (bad files, duplicate names, unknown references). The
    // references are checked across the symbols held when this is first asked for after a load.
    const std::vector<std::string>& errors() const;
    const std::string& directory() const { return dir_; }

    bool hasSymbol(const std::string& name) const;
    std::shared_ptr<const SymbolDef> symbol(const std::string& name) const;
    std::vector<std::string> symbolNames() const;

    // A new clip of the symbol. A missing symbol gives a visible placeholder clip (and a debug
    // line); in strict mode (tests) it throws std::runtime_error instead.
    std::shared_ptr<MovieClip> makeClip(const std::string& name);
    // The display object of one timeline placement (used by MovieClip).
    DisplayObjectPtr instantiate(const Placement& placement);

    std::optional<SoundDef> sound(const std::string& name) const;
    // Bytes of a file under the assets folder (sounds, images); empty when missing.
    std::optional<std::string> readFile(const std::string& relativePath) const;

    // Adds a symbol made in code (tests, benchmarks).
    void addSymbol(SymbolDef def);
    void addSound(SoundDef def);
    // Reads one symbol file's text as if it were a file under symbols/ named `source`; the
    // references are checked again when the errors are next asked for.
    void loadSymbols(std::string_view xml, const std::string& source);
    // Checks across all symbols: unknown symbols used by children, symbols that contain
    // themselves, start frames past a symbol's end. Replaces the earlier findings of this check.
    void checkReferences();

    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }

private:
    struct LoadedArt;
    struct ArtFile;
    // A symbol of a file not yet read in full.
    struct Unread {
        std::shared_ptr<const ArtFile> file;
        std::size_t name = 0;  // its place among the file's names
    };
    // What one load gave, in load order: a symbol file, the sound list, or faults found outside
    // a file.
    struct Load {
        std::shared_ptr<const ArtFile> file;
        std::vector<std::string> faults;
        // By name of the file: for a second definition of a name, where the first came from.
        std::vector<std::optional<std::string>> firstIn;
        std::vector<SoundDef> sounds;  // of the sound list: their files are checked with the errors
        // A file of the folder: indexed name by name as they are asked for (firstIn is then
        // found with the errors), not all at its load.
        bool lazy = false;
    };
    // Reads the folder's files; returns the folder's signature as they were read.
    std::string loadDirectory();
    void addFile(const std::shared_ptr<const ArtFile>& file);
    std::vector<std::string> loadErrors() const;
    // Reads an unread symbol in full and keeps it; `tell`: its faults go to the debug output.
    std::shared_ptr<const SymbolDef> take(std::map<std::string, Unread, std::less<>>::iterator at, bool tell) const;
    // The index entry of a name not read yet, finding it in the folder's files if need be.
    std::map<std::string, Unread, std::less<>>::iterator findUnread(const std::string& name) const;
    void indexAll() const;
    void readAll() const;
    void check() const;
    std::shared_ptr<MovieClip> placeholderClip(const std::string& name);
    DisplayObjectPtr placeholderImage(const std::string& path);
    std::shared_ptr<BitmapData> image(const std::string& path);
    std::vector<Load> loads_;
    mutable std::map<std::string, Unread, std::less<>> unread_;  // found so far, first definitions
    mutable std::set<std::string, std::less<>> taken_;  // names read once (into symbols_, or failed)
    mutable std::map<std::string, int, std::less<>> lines_;  // where each symbol read starts
    std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>> placeholders_;
    std::map<std::string, std::shared_ptr<BitmapData>, std::less<>> images_;
    std::vector<std::string> building_;  // symbols whose clips are being made (recursion guard)
    std::string dir_;
    mutable std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>> symbols_;  // read or added
    std::map<std::string, SoundDef, std::less<>> sounds_;
    mutable std::vector<std::string> errors_;
    mutable bool checked_ = false;  // errors_ holds the findings of the loads so far
    bool strict_ = false;
};

}  // namespace platform
