#include "FontEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "Utf8.h"

namespace platform {

namespace {

constexpr const char* kNanumRegular = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kNanumBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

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

// The text as the font can draw it: a character it has no glyph for (an emoji, a rare sign)
// drew as an empty box; it is drawn as the replacement character, or "?" where the font lacks
// that too. Measuring and drawing both go through here, so the layout matches the picture.
std::string drawable(TTF_Font* font, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const char32_t c = utf8::decodeAt(utf8, pos);
        if (c < 0x20 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
            out.append(utf8.substr(at, pos - at));
        } else {
            out += TTF_GlyphIsProvided32(font, 0xFFFD) ? "\xEF\xBF\xBD" : "?";
        }
    }
    return out;
}

}  // namespace

FontEngine& FontEngine::instance() {
    static FontEngine engine;
    return engine;
}

FontEngine::FontEngine() {
    fonts_[kDefaultFont] = {kNanumRegular, kNanumBold};
    // TTF needs no video subsystem; a failure leaves the approximate metrics.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) SDL_Log("text: font engine unavailable: %s", TTF_GetError());
}

FontEngine::~FontEngine() {
    clearCache();
    if (ttfReady_) TTF_Quit();
}

void FontEngine::clearCache() {
    std::lock_guard lock(mutex_);
    for (auto& [key, face] : faces_) {
        if (face.font) TTF_CloseFont(face.font);
    }
    faces_.clear();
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
        // At 72 dpi a point is a pixel, so the size is the em size in stage pixels.
        face.font = TTF_OpenFontDPI(file.c_str(), px, 72, 72);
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
        // TTF stops at a NUL byte; keep the whole run.
        const std::string text = drawable(fc.font, utf8);
        int tw = 0, th = 0;
        w = TTF_SizeUTF8(fc.font, text.c_str(), &tw, &th) == 0 ? tw : 0;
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
    SDL_Surface* s = TTF_RenderUTF8_Blended(fc.font, drawable(fc.font, utf8).c_str(), color);
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    return s;
}

bool FontEngine::available(const TextFormat& f) {
    std::lock_guard lock(mutex_);
    return face(f, 1.0).font != nullptr;
}

}  // namespace platform
