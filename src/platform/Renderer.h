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
//     without visiting their subtree.
// Vector graphics are turned into triangles once per Graphics version; text runs and images
// become textures that are kept while their object lives and is drawn now and then. In the
// steady state a frame allocates nothing.
//
// Textures belong to the SDL_Renderer: destroy this Renderer before that SDL_Renderer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "Graphics.h"
#include "Viewport.h"

namespace platform {

class Stage;
class DisplayObject;
class DisplayObjectContainer;
class TextField;
class Bitmap;
class BitmapData;

// Triangles in local coordinates, colours with their own alpha.
struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool opaque = true;  // every vertex has alpha 255: no blending needed at full alpha
    void clear() { vertices.clear(); indices.clear(); opaque = true; }
};

// Tessellates every primitive of `g` (fill, then its line) in drawing order. `pixelScale` is
// how many output pixels one local unit covers; it sets how finely curves are divided.
void tessellate(const Graphics& g, double pixelScale, Mesh& out);
// Triangulates a simple polygon (convex or not, either winding) by ear clipping; appends
// index triples into `points` to `out`. Collinear and repeated points are tolerated.
void triangulatePolygon(const std::vector<Point>& points, std::vector<int>& out);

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
        int visited = 0;    // objects looked at
        int culled = 0;     // skipped as outside the visible area
        int drawCalls = 0;  // geometry batches sent to SDL
        int triangles = 0;
        int textUploads = 0;  // text runs rendered to textures this frame
    };
    const Stats& stats() const { return stats_; }

    // Drops every cached mesh and texture.
    void clearCaches();
    size_t cachedEntries() const { return meshes_.size() + texts_.size() + images_.size(); }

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
        Mesh mesh;
    };
    struct TextRun {
        SDL_Texture* texture = nullptr;
        float w = 0, h = 0;  // quad size in the field's coordinates
        float ascent = 0;    // baseline below the quad's top
    };
    struct TextEntry {
        std::weak_ptr<const void> owner;
        std::uint64_t version = 0;
        double renderScale = 0;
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
    void drawGraphics(const void* key, const DisplayObject& owner, const Graphics& g, const Matrix& m,
                      double alpha);
    void drawMesh(const Mesh& mesh, const Matrix& m, double alpha, SDL_Texture* texture);
    void drawTextField(TextField& tf, const Matrix& m, double alpha);
    void drawBitmap(Bitmap& bmp, const Matrix& m, double alpha);
    void drawQuad(SDL_Texture* tex, const Matrix& m, float x, float y, float w, float h, float u0,
                  float v0, float u1, float v1, double alpha);
    void setClip(const ClipRect& c);
    void sweep();
    static void destroyRuns(TextEntry& e);
    static void destroyTiles(ImageEntry& e);

    void setBlend(bool on);

    SDL_Renderer* sdl_;
    bool blending_ = false;
    std::uint32_t stageColor_ = 0xFFFFFF;
    std::uint32_t barColor_ = 0x000000;
    std::uint64_t frame_ = 0;
    int maxTextureW_ = 0, maxTextureH_ = 0;  // 0: no limit
    Matrix view_;             // stage to output pixels
    Stage* stage_ = nullptr;  // the stage being drawn
    ClipRect stageClip_;
    ClipRect currentClip_;
    Stats stats_;

    std::unordered_map<const void*, MeshEntry> meshes_;
    std::unordered_map<const void*, TextEntry> texts_;
    std::unordered_map<const BitmapData*, ImageEntry> images_;

    // Scratch buffers kept between frames.
    std::vector<SDL_Vertex> scratch_;
    Mesh textBox_;
    std::vector<Point> boxPathA_, boxPathB_;
};

}  // namespace platform
