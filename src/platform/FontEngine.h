#pragma once
// Fonts for text fields: maps the font names used by the art to TrueType files, measures runs
// of UTF-8 text and renders them. All sizes are stage pixels (a format's size is the em size in
// pixels, rounded to a whole pixel). Metrics depend only on the font file, the size and the
// text, so layouts are the same on every run. A character the font lacks (an emoji) is drawn
// from the colour emoji font, its picture scaled to the line's height, or, where that font
// lacks it too or is missing, as the replacement character; never as an empty box.
//
// One engine per process (instance()); calls are serialised by a lock, so the renderer and the
// layout may share it. If a font file cannot be opened, measuring still works with fixed
// approximate metrics (a half em per ASCII character, a full em otherwise) and rendering
// returns nullptr, so a machine without the fonts lays text out the same way every time.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Symbol.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

class FontEngine {
public:
    // The embedded Hangul font of the art; unknown font names fall back to it.
    static constexpr const char* kDefaultFont = "$font2";

    static FontEngine& instance();

    // Maps a font name to its files; an empty bold path makes bold text a synthetic bold of
    // the regular file. Registering a name again replaces it.
    void registerFont(const std::string& name, const std::string& regularPath, const std::string& boldPath = "");

    struct Metrics {
        double ascent = 0;  // baseline below the top of a line
        double descent = 0;  // below the baseline (positive)
        double lineHeight = 0;  // ascent + descent, without leading
    };
    Metrics metrics(const TextFormat& f);
    double ascent(const TextFormat& f) { return metrics(f).ascent; }
    double lineHeight(const TextFormat& f) { return metrics(f).lineHeight; }

    // Advance width of a run of UTF-8 text in one format (kerning included).
    double measure(std::string_view utf8, const TextFormat& f);
    // Bytes of text measured so far (cached or not): the work of the layouts, for tests.
    std::uint64_t measuredBytes() const { return measuredBytes_; }

    // Renders a run as an ARGB8888 surface, antialiased, in the format's colour (opaque),
    // `lineHeight(f) * scale` high and about `measure(utf8, f) * scale` wide; the baseline is
    // `ascent(f) * scale` below its top. `scale` renders at a higher resolution for a scaled
    // window. The caller frees the surface with SDL_FreeSurface. nullptr for empty text or
    // when the font is not available.
    SDL_Surface* renderRun(const std::string& utf8, const TextFormat& f, double scale = 1.0);

    // Whether the file for this format could be opened (false: approximate metrics).
    bool available(const TextFormat& f);

    // Opens `perFile` faces of each file of the default font before any text asks for them, for
    // a thread that has time while the window opens. Opening a face reads and copies its tables
    // (a quarter of a millisecond for the Hangul font); giving an open face a new size only
    // scales it, with the same metrics and pictures. The faces wait until sizes of their file
    // are first asked for.
    void openAhead(int perFile);
    // Faces opened ahead that no size has taken yet, for tests.
    std::size_t facesWaiting();

    // Closes every cached font (they are opened again on demand).
    void clearCache();

    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;
    ~FontEngine();

private:
    FontEngine();
    struct Face {
        TTF_Font* font = nullptr;  // null: the file could not be opened
        bool syntheticBold = false;
    };
    struct Files {
        std::string regular, bold;
    };
    // Caller holds mutex_.
    Face& face(const TextFormat& f, double scale);
    // The colour font for characters the text fonts lack; null when it cannot be opened.
    TTF_Font* emojiFont();
    // Opens a font file at a size. Each file is mapped into memory once and every size of it
    // reads from there: through the file, FreeType seeks and reads for each table and glyph.
    TTF_Font* open(const std::string& file, int px);
    // An open face of `file` at `px`: one opened ahead and sized, or a new one; null on failure.
    TTF_Font* openSized(const std::string& file, int px);
    static int pixelSize(double size, double scale);

    std::mutex mutex_;
    bool ttfReady_ = false;
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
    std::map<std::string, Files, std::less<>> fonts_;
    // (file, pixel size, synthetic bold) -> open font
    std::map<std::tuple<std::string, int, bool>, Face> faces_;
    std::map<std::string, std::vector<TTF_Font*>, std::less<>> openedAhead_;  // by file, unsized
    struct Mapping {
        void* data = nullptr;  // null: the file could not be mapped (it is opened by name)
        std::size_t size = 0;
    };
    std::map<std::string, Mapping, std::less<>> mappings_;  // by file, kept while fonts may read them
    // Widths of recently measured runs, keyed by face and text.
    std::unordered_map<std::string, double> widths_;
    std::uint64_t measuredBytes_ = 0;
};

}  // namespace platform
