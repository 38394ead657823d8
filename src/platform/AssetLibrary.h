#pragma once
// The app's art, described as data under assets/ and loaded by symbol name at run time:
// clip symbols (frames, labels, stop actions, children), sounds and images. See
// assets/README.md for the file format.
#include <map>
#include <memory>
#include <optional>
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
    explicit AssetLibrary(std::string assetDir);
    // The source tree's assets folder (the build's TAMSEL_ASSET_DIR).
    static std::string defaultDirectory();
    ~AssetLibrary();

    // Problems found while loading (bad files, duplicate names, unknown references).
    const std::vector<std::string>& errors() const { return errors_; }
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
    // Reads one symbol file's text as if it were a file under symbols/ named `source`, then
    // checks the references again.
    void loadSymbols(std::string_view xml, const std::string& source);
    // Checks across all symbols: unknown symbols used by children, symbols that contain
    // themselves, start frames past a symbol's end. Replaces the earlier findings of this check.
    void checkReferences();

    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }

private:
    struct LoadedArt;
    void loadDirectory();
    void addParsed(ParsedSymbol&& parsed);
    std::shared_ptr<MovieClip> placeholderClip(const std::string& name);
    DisplayObjectPtr placeholderImage(const std::string& path);
    std::shared_ptr<BitmapData> image(const std::string& path);
    std::vector<std::string> loadErrors_;
    // Clips placed at a given frame ("frame" attribute), keyed by their placement in a symbol
    // of this library.
    std::map<std::string, int, std::less<>> lines_;  // where each loaded symbol starts
    std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>> placeholders_;
    std::map<std::string, std::shared_ptr<BitmapData>, std::less<>> images_;
    std::vector<std::string> building_;  // symbols whose clips are being made (recursion guard)
    std::string dir_;
    std::map<std::string, std::shared_ptr<const SymbolDef>, std::less<>> symbols_;
    std::map<std::string, SoundDef, std::less<>> sounds_;
    std::vector<std::string> errors_;
    bool strict_ = false;
};

}  // namespace platform
