#include "FontEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Utf8.h"

namespace platform {

namespace {

constexpr const char* kNanumRegular = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kNanumBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
// Colour pictures for the characters the text fonts lack (emoji).
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The width cache only saves re-measuring during relayouts; a bound keeps it small.
constexpr std::size_t kWidthCacheLimit = 8192;

// Metrics used when no font file could be opened.
constexpr double kFallbackAscent = 0.9, kFallbackDescent = 0.25;

double fallbackWidth(std::string_view utf8, int px) {
    double w = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = utf8::decodeAt(utf8, pos);
        w += c < 0x80 ? px * 0.5 : px;
    }
    return w;
}

// A piece of a run drawn by one font: the main font, or the colour emoji font for characters
// the main font lacks.
struct Piece {
    std::string text;
    bool emoji = false;
};

// The run as the fonts can draw it, cut where the font changes: a character the main font has
// no glyph for drew as an empty box; the emoji font draws it when it has it, else it is the
// replacement character, or "?" where the main font lacks that too. Measuring and drawing both
// go through here, so the layout matches the picture.
// Characters that are never seen on their own: joiners and the selectors that ask for the
// colour or text form of the emoji before them ("✏️" is a pencil and U+FE0F). The text font
// lacks them; drawn, each would be a replacement sign after the picture.
bool invisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
        c == 0xFEFF || (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// `emoji` gives the emoji font, opened only when a character asks for it.
template <typename EmojiFont>
std::vector<Piece> pieces(TTF_Font* font, EmojiFont&& emoji, std::string_view utf8) {
    std::vector<Piece> out;
    const auto add = [&out](std::string_view bytes, bool isEmoji) {
        if (out.empty() || out.back().emoji != isEmoji) out.push_back({"", isEmoji});
        out.back().text.append(bytes);
    };
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t c = utf8::decodeAt(utf8, pos);
        if (c < 0x20 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
            add(utf8.substr(at, pos - at), false);
        else if (invisible(c))
            continue;
        else if (TTF_Font* e = emoji(); e && TTF_GlyphIsProvided32(e, static_cast<Uint32>(c)))
            add(utf8.substr(at, pos - at), true);
        else
            add(TTF_GlyphIsProvided32(font, 0xFFFD) ? "\xEF\xBF\xBD" : "?", false);
    }
    return out;
}

// The emoji font has one bitmap size; its pictures are scaled so that their height is the
// line's.
double emojiScale(TTF_Font* font, TTF_Font* emoji) {
    const int h = TTF_FontHeight(emoji);
    return h > 0 ? double(TTF_FontHeight(font)) / h : 0;
}

int emojiWidth(TTF_Font* font, TTF_Font* emoji, const std::string& text) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(emoji, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<int>(std::lround(w * emojiScale(font, emoji)));
}

SDL_Surface* toArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

FontEngine& FontEngine::instance() {
    // Never destroyed: the end of the process releases its fonts and their mappings at once,
    // where closing each face and unmapping each file at exit took a further third of a
    // millisecond.
    static FontEngine* engine = new FontEngine;
    return *engine;
}

FontEngine::FontEngine() {
    fonts_[kDefaultFont] = {kNanumRegular, kNanumBold};
    // TTF needs no video subsystem; a failure leaves the approximate metrics.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) SDL_Log("text: font engine unavailable: %s", TTF_GetError());
}

FontEngine::~FontEngine() {
    clearCache();
    if (emoji_) TTF_CloseFont(emoji_);
    if (ttfReady_) TTF_Quit();
    for (auto& [file, m] : mappings_)
        if (m.data) ::munmap(m.data, m.size);
}

TTF_Font* FontEngine::open(const std::string& file, int px) {
    auto it = mappings_.find(file);
    if (it == mappings_.end()) {
        Mapping m;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            st.st_size <= std::numeric_limits<int>::max()) {
            void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                m.data = data;
                m.size = static_cast<std::size_t>(st.st_size);
            }
        }
        if (fd >= 0) ::close(fd);
        it = mappings_.emplace(file, m).first;
    }
    // At 72 dpi a point is a pixel, so the size is the em size in stage pixels.
    if (!it->second.data) return TTF_OpenFontDPI(file.c_str(), px, 72, 72);
    SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
    return rw ? TTF_OpenFontDPIRW(rw, 1, px, 72, 72) : nullptr;
}

void FontEngine::openAhead(int perFile) {
    std::lock_guard lock(mutex_);
    if (!ttfReady_) return;
    const Files& files = fonts_.find(kDefaultFont)->second;
    for (const std::string* file : {&files.regular, &files.bold}) {
        if (file->empty()) continue;
        auto& waiting = openedAhead_[*file];
        // Any size: each face is sized when it is taken.
        while (static_cast<int>(waiting.size()) < perFile)
            if (TTF_Font* font = open(*file, 12))
                waiting.push_back(font);
            else
                break;
    }
}

std::size_t FontEngine::facesWaiting() {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [file, waiting] : openedAhead_) n += waiting.size();
    return n;
}

TTF_Font* FontEngine::openSized(const std::string& file, int px) {
    if (auto it = openedAhead_.find(file); it != openedAhead_.end() && !it->second.empty()) {
        TTF_Font* font = it->second.back();
        it->second.pop_back();
        if (TTF_SetFontSizeDPI(font, px, 72, 72) == 0) return font;
        TTF_CloseFont(font);
    }
    return open(file, px);
}

void FontEngine::clearCache() {
    std::lock_guard lock(mutex_);
    for (auto& [key, face] : faces_) {
        if (face.font) TTF_CloseFont(face.font);
    }
    faces_.clear();
    for (auto& [file, waiting] : openedAhead_)
        for (TTF_Font* font : waiting) TTF_CloseFont(font);
    openedAhead_.clear();
    widths_.clear();
}

void FontEngine::registerFont(const std::string& name, const std::string& regularPath, const std::string& boldPath) {
    std::lock_guard lock(mutex_);
    fonts_[name] = {regularPath, boldPath};
    widths_.clear();
}

int FontEngine::pixelSize(double size, double scale) {
    const double px = std::round(size * scale);
    if (!(px >= 1)) return 1;  // also catches NaN
    return static_cast<int>(std::min(px, 2000.0));
}

FontEngine::Face& FontEngine::face(const TextFormat& f, double scale) {
    auto it = fonts_.find(f.font);
    if (it == fonts_.end()) it = fonts_.find(kDefaultFont);
    const Files& files = it->second;
    const bool useBoldFile = f.bold && !files.bold.empty();
    const std::string& file = useBoldFile ? files.bold : files.regular;
    const bool synthetic = f.bold && !useBoldFile;
    const int px = pixelSize(f.size, scale);

    auto key = std::make_tuple(file, px, synthetic);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;

    Face face;
    face.syntheticBold = synthetic;
    if (ttfReady_) {
        face.font = openSized(file, px);
        if (face.font) {
            if (synthetic) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
        } else {
            SDL_Log("text: cannot open font %s: %s", file.c_str(), TTF_GetError());
        }
    }
    return faces_.emplace(std::move(key), face).first->second;
}

FontEngine::Metrics FontEngine::metrics(const TextFormat& f) {
    std::lock_guard lock(mutex_);
    Face& fc = face(f, 1.0);
    Metrics m;
    if (fc.font) {
        m.ascent = TTF_FontAscent(fc.font);
        m.descent = -TTF_FontDescent(fc.font);
        m.lineHeight = TTF_FontHeight(fc.font);
    } else {
        const int px = pixelSize(f.size, 1.0);
        m.ascent = std::round(px * kFallbackAscent);
        m.descent = std::round(px * kFallbackDescent);
        m.lineHeight = m.ascent + m.descent;
    }
    return m;
}

double FontEngine::measure(std::string_view utf8, const TextFormat& f) {
    if (utf8.empty()) return 0;
    std::lock_guard lock(mutex_);
    measuredBytes_ += utf8.size();
    Face& fc = face(f, 1.0);
    std::string key;
    key.reserve(utf8.size() + 32);
    key.append(std::to_string(reinterpret_cast<std::uintptr_t>(&fc)));
    key.push_back('\0');
    key.append(utf8);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;

    double w;
    if (fc.font) {
        w = 0;
        for (const Piece& p : pieces(
                 fc.font, [this] { return emojiFont(); }, utf8)) {
            int tw = 0, th = 0;
            if (p.emoji)
                w += emojiWidth(fc.font, emoji_, p.text);
            else if (TTF_SizeUTF8(fc.font, p.text.c_str(), &tw, &th) == 0)
                w += tw;
        }
    } else {
        w = fallbackWidth(utf8, pixelSize(f.size, 1.0));
    }
    if (widths_.size() >= kWidthCacheLimit) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

SDL_Surface* FontEngine::renderRun(const std::string& utf8, const TextFormat& f, double scale) {
    if (utf8.empty()) return nullptr;
    if (!(scale > 0)) scale = 1.0;
    std::lock_guard lock(mutex_);
    Face& fc = face(f, scale);
    if (!fc.font) return nullptr;
    const SDL_Color color{static_cast<Uint8>((f.color >> 16) & 0xFF), static_cast<Uint8>((f.color >> 8) & 0xFF),
                          static_cast<Uint8>(f.color & 0xFF), 0xFF};
    const std::vector<Piece> parts = pieces(
        fc.font, [this] { return emojiFont(); }, utf8);
    if (parts.size() == 1 && !parts[0].emoji)
        return toArgb(TTF_RenderUTF8_Blended(fc.font, parts[0].text.c_str(), color));
    // Pieces in more than one font: each drawn alone, side by side on one line's picture.
    std::vector<SDL_Surface*> drawn;
    int width = 0;
    const int height = TTF_FontHeight(fc.font);
    for (const Piece& p : parts) {
        SDL_Surface* piece = nullptr;
        if (!p.emoji) {
            piece = toArgb(TTF_RenderUTF8_Blended(fc.font, p.text.c_str(), color));
        } else if (SDL_Surface* big = toArgb(TTF_RenderUTF8_Blended(emoji_, p.text.c_str(), color))) {
            const int w = std::max(1, emojiWidth(fc.font, emoji_, p.text));
            piece = SDL_CreateRGBSurfaceWithFormat(0, w, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (piece && SDL_SoftStretchLinear(big, nullptr, piece, nullptr) != 0) {
                SDL_FreeSurface(piece);
                piece = nullptr;
            }
            SDL_FreeSurface(big);
        }
        if (piece) width += piece->w;
        drawn.push_back(piece);
    }
    SDL_Surface* s =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (SDL_Surface* piece : drawn) {
        if (!piece) continue;
        if (s) {
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, 0, piece->w, std::min(piece->h, height)};
            SDL_BlitSurface(piece, nullptr, s, &at);
        }
        x += piece->w;
        SDL_FreeSurface(piece);
    }
    return s;
}

TTF_Font* FontEngine::emojiFont() {
    // Opened once, at any size: its only pictures are of one size, scaled when drawn.
    if (!emojiTried_ && ttfReady_) {
        emojiTried_ = true;
        emoji_ = open(kEmojiFont, 109);
        if (!emoji_) SDL_Log("text: no emoji font %s: %s", kEmojiFont, TTF_GetError());
    }
    return emoji_;
}

bool FontEngine::available(const TextFormat& f) {
    std::lock_guard lock(mutex_);
    return face(f, 1.0).font != nullptr;
}

}  // namespace platform
