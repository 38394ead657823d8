// Drawing the display list headless (software renderer) and reading pixels back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/FontEngine.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Viewport.h"

using namespace platform;

namespace {

// Scenes are put together from display objects, drawn by the software SDL renderer into a surface
// in memory, and judged by reading single pixels or counting those that differ from a colour.
// Fixture tests keep a stage, a surface and a renderer for the length of one test, so what the
// renderer cached in one draw() is still there in the next; the cache tests depend on that.
// Expected colours are 0xRRGGBB without alpha, compared with a tolerance that absorbs blending and
// rounding. The plain TEST cases work without the fixture: image decoding, triangulation, viewport
// arithmetic and a scene written to a picture.
constexpr std::uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// The size goes into the drawing and the position into the object, so the local origin is the
// rectangle's top left corner and scaling or turning pivots there. `fillAlpha` belongs to the
// fill; the object's own alpha is set separately by the tests.
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t rgb, double fillAlpha = 1) {
    auto s = make<Shape>();
    s->graphics().beginFill(rgb, fillAlpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// The result is the largest difference among red, green and blue, not their sum, and bits above
// the lower 24 are ignored. For example 0xFF8080 against 0xFF7F7F gives 1.
int channelDiff(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int sh : {16, 8, 0}) d = std::max(d, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    return d;
}

::testing::AssertionResult near(std::uint32_t got, std::uint32_t want, int tol = 3) {
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both colours
    // in hex.
    if (channelDiff(got, want) <= tol) return ::testing::AssertionSuccess();
    char buf[64];
    std::snprintf(buf, sizeof buf, "got %06X, want %06X", got, want);
    return ::testing::AssertionFailure() << buf;
}

// A 200x200 stage drawn by one long-lived renderer onto a surface of the stage's size.
class RendererTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test's body but still run TearDown, so TearDown
    // must cope with a half-made fixture.
    void SetUp() override {
        stage = make<Stage>(200, 200);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGB888));
        ASSERT_TRUE(surface);
        // The software renderer draws straight into the surface's memory, so the surface has to
        // outlive it; as a fixture member it is freed only after TearDown has destroyed the
        // renderer.
        sdl = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<Renderer>(sdl);
    }
    void TearDown() override {
        // The Renderer works through `sdl`, and SDL_DestroyRenderer frees the textures made with
        // it, so the Renderer has to go first.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    void draw() {
        renderer->render(*stage);
        // SDL may queue drawing commands; presenting runs them, so that the surface holds the
        // finished frame when px() reads it.
        SDL_RenderPresent(sdl);
    }
    std::uint32_t px(int x, int y) const { return surfacePixel(surface.get(), x, y); }
    // The region is half-open: x1 and y1 are not read. The default tolerance of 40 passes over
    // faint antialiased edges; tests that demand an untouched area pass 2 instead.
    int countNot(std::uint32_t rgb, int x0, int y0, int x1, int y1, int tol = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (channelDiff(px(x, y), rgb) > tol) ++n;
        return n;
    }

    std::shared_ptr<Stage> stage;
    SurfacePtr surface;
    // Starts null and is owned by hand, so TearDown can tell whether there is a renderer to
    // destroy.
    SDL_Renderer* sdl = nullptr;
    // Held by pointer so that a test can throw the renderer away and build another on the same
    // `sdl`.
    std::unique_ptr<Renderer> renderer;
};

TEST_F(RendererTest, RectangleLandsAtItsPosition) {
    stage->addChild(rect(20, 30, 40, 20, kRed));
    draw();
    // The rectangle covers x 20..60 and y 30..50. The probes stay a pixel or two off its edges,
    // inside and outside, so the rounding of an edge can't decide the result.
    EXPECT_TRUE(near(px(21, 31), kRed));
    EXPECT_TRUE(near(px(58, 48), kRed));
    EXPECT_TRUE(near(px(18, 40), kWhite));
    EXPECT_TRUE(near(px(62, 40), kWhite));
    EXPECT_TRUE(near(px(40, 28), kWhite));
    EXPECT_TRUE(near(px(40, 52), kWhite));
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndBlends) {
    auto half = rect(0, 0, 50, 50, kRed);
    // Half red over white leaves green and blue at 255 * 0.5, about 128, which is the 0xFF8080
    // expected below.
    half->setAlpha(0.5);
    stage->addChild(half);

    auto parent = make<Sprite>();
    parent->setAlpha(0.5);
    parent->setX(100);
    auto quarter = rect(0, 0, 50, 50, kRed);
    // Alphas multiply from parent to child: 0.5 * 0.5 = 0.25, so green and blue keep 255 * 0.75 =
    // 191, or 0xBF.
    quarter->setAlpha(0.5);
    parent->addChild(quarter);
    stage->addChild(parent);

    stage->addChild(rect(0, 100, 50, 50, kRed, 0.5));  // alpha of the fill itself

    draw();
    EXPECT_TRUE(near(px(25, 25), 0xFF8080));
    EXPECT_TRUE(near(px(125, 25), 0xFFBFBF));
    EXPECT_TRUE(near(px(25, 125), 0xFF8080));
}

TEST_F(RendererTest, TransformsRotateScaleAndMirror) {
    // 100x10 turned a quarter clockwise about (100, 20): covers x 90..100, y 20..120.
    auto bar = rect(100, 20, 100, 10, kRed);
    // With y pointing down, 90 degrees takes local (x, y) to (-y, x): the bar's thickness of 0..10
    // ends up left of the pivot and its length runs downwards.
    bar->setRotation(90);
    stage->addChild(bar);

    // A child inside a parent scaled 2x: local (10, 0, 10x10) -> stage (130..150, 10..30).
    auto scaled = make<Sprite>();
    scaled->setX(110);
    scaled->setY(10);
    scaled->setScaleX(2);
    scaled->setScaleY(2);
    scaled->addChild(rect(10, 0, 10, 10, kBlue));
    stage->addChild(scaled);

    // Mirrored: scaleX -1 at x 60 puts local 0..20 at stage 40..60.
    auto mirrored = make<Sprite>();
    mirrored->setX(60);
    mirrored->setY(150);
    mirrored->setScaleX(-1);
    mirrored->addChild(rect(0, 0, 20, 20, kGreen));
    stage->addChild(mirrored);

    draw();
    EXPECT_TRUE(near(px(95, 70), kRed));
    EXPECT_TRUE(near(px(95, 118), kRed));
    EXPECT_TRUE(near(px(105, 70), kWhite));
    // This pixel lies where the bar would be without its turn. It is also the first column to the
    // right of the blue square, which ends at x 150, so neither shape may colour it.
    EXPECT_TRUE(near(px(150, 25), kWhite)) << "unrotated position stays empty";

    EXPECT_TRUE(near(px(131, 11), kBlue));
    EXPECT_TRUE(near(px(148, 28), kBlue));
    EXPECT_TRUE(near(px(128, 20), kWhite));
    EXPECT_TRUE(near(px(152, 20), kWhite));

    EXPECT_TRUE(near(px(45, 160), kGreen));
    // Without the mirroring the green square would cover x 60..80, so this pixel tells the two
    // cases apart.
    EXPECT_TRUE(near(px(65, 160), kWhite));
}

TEST_F(RendererTest, InvisibleSubtreesAndMasksAreNotDrawn) {
    auto hidden = make<Sprite>();
    hidden->addChild(rect(0, 0, 50, 50, kRed));
    // The flag is set on the parent while its child stays visible, so the child can vanish only if
    // the renderer leaves out the whole subtree.
    hidden->setVisible(false);
    stage->addChild(hidden);

    auto zeroAlpha = rect(100, 0, 50, 50, kRed);
    // Zero alpha has to leave the background exactly as it was; the count below allows a
    // difference of no more than 2 per channel.
    zeroAlpha->setAlpha(0);
    stage->addChild(zeroAlpha);

    draw();
    EXPECT_EQ(countNot(kWhite, 0, 0, 200, 200, 2), 0);
}

TEST_F(RendererTest, MaskClipsToItsBoundingBox) {
    // A 100x100 blue square masked by a 20x20 shape at (40, 40); the mask is a sibling.
    auto content = rect(0, 0, 100, 100, kBlue);
    auto mask = rect(40, 40, 20, 20, kRed);
    stage->addChild(content);
    stage->addChild(mask);
    // The mask is on the stage and comes after the content, yet its own red must not be painted:
    // the pixels in the window are expected blue.
    content->setMask(mask);

    // Nested: a masked parent whose child is masked again; only the overlap shows.
    auto outer = make<Sprite>();
    outer->setX(100);
    outer->addChild(rect(0, 100, 100, 100, kGreen));
    // The masks stand in stage coordinates and `outer` is moved by 100, so they are not relative
    // to what they mask. This one covers 110..170 and the inner one 140..200 on both axes; the
    // overlap is 140..170, which gives the 30 * 30 pixels counted below.
    auto outerMask = rect(110, 110, 60, 60, kRed);
    auto innerMask = rect(140, 140, 60, 60, kRed);
    stage->addChild(outerMask);
    stage->addChild(innerMask);
    outer->setMask(outerMask);
    outer->getChildAt(0)->setMask(innerMask);
    stage->addChild(outer);
    // Drawn after the masked ones: no clip left over.
    stage->addChild(rect(0, 150, 50, 50, kRed));

    draw();
    EXPECT_TRUE(near(px(50, 50), kBlue));
    EXPECT_TRUE(near(px(41, 41), kBlue));
    EXPECT_TRUE(near(px(30, 50), kWhite));
    EXPECT_TRUE(near(px(50, 65), kWhite));
    EXPECT_TRUE(near(px(5, 5), kWhite));
    EXPECT_EQ(countNot(kWhite, 0, 0, 100, 100, 2), 400) << "exactly the 20x20 window";

    EXPECT_TRUE(near(px(150, 150), kGreen));
    EXPECT_TRUE(near(px(120, 120), kWhite)) << "outside the inner mask";
    EXPECT_TRUE(near(px(180, 180), kWhite)) << "outside the outer mask";
    EXPECT_EQ(countNot(kWhite, 100, 100, 200, 200, 2), 30 * 30);
    EXPECT_TRUE(near(px(25, 175), kRed));
}

TEST_F(RendererTest, ConcavePolygonLeavesItsNotchEmpty) {
    // A "C": the notch on the right (x 40..80, y 30..70) must stay empty.
    auto c = make<Shape>();
    c->graphics().beginFill(kRed);
    c->graphics().drawPolygon({{0, 0}, {80, 0}, {80, 30}, {40, 30}, {40, 70}, {80, 70}, {80, 100}, {0, 100}});
    // The move by (10, 10) puts the notch at x 50..90 and y 40..80 on the stage; the last two
    // probes lie in it.
    c->setX(10);
    c->setY(10);
    stage->addChild(c);
    draw();
    EXPECT_TRUE(near(px(30, 60), kRed));
    EXPECT_TRUE(near(px(80, 20), kRed));
    EXPECT_TRUE(near(px(80, 100), kRed));
    EXPECT_TRUE(near(px(70, 60), kWhite));
    EXPECT_TRUE(near(px(85, 50), kWhite));
}

TEST_F(RendererTest, LinesAndCurvesDrawWhereTheyShould) {
    auto s = make<Shape>();
    auto& g = s->graphics();
    g.lineStyle(6, kBlue);
    g.drawRect(10, 10, 80, 80);  // outline only: 7..13 is line, the inside is empty
    g.lineStyle(0);
    // The fill begins after the outlined square was drawn, which is why that square's middle is
    // expected to stay white.
    g.beginFill(kRed);
    g.drawCircle(150, 50, 30);
    g.drawRoundRect(110, 120, 80, 60, 40);
    stage->addChild(s);
    draw();
    EXPECT_TRUE(near(px(10, 50), kBlue));
    EXPECT_TRUE(near(px(50, 88), kBlue));
    EXPECT_TRUE(near(px(50, 50), kWhite));
    EXPECT_TRUE(near(px(5, 50), kWhite));

    EXPECT_TRUE(near(px(150, 50), kRed));
    EXPECT_TRUE(near(px(150, 22), kRed));
    // The pixel is about 35 from the circle's centre, beyond its radius of 30, though inside its
    // bounding box. The rounded corner is probed likewise: (112, 122) is about 25 from the
    // corner's centre at (130, 140), where the radius is 20.
    EXPECT_TRUE(near(px(125, 25), kWhite)) << "the circle's box corner";
    EXPECT_TRUE(near(px(150, 150), kRed));
    EXPECT_TRUE(near(px(112, 122), kWhite)) << "a rounded corner";
    EXPECT_TRUE(near(px(112, 150), kRed));
}

TEST_F(RendererTest, TranslucentFillsHaveNoSeams) {
    // Pieces of one fill must neither overlap (darker lines) nor leave gaps (light lines).
    auto s = make<Shape>();
    auto& g = s->graphics();
    // Only a translucent fill can show seams: where two pieces overlap the blend happens twice and
    // gives about 0x4040FF, while a gap leaves white.
    g.beginFill(kBlue, 0.5);
    g.drawRoundRect(10, 10, 180, 80, 50);
    g.drawEllipse(10, 100, 120, 90);
    g.drawPolygon({{140, 100}, {190, 120}, {180, 190}, {150, 170}, {160, 140}});
    stage->addChild(s);
    draw();
    const std::uint32_t half = 0x7F7FFF;
    // Counts the pixels whose centre `inside` accepts but whose colour is not a single blend of
    // the fill. The predicate gets the centre, hence the added 0.5.
    auto odd = [&](int x0, int y0, int x1, int y1, auto inside) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (inside(x + 0.5, y + 0.5) && !near(px(x, y), half, 2)) ++n;
        return n;
    };
    // Only pixels well inside count: edges are where curves are cut into chords.
    EXPECT_EQ(odd(10, 10, 190, 90,
                  [](double x, double y) {
                      // Clamping finds the nearest point of the rectangle spanned by the corner
                      // centres; a pixel counts when it is less than 24 from there. The real
                      // centres are at 35 and 165 with radius 25, so the tested area is one pixel
                      // smaller all round. For instance (18, 18) is about 25.5 from (36, 36) and
                      // is left out.
                      const double cx = std::clamp(x, 36.0, 164.0), cy = std::clamp(y, 36.0, 64.0);
                      return x > 11 && x < 189 && y > 11 && y < 89 && std::hypot(x - cx, y - cy) < 24;
                  }),
              0);
    EXPECT_EQ(odd(10, 100, 130, 190,
                  [](double x, double y) {
                      // The ellipse has its centre at (70, 145) and radii 60 and 45; the test uses
                      // radii 2 smaller to keep clear of the chords.
                      const double dx = (x - 70) / 58, dy = (y - 145) / 43;
                      return dx * dx + dy * dy < 1;
                  }),
              0);
    EXPECT_TRUE(near(px(170, 150), half, 2));
}

// A fill with an opaque line round it is drawn unfaded as the line's outline under the inside
// in the fill's colour: the pixels must be those of the fill drawn first and the line over it.
TEST_F(RendererTest, AFilledShapeWithALineHasThePixelsOfItsFillUnderItsLine) {
    struct Case {
        const char* name;
        void (*draw)(Graphics&);
        // The margin moves the outline inwards, which leaves out the inner half of the line and
        // the blended pixels next to it.
        bool (*inside)(double x, double y, double margin);  // in the shape's own space
    };
    // The shapes are centred on their origin, so a pose turns and scales them about the middle and
    // its x and y say where the middle lands.
    const Case shapes[] = {
        {"ellipse", [](Graphics& g) { g.drawEllipse(-70, -45, 140, 90); },
         [](double x, double y, double d) { return std::hypot(x / (70 - d), y / (45 - d)) < 1; }},
        {"round rect", [](Graphics& g) { g.drawRoundRect(-75, -50, 150, 100, 40); },
         [](double x, double y, double d) {
             const double cx = std::clamp(x, -55.0, 55.0), cy = std::clamp(y, -30.0, 30.0);
             return std::abs(x) < 75 - d && std::abs(y) < 50 - d && std::hypot(x - cx, y - cy) < 20 - d;
         }},
        {"rect", [](Graphics& g) { g.drawRect(-70, -40, 140, 80); },
         [](double x, double y, double d) { return std::abs(x) < 70 - d && std::abs(y) < 40 - d; }},
    };
    struct Pose {
        double x, y, scale, rotation;
    };
    // The fractional positions put edges between pixels, and the scales and turns run the same
    // outlines through both upright and slanted edges.
    const Pose poses[] = {{100, 100, 1, 0}, {100.3, 99.6, 0.55, 0}, {100.2, 100.7, 1, 33}, {99.5, 100, 0.7, -71}};
    auto pose = [](DisplayObject& o, const Pose& p) {
        o.setX(p.x);
        o.setY(p.y);
        o.setScaleX(p.scale);
        o.setScaleY(p.scale);
        o.setRotation(p.rotation);
    };
    // Copies the picture row by row, so pixel (x, y) is found at y * 200 + x. A copy is needed
    // because the next draw overwrites the surface.
    auto frame = [&]() {
        draw();
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) out.push_back(px(x, y));
        return out;
    };
    for (const auto& c : shapes) {
        for (const auto& p : poses) {
            SCOPED_TRACE(::testing::Message() << c.name << " scale " << p.scale << " turned " << p.rotation);
            auto both = make<Shape>();
            both->graphics().beginFill(kBlue);
            both->graphics().lineStyle(6, kRed);
            c.draw(both->graphics());
            pose(*both, p);
            stage->addChild(both);
            const auto together = frame();
            // The two ways of drawing must not be on the stage together, or each picture would
            // contain the other.
            stage->removeChild(both);

            auto fill = make<Shape>(), line = make<Shape>();
            fill->graphics().beginFill(kBlue);
            c.draw(fill->graphics());
            line->graphics().lineStyle(6, kRed);
            c.draw(line->graphics());
            pose(*fill, p);
            pose(*line, p);
            stage->addChild(fill);
            // Added after the fill, so the line lies on top of it, in the order that the combined
            // shape has to imitate.
            stage->addChild(line);
            const auto apart = frame();
            stage->removeChild(fill);
            stage->removeChild(line);

            int differ = 0;
            // Compared for exact equality, without a tolerance: a single blended edge pixel that
            // comes out differently fails the test.
            for (std::size_t i = 0; i < apart.size(); ++i) differ += together[i] != apart[i];
            EXPECT_EQ(differ, 0);
            // Inside the line the fill shows everywhere: no seams of the background.
            int holes = 0, inner = 0;
            const double turn = p.rotation * M_PI / 180;
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
                    // Undoes the pose for a pixel's centre: take away the position, turn back by
                    // the same angle, divide by the scale. For the pose at x 100.3 with scale
                    // 0.55, pixel 127 gives dx = 27.2 and a local x of about 49.5.
                    const double lx = (dx * std::cos(turn) + dy * std::sin(turn)) / p.scale;
                    const double ly = (-dx * std::sin(turn) + dy * std::cos(turn)) / p.scale;
                    // The margin has two parts: 3 is the inner half of the 6 wide line in local
                    // units, and 1.5 / scale is one and a half screen pixels for the blended edge.
                    // At scale 0.55 that makes about 5.7.
                    if (!c.inside(lx, ly, 3 + 1.5 / p.scale)) continue;
                    ++inner;
                    holes += !near(together[static_cast<std::size_t>(y * 200 + x)], kBlue, 0);
                }
            }
            // Guards against a test of nothing: if the inverse pose or the margin were wrong, few
            // pixels might be looked at and no hole found. The smallest case, the ellipse at scale
            // 0.55, has about 2400.
            EXPECT_GT(inner, 1000);
            EXPECT_EQ(holes, 0);
        }
    }
}

TEST_F(RendererTest, KoreanTextDrawsInsideItsBox) {
    TextFormat f;
    f.size = 36;
    f.color = kBlue;
    // A machine without a suitable font skips the test, since missing glyphs say nothing about the
    // drawing.
    if (!FontEngine::instance().available(f)) GTEST_SKIP() << "no Hangul font on this machine";
    auto tf = make<TextField>();
    tf->setDefaultTextFormat(f);
    tf->setWidth(180);
    tf->setHeight(60);
    tf->setText("안녕하세요");
    tf->setX(10);
    tf->setY(20);
    stage->addChild(tf);
    draw();
    const int inside = countNot(kWhite, 10, 20, 190, 80);
    EXPECT_GT(inside, 300);
    // Nothing may spill below the field, whose box ends at y 80.
    EXPECT_EQ(countNot(kWhite, 0, 90, 200, 200), 0);
    int blue = 0;
    for (int y = 20; y < 80; ++y)
        for (int x = 10; x < 190; ++x)
            if (near(px(x, y), kBlue, 30)) ++blue;
    // Antialiased edge pixels are mixed with white, so the tolerance of 30 counts those that are
    // nearly solid ink.
    EXPECT_GT(blue, 50) << "glyphs in the format's colour";

    // A new text is drawn; the cached texture of the old one is not.
    const int before = inside;
    tf->setText("가");
    draw();
    // One syllable in place of five must leave less than half the ink; a stale picture would leave
    // the count as it was.
    EXPECT_LT(countNot(kWhite, 10, 20, 190, 80), before / 2);
}

TEST_F(RendererTest, RotatedTextAndFieldBackground) {
    TextFormat f;
    f.size = 30;
    f.color = 0xFFFFFF;
    auto tf = make<TextField>();
    tf->setDefaultTextFormat(f);
    tf->setWidth(150);
    tf->setHeight(40);
    // The background is drawn whether or not a font is found, so the position of the turned box
    // can be checked on any machine and only the glyph check depends on the font.
    tf->setBackground(true, 0x000000);
    tf->setText("한글");
    // Turned a quarter: the box covers x 60..100, y 20..170.
    tf->setX(100);
    tf->setY(20);
    tf->setRotation(90);
    stage->addChild(tf);
    draw();
    EXPECT_TRUE(near(px(62, 160), 0x000000));
    EXPECT_TRUE(near(px(98, 165), 0x000000));
    EXPECT_TRUE(near(px(105, 100), kWhite));
    EXPECT_TRUE(near(px(120, 30), kWhite)) << "the unrotated box stays empty";
    if (FontEngine::instance().available(f)) {
        int light = 0;
        for (int y = 20; y < 170; ++y)
            for (int x = 60; x < 100; ++x)
                if (channelDiff(px(x, y), 0) > 100) ++light;
        EXPECT_GT(light, 100) << "white glyphs on the black box";
    }
}

TEST_F(RendererTest, BitmapsDrawTheirPixels) {
    // Bitmap colours are 0xAARRGGBB, unlike the fill colours above, so an opaque pixel needs the
    // leading FF.
    auto data = BitmapData::create(20, 10, 0xFF00FF00);
    ASSERT_TRUE(data);
    data->fillRect(10, 0, 10, 10, 0xFFFF0000);
    auto bmp = make<Bitmap>(data);
    bmp->setX(50);
    bmp->setY(50);
    // Scaled by 2, the bitmap covers x 50..90 and y 50..70, with the green half up to x 70 and the
    // red half from there on.
    bmp->setScaleX(2);
    bmp->setScaleY(2);
    stage->addChild(bmp);
    EXPECT_DOUBLE_EQ(bmp->width(), 40);
    EXPECT_FALSE(bmp->isInteractive());
    draw();
    EXPECT_TRUE(near(px(55, 55), kGreen));
    EXPECT_TRUE(near(px(85, 65), kRed));
    EXPECT_TRUE(near(px(95, 75), kWhite));

    // A change of the pixels is uploaded again.
    data->fillRect(0, 0, 10, 10, 0xFF0000FF);
    draw();
    EXPECT_TRUE(near(px(55, 55), kBlue));

    // Half-transparent pixels blend.
    bmp->setBitmapData(BitmapData::create(20, 10, 0x80FF0000));
    draw();
    EXPECT_TRUE(near(px(55, 55), 0xFF7F7F, 4));
}

TEST_F(RendererTest, CachesFollowChangesAndAreReusedOtherwise) {
    auto s = rect(10, 10, 50, 50, kRed);
    stage->addChild(s);
    auto tf = make<TextField>();
    tf->setText("단어 unit 1");
    tf->setY(100);
    stage->addChild(tf);
    draw();
    draw();
    // The counters describe the last frame alone: the first draw had to render the text, the
    // second must not.
    EXPECT_EQ(renderer->stats().textUploads, 0) << "an unchanged text is not rendered again";

    // The object stays the same and only its drawing changes, so the renderer has to notice the
    // new content and not merely a new object.
    s->graphics().clear();
    s->graphics().beginFill(kBlue);
    s->graphics().drawRect(0, 0, 50, 50);
    draw();
    EXPECT_TRUE(near(px(30, 30), kBlue));

    // A centred field made wider shows its unchanged text moved to the new centre.
    TextFormat centred;
    centred.align = TextFormat::Align::Center;
    tf->setDefaultTextFormat(centred);
    tf->setText("단어");
    tf->setWidth(100);
    draw();
    // Finds the first column with ink in the field's rows, or -1 if there is none. Two blank
    // pictures would give a difference of 0 and fail the check for 50.
    auto leftmostInk = [&] {
        for (int x = 0; x < 200; ++x)
            if (countNot(kWhite, x, 100, x + 1, 140) > 0) return x;
        return -1;
    };
    const int before = leftmostInk();
    // Widening from 100 to 200 moves the field's centre from x 50 to x 100, so the same ink has to
    // start 50 further right.
    tf->setWidth(200);
    draw();
    EXPECT_NEAR(leftmostInk() - before, 50, 2);

    // A removed object's cached drawing is not used for the one that replaces it.
    stage->removeChild(s);
    // Dropping the last reference frees the shape, and the next one may be allocated at the same
    // address. A cache that told objects apart by address alone would then show the old red
    // drawing.
    s.reset();
    stage->addChild(rect(10, 10, 50, 50, kGreen));
    draw();
    EXPECT_TRUE(near(px(30, 30), kGreen));
}

// Outlines whose corners lie far beyond the output (beyond the range of a pixel number) still
// fill the part of it they cover.
TEST_F(RendererTest, AShapeFarLargerThanTheOutputFillsWhatItCovers) {
    auto s = make<Shape>();
    s->graphics().beginFill(kBlue);
    s->graphics().lineStyle(4, kRed);
    // The corners reach 5e11 from the centre, where a 32-bit integer ends near 2.1e9. The red line
    // lies far outside the output, so both probes must read the fill.
    s->graphics().drawEllipse(-5e11, -3e11, 1e12, 6e11);
    s->setX(100);
    s->setY(100);
    stage->addChild(s);
    draw();
    EXPECT_TRUE(near(px(100, 100), kBlue));
    EXPECT_TRUE(near(px(5, 195), kBlue));
}

// A shape and a text not drawn for a long while lose their cached drawing, and a renderer made
// anew starts from nothing; either way they must be drawn right (no stale entry is used).
TEST_F(RendererTest, ObjectsOutliveTheirCachedDrawingAndTheirRenderer) {
    auto s = rect(10, 10, 50, 50, kRed);
    auto tf = make<TextField>();
    tf->setText("단어");
    tf->setY(100);
    stage->addChild(s);
    stage->addChild(tf);
    draw();
    // Kept to compare against later: text that is rendered again must give exactly the same number
    // of inked pixels.
    const int inked = countNot(kWhite, 0, 100, 200, 140);
    ASSERT_GT(inked, 10);
    s->setVisible(false);
    tf->setVisible(false);
    for (int i = 0; i < 1000; ++i) draw();  // past the time an idle entry is kept
    s->setVisible(true);
    tf->setVisible(true);
    draw();
    EXPECT_TRUE(near(px(35, 35), kRed));
    EXPECT_EQ(countNot(kWhite, 0, 100, 200, 140), inked);

    // Destroyed before the new one is made, so two renderers don't exist on the same `sdl` at
    // once. The shape's drawing is changed in between as well, and the new renderer has to pick up
    // that change.
    renderer.reset();
    renderer = std::make_unique<Renderer>(sdl);
    s->graphics().clear();
    s->graphics().beginFill(kBlue);
    s->graphics().drawRect(0, 0, 50, 50);
    draw();
    EXPECT_TRUE(near(px(35, 35), kBlue));
    EXPECT_EQ(countNot(kWhite, 0, 100, 200, 140), inked);
}

// Shapes drawn alike share one mesh; a change to one of them shows on it alone, and a shape that
// comes to draw like another again (or one drawn after all the others went) still looks right.
TEST_F(RendererTest, ShapesThatDrawAlikeShareAMeshThatNoChangeLeaksThrough) {
    std::vector<std::shared_ptr<Shape>> copies;
    for (int i = 0; i < 3; ++i) {
        // The squares start at x 10, 70 and 130, so their centres are near 35, 95 and 155.
        copies.push_back(rect(10 + 60 * i, 10, 50, 50, kRed));
        stage->addChild(copies.back());
    }
    draw();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(px(35 + 60 * i, 35), kRed)) << i;

    auto& g = copies[1]->graphics();
    g.clear();
    g.beginFill(kBlue);
    g.drawRect(0, 0, 50, 50);
    draw();
    EXPECT_TRUE(near(px(35, 35), kRed));
    EXPECT_TRUE(near(px(95, 35), kBlue));
    EXPECT_TRUE(near(px(155, 35), kRed));

    g.clear();
    g.beginFill(kRed);
    g.drawRect(0, 0, 50, 50);
    // The middle square has just been given back the primitives of the others while the first one
    // shrinks to x 10..35. Scale therefore has to be told apart from content: (30, 35) stays red
    // and (40, 35) turns white.
    copies[0]->setScaleX(0.5);  // the same primitives at another scale
    draw();
    EXPECT_TRUE(near(px(95, 35), kRed));
    EXPECT_TRUE(near(px(30, 35), kRed));
    EXPECT_TRUE(near(px(40, 35), kWhite));

    for (auto& c : copies) stage->removeChild(c);
    // With the list cleared the shapes themselves are gone, and a frame is drawn without them
    // before a new shape appears.
    copies.clear();
    draw();
    stage->addChild(rect(10, 100, 50, 50, kGreen));
    draw();
    EXPECT_TRUE(near(px(35, 125), kGreen));
}

TEST_F(RendererTest, FieldsWithTheSameTextShareOnePictureAndAChangingTextLeavesNoneBehind) {
    std::vector<std::shared_ptr<TextField>> words;
    for (int i = 0; i < 3; ++i) {
        words.push_back(make<TextField>());
        words.back()->setText("사과");
        words.back()->setY(i * 30.0);
        stage->addChild(words.back());
    }
    auto score = make<TextField>();
    score->setY(120);
    stage->addChild(score);
    // The score changes in each of the 20 frames, so 19 of its pictures go out of use; the count
    // below shows that they don't pile up.
    for (int frame = 0; frame < 20; ++frame) {
        score->setText("점수 " + std::to_string(frame));
        draw();
    }
    EXPECT_EQ(renderer->cachedRunPictures(), 2u) << "one for the three words, one for the score shown now";
    EXPECT_EQ(renderer->stats().textUploads, 1) << "only the score's new text is rendered";
    words[0]->setText("바나나");
    draw();
    // The old word is still shown by two fields and has to stay; with the new word and the score
    // that makes three.
    EXPECT_EQ(renderer->cachedRunPictures(), 3u);
}

TEST_F(RendererTest, ObjectsOffTheStageAreSkippedWithTheirSubtrees) {
    // A tall list scrolled so that only its first rows are on the stage.
    auto list = make<Sprite>();
    for (int i = 0; i < 100; ++i) {
        auto row = make<Sprite>();
        row->setY(i * 50);
        row->addChild(rect(0, 0, 200, 40, i % 2 ? kRed : kBlue));
        row->addChild(rect(10, 10, 20, 20, kGreen));
        list->addChild(row);
    }
    // Row i lies at 50 * i - 1000, so row 20 is at y 0 and row 24 would start at 200, just below
    // the stage.
    list->setY(-1000);  // rows 20..23 show
    stage->addChild(list);
    draw();
    EXPECT_TRUE(near(px(100, 5), kBlue)) << "row 20";
    EXPECT_TRUE(near(px(100, 55), kRed)) << "row 21";
    EXPECT_TRUE(near(px(20, 70), kGreen));
    // At first a row is entered and each of its pieces skipped by its own bounds...
    const auto& st = renderer->stats();
    EXPECT_GE(st.culled, 2 * 96);
    // The 2 stands for the stage and the list, the 3 for a row with its two pieces. Drawing needs
    // at most 8 calls here, for four rows of two pieces.
    EXPECT_LE(st.visited, 2 + 100 * 3) << "each object is looked at once";
    EXPECT_LE(st.drawCalls, 10);
    // ...and once the rows have stayed as they are, a row off the stage is one test, however
    // far the list scrolls.
    for (int frame = 0; frame < 3; ++frame) {
        // At the last step the list is at -1020, so row 20 is cut at the top and row 24 comes in
        // at 180. Five rows show, which is the 5 * 2 pieces allowed below.
        list->setY(-1000 - frame * 10);
        draw();
    }
    EXPECT_LE(st.visited, 2 + 100 + 5 * 2);
    EXPECT_TRUE(near(px(100, 5), kBlue)) << "row 20";
    EXPECT_TRUE(near(px(20, 50), kGreen)) << "row 21";
}

// A subtree off the stage is skipped by the bounds it keeps; every kind of change below it
// that brings something onto the stage must show at once.
TEST_F(RendererTest, AChangeDeepInAKeptSubtreeShowsAtOnce) {
    // Each case changes something that lies off the stage so that it comes into view. `inner` is
    // at x 300, so a local x of -250 lands at 50.
    struct Case {
        const char* name;
        void (*change)(Sprite& inner, Shape& piece);
    };
    const Case cases[] = {
        {"a piece moved", [](Sprite&, Shape& piece) { piece.setX(-350); }},
        {"a piece scaled", [](Sprite&, Shape& piece) { piece.setScaleX(-2.5); }},
        {"a piece turned", [](Sprite&, Shape& piece) { piece.setRotation(180); }},
        {"a piece drawn again",
         [](Sprite&, Shape& piece) {
             piece.graphics().clear();
             piece.graphics().beginFill(kRed);
             piece.graphics().drawRect(-250, 0, 40, 40);
         }},
        {"the container's own drawing",
         [](Sprite& inner, Shape&) {
             inner.graphics().beginFill(kRed);
             inner.graphics().drawRect(-250, 0, 40, 40);
         }},
        {"a piece added", [](Sprite& inner, Shape&) { inner.addChild(rect(-250, 0, 40, 40, kRed)); }},
        {"a text grown",
         [](Sprite& inner, Shape&) {
             auto tf = make<TextField>();
             tf->setX(-400);
             tf->setWidth(10);
             inner.addChild(tf);
         }},
        {"a picture changed",
         [](Sprite& inner, Shape&) {
             // One pixel wide and at -301 + 300 = -1, so it ends exactly at the stage's left edge
             // and doesn't show yet.
             auto bmp = make<Bitmap>(BitmapData::create(1, 1, 0xFFFF0000));
             bmp->setX(-301);
             inner.addChild(bmp);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stage->removeChildren();
        auto outer = make<Sprite>();
        auto inner = make<Sprite>();
        auto piece = make<Shape>();  // drawn at x 400..440: off the 200 px stage
        piece->graphics().beginFill(kRed);
        piece->graphics().drawRect(100, -20, 40, 40);
        inner->setX(300);
        inner->addChild(piece);
        outer->addChild(inner);
        stage->addChild(outer);
        // Several unchanged frames let the renderer settle on the subtree's bounds; a single draw
        // would not put kept bounds to the test.
        for (int i = 0; i < 3; ++i) draw();
        ASSERT_EQ(countNot(kWhite, 0, 0, 200, 200), 0);
        c.change(*inner, *piece);
        // For this case and the picture below, `change` has only added an object off the stage.
        // The real test is to let the frames settle again and then make that object grow; it is
        // child 1 because `piece` is child 0.
        if (std::string(c.name) == "a text grown") {
            auto* tf = inner->getChildAt(1)->asTextField();
            ASSERT_TRUE(tf);
            draw();  // settled again with the field still off the stage
            draw();
            // The field has no text, so its background is what makes it visible.
            tf->setBackground(true, kRed);
            tf->setWidth(400);  // from x -100 to 300 on the stage
        }
        if (std::string(c.name) == "a picture changed") {
            draw();
            draw();
            static_cast<Bitmap&>(*inner->getChildAt(1)).setBitmapData(BitmapData::create(100, 40, 0xFFFF0000));
        }
        draw();
        EXPECT_GT(countNot(kWhite, 0, 0, 200, 200), 100);
    }
}

TEST_F(RendererTest, ScreenshotMatchesTheStageAndScales) {
    stage->addChild(rect(0, 0, 100, 100, kRed));
    const std::string path = "renderer_test_shot.png";
    // Written from the stage itself, without the fixture's renderer. At scale 0.5 the 200x200
    // stage becomes 100x100 and the red quarter ends at 50.
    ASSERT_TRUE(writeScreenshot(*stage, path, 0.5));
    auto back = BitmapData::load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 100);
    EXPECT_TRUE(near(back->getPixel32(25, 25) & 0xFFFFFF, kRed));
    EXPECT_TRUE(near(back->getPixel32(75, 75) & 0xFFFFFF, kWhite));
    std::remove(path.c_str());

    // A scale of zero and an empty path have to be reported as failures.
    EXPECT_FALSE(renderStageToSurface(*stage, 0));
    EXPECT_FALSE(writeScreenshot(*stage, ""));
}

TEST(BitmapDataTest, DecodesImageBytesAndRejectsOthers) {
    auto src = BitmapData::create(3, 2, 0xFF112233);
    ASSERT_TRUE(src);
    // A translucent pixel shows whether alpha survives being written to PNG and decoded again.
    src->setPixel32(2, 1, 0x80FFFFFF);
    const std::string path = "bitmap_test.png";
    ASSERT_TRUE(savePng(src->surface(), path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());

    auto d = BitmapData::decode(bytes.str());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width(), 3);
    EXPECT_EQ(d->height(), 2);
    EXPECT_EQ(d->getPixel32(0, 0), 0xFF112233u);
    EXPECT_EQ(d->getPixel32(2, 1), 0x80FFFFFFu);
    EXPECT_EQ(d->getPixel32(3, 0), 0u) << "outside";

    EXPECT_FALSE(BitmapData::decode(""));
    EXPECT_FALSE(BitmapData::decode("<html>not found</html>"));
    // Twenty bytes hold the PNG signature and the start of the header chunk, up to the width. The
    // data is recognisable as a PNG but can't be decoded.
    EXPECT_FALSE(BitmapData::decode(bytes.str().substr(0, 20))) << "a cut-off download";
    EXPECT_FALSE(BitmapData::create(0, 5));
    EXPECT_FALSE(BitmapData::create(BitmapData::kMaxSide + 1, 1));
    EXPECT_FALSE(BitmapData::load("no/such/file.png"));

    Bitmap b(d);
    EXPECT_EQ(b.contentBounds().width, 3);
    EXPECT_TRUE(b.hitContent(1, 1));
    EXPECT_FALSE(Bitmap().contentBounds().width > 0);
}

// The shoelace formula: cross products of neighbouring corners are summed, the last corner paired
// with the first, and half the absolute value is the area. For the 10x10 square the sum is 200 and
// the area 100. Taking the absolute value makes the winding irrelevant.
double polygonArea(const std::vector<Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) / 2;
}

TEST(TriangulateTest, TrianglesCoverExactlyThePolygon) {
    struct Case {
        const char* name;
        std::vector<Point> pts;
        // Zero means that no area was worked out by hand and polygonArea() supplies it. The L
        // shape's 64 is 10 * 4 + 4 * 6.
        double area;
    };
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"square, other winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 64},
        {"star", {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}}, 0},
        {"collinear and repeated points", {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 100},
        {"comb",
         {{0, 0},
          {30, 0},
          {30, 20},
          {25, 20},
          {25, 5},
          {20, 5},
          {20, 20},
          {15, 20},
          {15, 5},
          {10, 5},
          {10, 20},
          {5, 20},
          {5, 5},
          {0, 5}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tri;
        // The output is a flat list of indices into the points, three to a triangle.
        triangulatePolygon(c.pts, tri);
        ASSERT_EQ(tri.size() % 3, 0u);
        // Each triangle adds a positive area, so an overlap makes the sum too large and a gap
        // makes it too small.
        double sum = 0;
        for (size_t i = 0; i < tri.size(); i += 3)
            sum += polygonArea({c.pts[tri[i]], c.pts[tri[i + 1]], c.pts[tri[i + 2]]});
        const double want = c.area > 0 ? c.area : polygonArea(c.pts);
        EXPECT_NEAR(sum, want, 1e-6) << "overlapping or missing triangles";
    }
    std::vector<int> none;
    triangulatePolygon({{0, 0}, {5, 5}, {10, 10}}, none);
    EXPECT_TRUE(none.empty()) << "a flat polygon has no area";
}

TEST(ViewportTest, FitsTheStageWithBarsAndMapsPointsBack) {
    struct Case {
        int w, h;
        double scale, offX, offY;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the space left over is
    // halved between the bars. For 1920x1080 that is 0.5625; the stage is then 607.5 wide and
    // (1920 - 607.5) / 2 = 656.25 is left on either side.
    const Case cases[] = {
        {1080, 1920, 1.0, 0, 0},  // exact
        {540, 960, 0.5, 0, 0},  // same shape, smaller
        {1920, 1080, 0.5625, 656.25, 0},  // wide: bars left and right
        {1080, 2400, 1.0, 0, 240},  // tall phone: bars top and bottom
        {800, 600, 0.3125, 231.25, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Viewport v = Viewport::fit(c.w, c.h);
        EXPECT_DOUBLE_EQ(v.scale, c.scale);
        EXPECT_DOUBLE_EQ(v.offsetX, c.offX);
        EXPECT_DOUBLE_EQ(v.offsetY, c.offY);
        for (Point s : {Point{0, 0}, Point{540, 960}, Point{1079, 1919}, Point{12.5, 1800}}) {
            const Point w = v.stageToWindow(s.x, s.y);
            const Point back = v.windowToStage(w.x, w.y);
            EXPECT_NEAR(back.x, s.x, 1e-9);
            EXPECT_NEAR(back.y, s.y, 1e-9);
            EXPECT_TRUE(v.windowPointOnStage(w.x, w.y));
        }
        // The window's centre is the stage's centre.
        const Point mid = v.windowToStage(c.w / 2.0, c.h / 2.0);
        EXPECT_NEAR(mid.x, 540, 1e-9);
        EXPECT_NEAR(mid.y, 960, 1e-9);
        const auto r = v.stagePixels();
        // The scaled size need not be whole, such as 607.5 here, so a deviation of one pixel is
        // allowed.
        EXPECT_NEAR(r.w, 1080 * c.scale, 1);
        EXPECT_NEAR(r.h, 1920 * c.scale, 1);
    }
    // A press in a side bar lands outside the stage.
    const Viewport wide = Viewport::fit(1920, 1080);
    EXPECT_FALSE(wide.windowPointOnStage(100, 500));
    // The mapping goes on beyond the stage instead of clamping: (100 - 656.25) / 0.5625 is about
    // -989.
    EXPECT_LT(wide.windowToStage(100, 500).x, 0);
    EXPECT_FALSE(wide.windowPointOnStage(1900, 500));
    // A minimised window does not divide by zero.
    const Viewport zero = Viewport::fit(0, 0);
    EXPECT_EQ(zero.windowToStage(10, 10).x, 0);
}

TEST_F(RendererTest, LetterboxedStageKeepsDrawingInsideTheBars) {
    // The 200x200 target shows a 100x200 stage with bars of 50 on each side.
    stage = make<Stage>(100, 200);
    // At scale 1 with an offset of 50 this would reach from x 0 to 300 on the target, over both
    // bars, unless drawing is clipped to the stage.
    stage->addChild(rect(-50, 0, 300, 200, kRed));  // wider than the stage
    draw();
    EXPECT_TRUE(near(px(25, 100), 0x000000)) << "left bar";
    EXPECT_TRUE(near(px(175, 100), 0x000000)) << "right bar";
    EXPECT_TRUE(near(px(60, 100), kRed));
    EXPECT_TRUE(near(px(140, 100), kRed));
}

// A scene to look at: Korean labels, shapes, a normal and a pressed button.
TEST(RendererScene, WritesAPictureOfATestScene) {
    auto stage = make<Stage>(540, 960);
    auto bg = make<Shape>();
    bg->graphics().beginFill(0xFFF4D6);
    bg->graphics().drawRect(0, 0, 540, 960);
    stage->addChild(bg);

    auto title = make<TextField>();
    TextFormat tfm;
    tfm.size = 48;
    tfm.bold = true;
    tfm.color = 0x4A2C8F;
    tfm.align = TextFormat::Align::Center;
    title->setDefaultTextFormat(tfm);
    title->setWidth(540);
    title->setHeight(70);
    title->setText("안녕하세요! 단어 공부");
    title->setY(40);
    stage->addChild(title);

    // A pressed button is shifted by (4, 8) together with its label, is darker and has no shadow.
    auto makeButton = [&](double x, double y, bool pressed, const std::string& label) {
        auto b = make<Sprite>();
        auto& g = b->graphics();
        if (!pressed) {
            // Drawn first so that it lies under the button, and before the line style is set so
            // that it gets no outline.
            g.beginFill(0x000000, 0.25);
            g.drawRoundRect(6, 10, 200, 90, 40);  // shadow
        }
        g.beginFill(pressed ? 0x2E7D32 : 0x43A047);
        g.lineStyle(4, 0x1B5E20);
        g.drawRoundRect(pressed ? 4 : 0, pressed ? 8 : 0, 200, 90, 40);
        auto t = make<TextField>();
        TextFormat f;
        f.size = 40;
        f.color = 0xFFFFFF;
        f.align = TextFormat::Align::Center;
        t->setDefaultTextFormat(f);
        t->setWidth(200);
        t->setHeight(60);
        t->setText(label);
        t->setX(pressed ? 4 : 0);
        t->setY((pressed ? 8 : 0) + 20);
        b->addChild(t);
        b->setX(x);
        b->setY(y);
        stage->addChild(b);
    };
    makeButton(40, 160, false, "시작");
    makeButton(300, 160, true, "눌림");

    auto shapes = make<Shape>();
    auto& g = shapes->graphics();
    g.beginFill(0xE53935);
    g.drawCircle(120, 400, 70);
    g.beginFill(0x1E88E5, 0.7);
    g.drawEllipse(160, 340, 200, 110);
    // The fill ends here so that the polygon after it is drawn as an outline alone.
    g.endFill();
    g.lineStyle(8, 0xFB8C00);
    g.drawPolygon({{380, 320}, {500, 420}, {440, 440}, {420, 520}, {340, 430}});
    stage->addChild(shapes);

    auto star = make<Shape>();
    star->graphics().beginFill(0xFDD835);
    star->graphics().lineStyle(3, 0x8D6E00);
    star->graphics().drawPolygon(
        {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}});
    star->setX(220);
    star->setY(560);
    // The turn is about the star's local origin, a corner of its box, so its middle moves as well.
    star->setRotation(15);
    stage->addChild(star);

    auto note = make<TextField>();
    TextFormat nf;
    nf.size = 30;
    nf.color = 0x333333;
    note->setDefaultTextFormat(nf);
    // The text is longer than the field is wide and mixes Hangul with Latin words, so the picture
    // shows line breaks as well as the border and background.
    note->setWordWrap(true);
    note->setMultiline(true);
    note->setBorder(true);
    note->setBackground(true, 0xFFFFFF);
    note->setWidth(460);
    note->setHeight(200);
    note->setText("사과는 영어로 apple 입니다. 바나나는 banana 이고, 포도는 grape 입니다.");
    note->setX(40);
    note->setY(700);
    stage->addChild(note);

    auto tilted = make<TextField>();
    TextFormat tf2;
    tf2.size = 34;
    tf2.color = 0xC2185B;
    tilted->setDefaultTextFormat(tf2);
    tilted->setWidth(260);
    tilted->setHeight(50);
    tilted->setText("기울어진 글자");
    tilted->setX(330);
    tilted->setY(560);
    tilted->setRotation(-20);
    stage->addChild(tilted);

    // The picture stays in the temporary directory to be looked at. The test itself checks that it
    // can be written and read back, with one picture pixel to a stage unit across.
    const std::string png = (std::filesystem::temp_directory_path() / "tamsel_renderer_scene.png").string();
    ASSERT_TRUE(writeScreenshot(*stage, png));
    auto back = BitmapData::load(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 540);
}

}  // namespace
