#pragma once
// Draws a stage's display list through an SDL_Renderer (a window's, or a software renderer
// on a surface for screenshots and tests).
//
// What is drawn, per object, parents before children and children bottom up:
//   - full affine transforms (the concatenated matrix, so rotation and mirroring work), then
//     the viewport's scale and offset into window pixels;
//   - alpha multiplied down the tree, applied to each drawing on its own (overlapping
//     children of a half-transparent clip show through each other);
//   - invisible objects and their subtrees are skipped, and so are objects that serve as a
//     mask;
//   - a mask clips what it masks to the mask's bounding box on the stage (clipping is
//     rectangular, through SDL's clip rectangle; nested masks intersect);
//   - objects whose bounds fall outside the stage area (or the current clip) are skipped
//     without visiting their subtree (a container of very many children is entered, and its
//     children are skipped one by one);
// Vector graphics are tessellated once per Graphics version; text runs become textures shared
// by the fields that show the same text, images textures kept while their object lives and is
// drawn now and then. In the steady state a frame allocates nothing.
//
// Textures belong to the SDL_Renderer: destroy this Renderer before that SDL_Renderer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "Graphics.h"
#include "InkPicture.h"
#include "Viewport.h"

namespace platform {

class Stage;
class DisplayObject;
class DisplayObjectContainer;
class TextField;
class Bitmap;
class BitmapData;
struct TextFormat;

// Triangles in local coordinates, colours with their own alpha, as parts in drawing order.
// Each part is one colour (or one primitive's outline) of one kind, so that at draw time an
// opaque part is written without blending and a translucent one blends alone:
//   - Rect: an upright rectangle (its four corners are vertices first..first+3, top-left,
//     top-right, bottom-right, bottom-left), filled as a rectangle while the drawing matrix
//     keeps it upright, else as its two triangles;
//   - Convex: a convex outline (vertices first..first+count-1 in order), filled row by row
//     as one-pixel-high rectangles at draw time, upright or turned (the software renderer
//     fills a row as fast as it copies memory; a triangle costs it its whole box);
//   - Ring: the band between two convex outlines of `count` points each (outer ones first,
//     then the inner ones), filled row by row likewise;
//   - Triangles: indices firstIndex..firstIndex+indexCount-1.
// Every part also has its triangles (firstIndex, indexCount) for other uses.
// A filled outline with an opaque line round it, both opaque, is there twice: as its fill and
// the band of its line over it (drawn when faded, as each blends alone), and as the line's outer
// outline in the line's colour under its inner outline in the fill's colour (drawn unfaded: the
// same pixels, in two rows of rectangles instead of three, and no corner fans).
struct Mesh {
    struct Part {
        enum class Kind : std::uint8_t { Triangles, Rect, Convex, Ring };
        enum class When : std::uint8_t { Always, Faded, Unfaded };
        Kind kind = Kind::Triangles;
        When when = When::Always;
        bool opaque = true;
        int first = 0, count = 0;
        int firstIndex = 0, indexCount = 0;  // its triangles, for every kind
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Part> parts;
    bool opaque = true;  // every vertex has alpha 255: no blending needed at full alpha
    // Whether `part` is drawn at this fade.
    static bool drawn(const Part& part, bool faded) {
        return part.when == Part::When::Always || (part.when == Part::When::Faded) == faded;
    }
    void clear() {
        vertices.clear();
        indices.clear();
        parts.clear();
        opaque = true;
    }
};

// Tessellates every primitive of `g` (fill, then its line) in drawing order. `pixelScale` is
// how many output pixels one local unit covers; it sets how finely curves are divided.
void tessellate(const Graphics& g, double pixelScale, Mesh& out);
// Triangulates a simple polygon (convex or not, either winding) by ear clipping; appends
// index triples into `points` to `out`. Collinear and repeated points are tolerated.
void triangulatePolygon(const std::vector<Point>& points, std::vector<int>& out);

// Drawing helpers, shared with the benchmarks' reference drawings of the same pictures.
// Cuts the convex outline of vertices first..first+count-1 into triangles down both sides
// from its topmost vertex at once, appending index triples to `out`: the triangles then run
// along the rows, each covering little more than its own box.
void bandConvex(const SDL_Vertex* vertices, int first, int count, std::vector<int>& out);
// The pixel rows of a convex outline (vertices first..first+count-1) within `clip`: for each
// row whose centre lies inside, the pixels whose centres lie inside, as a one-row rectangle
// appended to `out`.
void convexSpans(const SDL_Vertex* vertices, int first, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out);
// The same for the band between the convex outline first..first+count-1 and the one inside it
// that follows (first+count..first+2*count-1): one or two rectangles a row.
void ringSpans(const SDL_Vertex* vertices, int first, int count, const SDL_Rect& clip, std::vector<SDL_Rect>& out);
// The rectangles to send SDL's software renderer for an unblended fill of `rects`, in `out`
// (cleared first). Its fill streams every row of 16 pixels or more past the cache, which makes
// the short rows that shapes are made of several times slower than plain stores: such rows go
// as pieces of at most 15 pixels (the same pixels). Long rows stream well and stay whole.
void cutForSoftwareFill(const std::vector<SDL_Rect>& rects, std::vector<SDL_Rect>& out);
// The output pixels of the upright rectangle with corners `a` and `b`: edges rounded to whole
// pixels, so rectangles that share an edge neither overlap nor leave a gap.
SDL_Rect pixelRect(SDL_FPoint a, SDL_FPoint b);
// The matrix keeps upright rectangles upright (no turn but a quarter turn, no skew).
bool keepsUpright(const Matrix& m);
// The whole degrees (0..359) of a turn with one scale for both axes; nullopt for a mirror, a
// skew or two scales.
std::optional<int> turnDegrees(const Matrix& m);
// A w x h rectangle of whole pixels centred on `centre`.
SDL_Rect centredRect(Point centre, double w, double h);
// A mesh tessellated at `meshScale` output pixels a unit is made again when drawn at `pixelScale`.
bool meshScaleOff(double pixelScale, double meshScale);
// The scale at which text drawn at `pixelScale` output pixels a unit is rendered.
double textScaleFor(double pixelScale);

class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target (bars in the bar colour, the stage in the stage colour) and draws the
    // stage in the viewport. Does not present.
    void render(Stage& stage, const Viewport& viewport);
    // The same, fitted to the renderer's whole output.
    void render(Stage& stage);

    void setStageColor(std::uint32_t rgb) { stageColor_ = rgb; }
    void setBarColor(std::uint32_t rgb) { barColor_ = rgb; }

    // Figures of the last frame, for benchmarks and the debug overlay.
    struct Stats {
        int visited = 0;  // objects looked at
        int culled = 0;  // skipped as outside the visible area
        int drawCalls = 0;  // calls sent to SDL: geometry batches, rectangle fills and copies
        int triangles = 0;
        int rects = 0;  // upright rectangles filled as rectangles
        int copies = 0;  // textures copied upright (images, text runs band by band)
        int textUploads = 0;  // text runs rendered to textures this frame
    };
    const Stats& stats() const { return stats_; }

    // Drops every cached mesh and texture.
    void clearCaches();
    size_t cachedEntries() const { return meshes_.size() + texts_.size() + images_.size(); }
    // Run pictures held (each text, format and scale once, however many fields show it).
    size_t cachedRunPictures() const { return pictures_.size(); }

    SDL_Renderer* sdl() const { return sdl_; }

private:
    struct ClipRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // output pixels, half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    struct MeshEntry {
        std::weak_ptr<const void> owner;
        std::uint64_t version = 0;
        double pixelScale = 0;
        std::uint64_t lastFrame = 0;
        std::shared_ptr<const Mesh> mesh;
    };
    // A mesh shared by every shape with the same primitives at the same scale: the many copies
    // of a clip's shapes draw from one mesh that stays in the cache, not from one each.
    struct SharedMesh {
        std::vector<GraphicsPrimitive> primitives;
        double pixelScale = 0;
        std::weak_ptr<const Mesh> mesh;
    };
    std::shared_ptr<const Mesh> sharedMesh(const Graphics& g, double pixelScale);
    // The picture of one run of text at one render scale, shared by the runs of every field
    // with the same text and format (a game's many labels with the same word blit from one
    // texture). On the software renderer it is also kept turned to whole degrees, as that
    // renderer would otherwise sample the texture along long diagonal triangles every frame.
    // Both are copied band by band over their ink (InkPicture).
    struct RunPicture {
        struct Angle {
            InkPicture picture;
            std::uint64_t lastFrame = 0;
        };
        std::string key;
        InkPicture upright;
        SDL_Surface* source = nullptr;  // rendered again on the first turn, kept for the others
        std::vector<Angle> angles;  // by whole degree, once turned
        RunPicture() = default;
        RunPicture(const RunPicture&) = delete;
        RunPicture& operator=(const RunPicture&) = delete;
        ~RunPicture();
    };
    struct TextRun {
        std::shared_ptr<RunPicture> picture;
        float w = 0, h = 0;  // quad size in the field's coordinates
        float ascent = 0;  // baseline below the quad's top
        float x = 0, top = 0;  // the quad's corner in the field's coordinates
        // The text and format of the field's run it shows: valid while the field's version is
        // the entry's, as every change that lays the field out again makes a new version.
        const std::string* text = nullptr;
        const TextFormat* format = nullptr;
    };
    struct TextEntry {
        std::weak_ptr<const void> owner;
        std::uint64_t version = 0;
        double renderScale = 0;
        double pixelScale = 0, scaleFor = 1;  // the last drawing scale and its render scale
        std::uint64_t lastFrame = 0;
        std::vector<TextRun> runs;
    };
    struct ImageTile {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // pixels of the image
    };
    struct ImageEntry {
        std::weak_ptr<const BitmapData> owner;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        std::vector<ImageTile> tiles;
    };

    void drawObject(DisplayObject& obj, const Matrix& parent, double parentAlpha, ClipRect clip);
    void drawGraphics(const DisplayObject& owner, const Graphics& g, const Matrix& m, double alpha);
    // The cache entry of `owner` (made if new: `fresh`), through the object's own pointer to it.
    template <class Entry>
    Entry& entryOf(std::unordered_map<const void*, Entry>& cache, const DisplayObject& owner, bool& fresh);
    // An entry is let go: a live owner's pointer to it is cleared.
    void forgetEntry(const void* key, const std::weak_ptr<const void>& owner);
    void drawChildren(DisplayObjectContainer& box, const Matrix& m, double alpha, ClipRect clip);
    void prefetchInside(DisplayObject& obj) const;
    void drawMesh(const Mesh& mesh, const Matrix& m, double alpha);
    void flushRects();
    void flushTriangles(bool blend);
    void drawTextField(TextField& tf, const Matrix& m, double alpha);
    std::shared_ptr<RunPicture> runPicture(const std::string& text, const TextFormat& format, double renderScale);
    void releaseRuns(TextEntry& e);
    bool drawTurnedRun(TextRun& tr, const std::string& text, const TextFormat& format, double renderScale,
                       const Matrix& m, float x, float y, double alpha);
    void trimTurned();
    void dropAngle(RunPicture::Angle& a);
    void drawBitmap(Bitmap& bmp, const Matrix& m, double alpha);
    // The texture over the quad (x, y, w, h) of local coordinates.
    void drawQuad(SDL_Texture* tex, const Matrix& m, float x, float y, float w, float h, double alpha);
    void copyTexture(SDL_Texture* tex, const SDL_Rect& dst, Uint8 alpha);
    void copyPicture(const InkPicture& picture, const SDL_Rect& dst, double alpha);
    void setClip(const ClipRect& c);
    void sweep();
    static void destroyTiles(ImageEntry& e);

    void setBlend(bool on);

    SDL_Renderer* sdl_;
    bool software_ = false;
    bool blending_ = false;
    std::uint32_t stageColor_ = 0xFFFFFF;
    std::uint32_t barColor_ = 0x000000;
    std::uint64_t frame_ = 0;
    int maxTextureW_ = 0, maxTextureH_ = 0;  // 0: no limit
    Matrix view_;  // stage to output pixels
    Stage* stage_ = nullptr;  // the stage being drawn
    ClipRect stageClip_;
    ClipRect currentClip_;
    Stats stats_;

    std::unordered_map<const void*, MeshEntry> meshes_;
    std::unordered_multimap<std::size_t, SharedMesh> sharedMeshes_;  // by a hash of primitives and scale
    std::unordered_map<const void*, TextEntry> texts_;
    std::unordered_map<const BitmapData*, ImageEntry> images_;
    std::unordered_map<std::string, std::shared_ptr<RunPicture>> pictures_;
    std::size_t turnedBytes_ = 0;

    // Scratch buffers kept between frames.
    std::vector<SDL_Vertex> scratch_;
    std::vector<int> batch_;  // indices of the triangles waiting for one geometry call
    std::vector<SDL_Rect> rects_;  // rectangles of one colour waiting for one fill call
    std::vector<SDL_Rect> pieces_;  // the same cut for the software fill
    SDL_Color rectColor_{};
    bool rectBlend_ = false;
    Mesh textBox_;
};

}  // namespace platform
