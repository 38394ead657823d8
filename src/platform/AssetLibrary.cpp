#include "AssetLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "Bitmap.h"
#include "MovieClip.h"
#include "Runtime.h"
#include "Shape.h"
#include "SymbolParser.h"
#include "TextField.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Diagnostics go to the runtime's debug output; before a runtime exists (loading), to stderr.
void debugLine(const std::string& line) {
    if (Runtime::exists())
        Runtime::current().trace(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

// `seen`: the file as it was opened, when it could be looked at.
std::optional<std::string> readWholeFile(const fs::path& path, std::optional<struct stat>* seen = nullptr) {
    // One open and one read of the size the file has (the start reads every symbol file).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    const bool statted = ::fstat(fd, &st) == 0;
    if (seen && statted) *seen = st;
    if (statted && S_ISREG(st.st_mode) && st.st_size > 0) text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    bool ok = true;
    for (;;) {
        char more[4096];  // past the size: the file grew, or is not a plain file
        char* into = got < text.size() ? text.data() + got : more;
        const std::size_t room = got < text.size() ? text.size() - got : sizeof more;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (into == more) text.append(more, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    text.resize(got);
    return text;
}

void drawPrimitives(Graphics& g, const std::vector<GraphicsPrimitive>& prims) {
    for (const auto& p : prims) {
        if (p.filled)
            g.beginFill(p.fillColor, p.fillAlpha);
        else
            g.endFill();
        g.lineStyle(p.lineWidth, p.lineColor, p.lineAlpha);
        switch (p.kind) {
            case GraphicsPrimitive::Kind::Rect: g.drawRect(p.x, p.y, p.w, p.h); break;
            case GraphicsPrimitive::Kind::RoundRect: g.drawRoundRect(p.x, p.y, p.w, p.h, 2 * p.radius); break;
            case GraphicsPrimitive::Kind::Ellipse: g.drawEllipse(p.x, p.y, p.w, p.h); break;
            case GraphicsPrimitive::Kind::Polygon: g.drawPolygon(p.points); break;
        }
    }
    g.endFill();
    g.lineStyle(0);
}

Keyframe keyAt(int frame, double x, double y) {
    Keyframe k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    return k;
}

constexpr std::uint32_t kPlaceholderInk = 0xFF00FF;

}  // namespace

// One symbol file as loaded: looked over for its symbols' names when first needed, each symbol
// read in full once (by whichever library asks first) and then shared. Symbols are by their
// place in the names.
struct AssetLibrary::ArtFile {
    ArtFile(std::string text, std::string source, std::string folder)
        : scan(std::move(text), std::move(source)), dir(std::move(folder)) {}

    const std::vector<std::string>& names() const {
        std::call_once(named, [&] { reads = std::vector<Read>(scan.names().size()); });
        return scan.names();
    }
    // Whether the file may hold the name; after a few searches of its text it is looked over.
    bool mayName(std::string_view name) const {
        if (searches.fetch_add(1, std::memory_order_relaxed) >= kSearchesBeforeLooking) names();
        return scan.mayName(name);
    }
    static constexpr int kSearchesBeforeLooking = 8;

    struct Read {
        std::once_flag once;
        std::shared_ptr<const SymbolDef> def;
        int line = 0;
        std::vector<std::string> errors;  // of reading it
        std::vector<std::string> missingFiles;  // of the files it names (not for a second definition)
    };

    const Read& read(std::size_t name) const {
        names();
        Read& r = reads[name];
        std::call_once(r.once, [&] {
            auto parsed = scan.readName(name, r.errors);
            if (!parsed) return;
            r.line = parsed->line;
            if (!dir.empty()) {
                const std::string where =
                    parsed->def.source + ":" + std::to_string(parsed->line) + ": symbol " + parsed->def.name;
                std::error_code ec;
                for (const auto& p : parsed->def.children) {
                    if (p.kind == Placement::Kind::Bitmap && !fs::is_regular_file(fs::path(dir) / p.imagePath, ec))
                        r.missingFiles.push_back(where + ": image " + p.imagePath + " is missing");
                }
            }
            r.def = std::make_shared<const SymbolDef>(std::move(parsed->def));
        });
        return r;
    }

    SymbolFileScan scan;
    std::string dir;  // the assets folder whose files the symbols name
    mutable std::once_flag named;
    mutable std::vector<Read> reads;  // by name, once the names are known
    mutable std::atomic<int> searches{0};
};

// What reading one art folder gave: read once per process and shared by every library made
// from that folder (each test harness makes one). Each library keeps its own index, so symbols
// that a test adds stay its own.
struct AssetLibrary::LoadedArt {
    std::string signature;  // the folder's files as they were read
    std::vector<Load> loads;
    std::map<std::string, SoundDef, std::less<>> sounds;
};

namespace {

// A folder's signature: the name, size and time of each file a load reads (both 0 for one that
// cannot be looked at), so that an edited art folder is read again.
std::string fileNote(const fs::path& path, const std::optional<struct stat>& st) {
    if (!st) return path.filename().string() + ":0:0";
    return path.filename().string() + ":" + std::to_string(st->st_size) + ":" + std::to_string(st->st_mtim.tv_sec) +
        "." + std::to_string(st->st_mtim.tv_nsec);
}

std::string fileNote(const fs::path& path) {
    struct stat st {};
    return fileNote(path, ::stat(path.c_str(), &st) == 0 ? std::optional<struct stat>(st) : std::nullopt);
}

std::string signatureOf(std::vector<std::string> notes) {
    std::sort(notes.begin(), notes.end());
    std::string out;
    for (const auto& n : notes) out += n + "\n";
    return out;
}

// The signature of the folder as it is now, without reading it.
std::string folderSignature(const std::string& dir) {
    std::error_code ec;
    std::vector<std::string> notes;
    if (fs::is_directory(fs::path(dir) / "symbols", ec)) {
        for (const auto& e : fs::directory_iterator(fs::path(dir) / "symbols", ec))
            if (e.path().extension() == ".xml") notes.push_back(fileNote(e.path()));
    }
    notes.push_back(fileNote(fs::path(dir) / "sounds.xml"));
    return signatureOf(std::move(notes));
}

}  // namespace

AssetLibrary::AssetLibrary(std::string assetDir) : dir_(std::move(assetDir)) {
    if (dir_.empty()) return;
    static std::mutex guard;
    // Kept for the life of the process, and not taken apart at its exit: the end of the process
    // frees the art at once.
    static auto& loaded = *new std::map<std::string, std::shared_ptr<const LoadedArt>>;
    const std::lock_guard<std::mutex> lock(guard);
    auto& art = loaded[dir_];
    if (art && art->signature == folderSignature(dir_)) {
        loads_ = art->loads;
        sounds_ = art->sounds;
        return;
    }
    // The first reading takes the signature from the files as it reads them: looking at each
    // file beforehand took a fifth of the reading's time.
    std::string signature = loadDirectory();
    art = std::make_shared<const LoadedArt>(LoadedArt{std::move(signature), loads_, sounds_});
}

AssetLibrary::~AssetLibrary() = default;

std::string AssetLibrary::defaultDirectory() { return TAMSEL_ASSET_DIR; }

std::string AssetLibrary::loadDirectory() {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) {
        loads_.push_back({nullptr, {dir_ + ": the assets folder does not exist"}, {}, {}, false});
        return folderSignature(dir_);
    }
    std::vector<std::string> notes;
    // Files in name order, so that which of two duplicates wins never depends on the disk.
    std::vector<fs::path> files;
    const fs::path symbolDir = fs::path(dir_) / "symbols";
    if (fs::is_directory(symbolDir, ec)) {
        for (const auto& e : fs::directory_iterator(symbolDir, ec)) {
            if (e.path().extension() != ".xml") continue;
            if (e.is_regular_file(ec))
                files.push_back(e.path());
            else
                notes.push_back(fileNote(e.path()));
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string source = "symbols/" + f.filename().string();
        std::optional<struct stat> seen;
        auto text = readWholeFile(f, &seen);
        notes.push_back(seen ? fileNote(f, seen) : fileNote(f));
        if (!text) {
            loads_.push_back({nullptr, {source + ": cannot be read"}, {}, {}, false});
            continue;
        }
        // Indexed as names are asked for: a page needs symbols of a few files.
        loads_.push_back(
            {std::make_shared<const ArtFile>(std::move(*text), std::move(source), dir_), {}, {}, {}, true});
    }

    const fs::path soundList = fs::path(dir_) / "sounds.xml";
    std::optional<struct stat> soundsSeen;
    if (fs::exists(soundList, ec)) {
        Load sounds;
        auto text = readWholeFile(soundList, &soundsSeen);
        if (!text) {
            sounds.faults.push_back("sounds.xml: cannot be read");
        } else {
            SoundFile parsed = parseSoundFile(*text, "sounds.xml");
            sounds.faults = std::move(parsed.errors);
            for (auto& s : parsed.sounds) sounds_[s.name] = s;
            sounds.sounds = std::move(parsed.sounds);  // their files are looked for with the errors
        }
        if (!sounds.faults.empty() || !sounds.sounds.empty()) loads_.push_back(std::move(sounds));
    }
    notes.push_back(soundsSeen ? fileNote(soundList, soundsSeen) : fileNote(soundList));
    return signatureOf(std::move(notes));
}

// The first definition of `name` among the folder's files, found and kept in the index: the
// files are searched in order, each looked over only if its text may hold the name.
std::map<std::string, AssetLibrary::Unread, std::less<>>::iterator AssetLibrary::findUnread(
    const std::string& name) const {
    if (auto u = unread_.find(name); u != unread_.end() || taken_.count(name) > 0) return u;
    for (const Load& load : loads_) {
        if (!load.lazy || !load.file || !load.file->mayName(name)) continue;
        const auto& names = load.file->names();
        if (auto at = std::find(names.begin(), names.end(), name); at != names.end())
            return unread_.emplace(name, Unread{load.file, static_cast<std::size_t>(at - names.begin())}).first;
    }
    return unread_.end();
}

// Every first definition of the folder's files in the index, as if each had been asked for.
void AssetLibrary::indexAll() const {
    for (const Load& load : loads_) {
        if (!load.lazy || !load.file) continue;
        const auto& names = load.file->names();
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (symbols_.count(names[k]) == 0 && taken_.count(names[k]) == 0)
                unread_.emplace(names[k], Unread{load.file, k});  // an earlier file's stays
        }
    }
}

void AssetLibrary::loadSymbols(std::string_view xml, const std::string& source) {
    addFile(std::make_shared<const ArtFile>(std::string(xml), source, dir_));
    checked_ = false;
}

// Indexes the file's symbols; the first definition of a name stays.
void AssetLibrary::addFile(const std::shared_ptr<const ArtFile>& file) {
    const auto& names = file->names();
    Load load{file, {}, std::vector<std::optional<std::string>>(names.size()), {}, false};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (auto it = symbols_.find(name); it != symbols_.end())
            load.firstIn[i] = it->second->source;
        else if (auto u = findUnread(name); u != unread_.end())
            load.firstIn[i] = u->second.file->scan.source();
        else
            unread_.emplace(name, Unread{file, i});
    }
    loads_.push_back(std::move(load));
}

// The faults of every load in order: for each file those of reading it and its symbols, then
// its second definitions and the missing files its symbols name.
std::vector<std::string> AssetLibrary::loadErrors() const {
    std::vector<std::string> out;
    // Among the folder's files, which of them a name was first defined in.
    std::map<std::string_view, const std::string*> firstFile;
    for (const Load& load : loads_) {
        out.insert(out.end(), load.faults.begin(), load.faults.end());
        std::error_code ec;
        for (const SoundDef& s : load.sounds) {
            if (!fs::is_regular_file(fs::path(dir_) / s.file, ec))
                out.push_back("sounds.xml: sound " + s.name + ": file " + s.file + " is missing");
        }
        if (!load.file) continue;
        const SymbolFileScan& scan = load.file->scan;
        std::vector<std::optional<std::string>> lazyFirstIn;
        if (load.lazy) {
            for (const std::string& name : load.file->names()) {
                auto [at, first] = firstFile.emplace(name, &scan.source());
                lazyFirstIn.push_back(first ? std::nullopt : std::optional<std::string>(*at->second));
            }
        }
        const auto& firstIn = load.lazy ? lazyFirstIn : load.firstIn;
        const auto& items = scan.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i].error.empty()) {
                out.push_back(items[i].error);
            } else if (const std::size_t k = scan.nameOfItem(i); k != SymbolFileScan::npos) {
                const auto& errors = load.file->read(k).errors;
                out.insert(out.end(), errors.begin(), errors.end());
            }
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::size_t k = scan.nameOfItem(i);
            if (k == SymbolFileScan::npos) continue;
            const ArtFile::Read& r = load.file->read(k);
            if (!r.def) continue;
            if (firstIn[k]) {
                out.push_back(r.def->source + ":" + std::to_string(r.line) + ": symbol " + r.def->name +
                              ": defined again (first in " + *firstIn[k] + ")");
            } else {
                out.insert(out.end(), r.missingFiles.begin(), r.missingFiles.end());
            }
        }
    }
    return out;
}

void AssetLibrary::readAll() const {
    indexAll();
    while (!unread_.empty()) take(unread_.begin(), false);
}

const std::vector<std::string>& AssetLibrary::errors() const {
    if (!checked_) check();
    return errors_;
}

void AssetLibrary::checkReferences() { check(); }

void AssetLibrary::check() const {
    readAll();
    std::vector<std::string> found;
    auto where = [&](const SymbolDef& s) {
        std::string w = s.source.empty() ? std::string("(code)") : s.source;
        if (auto it = lines_.find(s.name); it != lines_.end()) w += ":" + std::to_string(it->second);
        return w + ": symbol " + s.name + ": ";
    };
    auto childName = [](const Placement& p) {
        return p.name.empty() ? "the child on depth " + std::to_string(p.depth) : "child " + p.name;
    };
    for (const auto& [name, def] : symbols_) {
        for (const auto& p : def->children) {
            if (p.kind != Placement::Kind::Clip) continue;
            auto target = symbols_.find(p.symbol);
            if (target == symbols_.end()) {
                found.push_back(where(*def) + childName(p) + " uses unknown symbol " + p.symbol);
                continue;
            }
            if (p.startFrame > target->second->frames) {
                found.push_back(where(*def) + childName(p) + " starts at frame " + std::to_string(p.startFrame) +
                                " but " + p.symbol + " has " + std::to_string(target->second->frames));
            }
        }
    }
    // A symbol that holds itself (directly or through others) would be made without end.
    enum class Mark { None, Open, Done };
    std::map<std::string_view, Mark> marks;
    std::vector<std::string_view> path;
    std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& s) {
        marks[s.name] = Mark::Open;
        path.push_back(s.name);
        for (const auto& p : s.children) {
            if (p.kind != Placement::Kind::Clip) continue;
            auto t = symbols_.find(p.symbol);
            if (t == symbols_.end()) continue;
            const Mark m = marks[t->second->name];
            if (m == Mark::Open) {
                std::string chain;
                auto from = std::find(path.begin(), path.end(), std::string_view(t->second->name));
                for (auto it = from; it != path.end(); ++it) chain += std::string(*it) + " > ";
                found.push_back(where(*t->second) + "contains itself (" + chain + t->second->name + ")");
            } else if (m == Mark::None) {
                visit(*t->second);
            }
        }
        path.pop_back();
        marks[s.name] = Mark::Done;
    };
    for (const auto& [name, def] : symbols_)
        if (marks[def->name] == Mark::None) visit(*def);

    errors_ = loadErrors();
    errors_.insert(errors_.end(), found.begin(), found.end());
    checked_ = true;
}

bool AssetLibrary::hasSymbol(const std::string& name) const {
    return symbols_.count(name) > 0 || findUnread(name) != unread_.end();
}

std::shared_ptr<const SymbolDef> AssetLibrary::symbol(const std::string& name) const {
    if (auto it = symbols_.find(name); it != symbols_.end()) return it->second;
    auto u = findUnread(name);
    return u == unread_.end() ? nullptr : take(u, true);
}

std::shared_ptr<const SymbolDef> AssetLibrary::take(std::map<std::string, Unread, std::less<>>::iterator at,
                                                    bool tell) const {
    const std::string name = at->first;
    const ArtFile::Read& r = at->second.file->read(at->second.name);
    unread_.erase(at);
    taken_.insert(name);  // read once: a later file's definition of the name stays unused
    // A fault in a symbol the app uses is told when the symbol is first read (the whole art is
    // checked when the errors are asked for, as the art's test does).
    if (tell) {
        for (const auto& e : r.errors) debugLine("assets: " + e);
        for (const auto& e : r.missingFiles) debugLine("assets: " + e);
    }
    if (!r.def) return nullptr;
    lines_[name] = r.line;
    symbols_.emplace(name, r.def);
    return r.def;
}

std::vector<std::string> AssetLibrary::symbolNames() const {
    indexAll();
    std::vector<std::string> out;
    out.reserve(symbols_.size() + unread_.size());
    for (const auto& [name, def] : symbols_) out.push_back(name);
    for (const auto& [name, where] : unread_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void AssetLibrary::addSymbol(SymbolDef def) {
    unread_.erase(def.name);
    if (auto it = symbols_.find(def.name); it != symbols_.end()) {
        lines_.erase(def.name);
        symbols_.erase(it);
    }
    auto shared = std::make_shared<const SymbolDef>(std::move(def));
    symbols_.emplace(shared->name, std::move(shared));
}

void AssetLibrary::addSound(SoundDef def) {
    std::string name = def.name;
    sounds_[name] = std::move(def);
}

std::optional<SoundDef> AssetLibrary::sound(const std::string& name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> AssetLibrary::readFile(const std::string& relativePath) const {
    // Names may come from the art or from code fed by a server: never leave the folder.
    if (dir_.empty() || !isSafeRelativePath(relativePath)) return std::nullopt;
    std::error_code ec;
    const fs::path path = fs::path(dir_) / relativePath;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return readWholeFile(path);
}

std::shared_ptr<MovieClip> AssetLibrary::makeClip(const std::string& name) {
    auto def = symbol(name);
    if (!def) {
        if (strict_) throw std::runtime_error("missing symbol " + name);
        debugLine("assets: missing symbol " + name + ", showing a placeholder");
        return placeholderClip(name);
    }
    if (std::find(building_.begin(), building_.end(), name) != building_.end()) {
        if (strict_) throw std::runtime_error("symbol " + name + " contains itself");
        debugLine("assets: symbol " + name + " contains itself, showing a placeholder");
        return placeholderClip(name);
    }
    building_.push_back(name);
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{building_};
    return make<MovieClip>(std::move(def), this);
}

std::shared_ptr<MovieClip> AssetLibrary::placeholderClip(const std::string& name) {
    auto& def = placeholders_[name];
    if (!def) {
        // A box that cannot be missed, labelled with the symbol it stands for.
        SymbolDef d;
        d.name = name;
        d.source = "(placeholder)";
        Placement box;
        box.kind = Placement::Kind::Shape;
        box.depth = 1;
        box.keys.push_back(keyAt(1, 0, 0));
        GraphicsPrimitive r;
        r.kind = GraphicsPrimitive::Kind::RoundRect;
        r.w = 200;
        r.h = 80;
        r.radius = 16;
        r.filled = true;
        r.fillColor = 0xFFFFFF;
        r.lineWidth = 4;
        r.lineColor = kPlaceholderInk;
        box.shapes.push_back(r);
        d.children.push_back(std::move(box));
        Placement label;
        label.kind = Placement::Kind::Text;
        label.depth = 2;
        label.keys.push_back(keyAt(1, 8, 8));
        label.text.width = 184;
        label.text.height = 64;
        label.text.text = name;
        label.text.format.size = 22;
        label.text.format.color = kPlaceholderInk;
        label.text.format.align = TextFormat::Align::Center;
        label.text.multiline = true;
        label.text.wordWrap = true;
        d.children.push_back(std::move(label));
        def = std::make_shared<const SymbolDef>(std::move(d));
    }
    return make<MovieClip>(def, this);
}

std::shared_ptr<BitmapData> AssetLibrary::image(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    std::shared_ptr<BitmapData> data;
    if (auto bytes = readFile(path)) data = BitmapData::decode(*bytes);
    images_.emplace(path, data);  // failures too: one debug line per image, not per frame
    if (!data) debugLine("assets: image " + path + " is missing or unreadable, showing a placeholder");
    return data;
}

DisplayObjectPtr AssetLibrary::placeholderImage(const std::string& path) {
    auto s = make<Shape>();
    auto& g = s->graphics();
    g.beginFill(0xFFFFFF);
    g.lineStyle(4, kPlaceholderInk);
    g.drawRect(0, 0, 100, 100);
    g.endFill();
    g.drawPolygon({{0, 0}, {100, 100}});
    s->setSymbolName(path);
    return s;
}

DisplayObjectPtr AssetLibrary::instantiate(const Placement& p) {
    DisplayObjectPtr obj;
    switch (p.kind) {
        case Placement::Kind::Clip: {
            auto clip = makeClip(p.symbol);
            if (p.startFrame > 0) clip->gotoAndStop(p.startFrame);
            if (p.mouseChildren) clip->setMouseChildren(*p.mouseChildren);
            obj = clip;
            break;
        }
        case Placement::Kind::Shape: {
            auto s = make<Shape>();
            drawPrimitives(s->graphics(), p.shapes);
            obj = s;
            break;
        }
        case Placement::Kind::Text: {
            obj = make<TextField>(p.text);
            break;
        }
        case Placement::Kind::Bitmap: {
            auto data = image(p.imagePath);
            if (!data) {
                if (strict_) throw std::runtime_error("missing image " + p.imagePath);
                obj = placeholderImage(p.imagePath);
            } else {
                auto b = make<Bitmap>(data, true);
                b->setSymbolName(p.imagePath);
                obj = b;
            }
            break;
        }
    }
    obj->setName(p.name);
    obj->setMouseEnabled(p.mouseEnabled);
    return obj;
}

}  // namespace platform
