// The benchmarks' references (bench/Reference.h) draw what the display list draws: the same
// pixels and the same numbers of rectangles, triangles and copies, frame after frame, upright
// and turned, at the stage's own size and in a half-size window. A reference that drew less
// (or the renderer more) would make the benchmarks' ratios meaningless.
#include <gtest/gtest.h>

#include <string>

#include "FrameCompare.h"
#include "Reference.h"
#include "platform/Runtime.h"

namespace {

// Draws the stage and the reference's picture of it, and compares pixels and counts.
template <class Reference>
bench::DrawCounts expectSameFrame(platform::Stage& stage, bench::SoftwareTarget& ours, bench::SoftwareTarget& theirs,
                                  Reference& reference) {
    ours.draw(stage);
    bench::DrawCounts counts;
    reference.draw(counts);
    EXPECT_EQ(bench::pixelDifference(ours, theirs), "");
    EXPECT_EQ(bench::countsOf(ours.renderer->stats()), counts);
    return counts;
}

class RendererReference : public ::testing::TestWithParam<int> {
protected:
    int width() const { return GetParam(); }
    int height() const { return GetParam() * 16 / 9; }
};

TEST_P(RendererReference, TheUnitMapsReferenceDrawsTheSamePixels) {
    platform::Runtime rt(platform::RuntimeServices{}, 0, 0);
    bench::SoftwareTarget ours(width(), height()), theirs(width(), height());
    ASSERT_TRUE(ours.ok() && theirs.ok());
    auto map = bench::unitMap(40);
    rt.stage().addChild(map);
    bench::UnitMapReference reference(theirs, *map);
    // Scrolled by steps that leave units cut by both edges.
    for (double y : {0.0, 37.0, 913.5, 2400.0, 5000.0}) {
        SCOPED_TRACE("scrolled " + std::to_string(y));
        map->setY(-y);
        const bench::DrawCounts counts = expectSameFrame(rt.stage(), ours, theirs, reference);
        EXPECT_GT(counts.rects, 0);
        EXPECT_GT(counts.copies, 0);
    }
}

TEST_P(RendererReference, TheGameScenesReferencesDrawTheSamePixelsUprightAndTurning) {
    for (bool spin : {false, true}) {
        SCOPED_TRACE(spin ? "turning" : "upright");
        platform::Runtime rt(platform::RuntimeServices{}, 0, 0);
        bench::SoftwareTarget ours(width(), height()), theirs(width(), height());
        ASSERT_TRUE(ours.ok() && theirs.ok());
        bench::GameScene scene(rt, spin);
        bench::GameReference reference(theirs, scene);
        for (int frame = 1; frame <= 24; ++frame) {
            scene.step();
            if (frame % 6 != 0) continue;  // the clips' timelines are in other frames each time
            SCOPED_TRACE("frame " + std::to_string(frame));
            const bench::DrawCounts counts = expectSameFrame(rt.stage(), ours, theirs, reference);
            EXPECT_GT(counts.rects, 0);
            EXPECT_GT(counts.copies, 300);
        }
    }
}

// Where a turned run is copied from its picture turned to the whole degree, the ink lands where
// the textured triangles of the exact turn put it (they still draw a turn with two scales).
TEST(RendererTurnedText, CopiesLandWhereTheExactTurnDraws) {
    struct Ink {
        double count = 0, x = 0, y = 0;
    };
    auto inkOf = [](double scaleY) {
        platform::Runtime rt(platform::RuntimeServices{}, 0, 0);
        bench::SoftwareTarget target(1080, 1920);
        auto field = bench::label("바나나 apple", 40, 0x000000, 400, 60);
        field->setX(500);
        field->setY(800);
        field->setRotation(30);
        field->setScaleY(scaleY);
        rt.stage().addChild(field);
        target.draw(rt.stage());
        Ink ink;
        SDL_Surface* s = target.surface.get();
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const std::uint32_t*>(s->pixels) + y * s->pitch / 4;
            for (int x = 0; x < s->w; ++x) {
                const double dark = 1 - (row[x] & 0xFF) / 255.0;
                ink.count += dark;
                ink.x += dark * x;
                ink.y += dark * y;
            }
        }
        return Ink{ink.count, ink.x / ink.count, ink.y / ink.count};
    };
    const Ink copied = inkOf(1.0), exact = inkOf(1.0005);
    ASSERT_GT(exact.count, 500);
    EXPECT_NEAR(copied.count, exact.count, exact.count * 0.05);
    EXPECT_NEAR(copied.x, exact.x, 1.0);
    EXPECT_NEAR(copied.y, exact.y, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererReference, ::testing::Values(1080, 540),
                         [](const auto& size) { return std::to_string(size.param) + "px"; });

}  // namespace
