#pragma once
// Shared pieces of the benchmarks: a headless 1080x1920 drawing target and scenes shaped like
// the app's heavy pages.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "platform/Screenshot.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "platform/Viewport.h"

namespace bench {

// C++ allocations made so far by the whole process (see AllocCounter.cpp).
std::uint64_t allocationCount();

// A software renderer drawing into a surface of the full stage size.
struct SoftwareTarget {
    explicit SoftwareTarget(int w = 1080, int h = 1920) : SoftwareTarget(w, h, 0) {}
    // Clears the surface to `fill` first (a frame that does not cover it all shows it).
    SoftwareTarget(int w, int h, std::uint32_t fill)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr),
          renderer(std::make_unique<platform::Renderer>(sdl)) {
        if (surface) SDL_FillRect(surface.get(), nullptr, fill);
    }
    ~SoftwareTarget() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    bool ok() const { return sdl != nullptr; }
    void draw(platform::Stage& stage) {
        renderer->render(stage);
        SDL_RenderPresent(sdl);
    }
    // Stage to output pixels, as the renderer fits the stage to this target.
    platform::Matrix view() const { return platform::Viewport::fit(surface->w, surface->h, 1080, 1920).matrix(); }

    platform::SurfacePtr surface;
    SDL_Renderer* sdl;
    std::unique_ptr<platform::Renderer> renderer;
};

inline std::shared_ptr<platform::TextField> label(const std::string& text, double size, std::uint32_t color, double w,
                                                  double h) {
    auto t = platform::make<platform::TextField>();
    platform::TextFormat f;
    f.size = size;
    f.color = color;
    f.align = platform::TextFormat::Align::Center;
    t->setDefaultTextFormat(f);
    t->setWidth(w);
    t->setHeight(h);
    t->setText(text);
    return t;
}

// The unit chooser: 200 units in a tall column, each a rounded button with its label, a
// star, a count badge with its own text and a "new" mark: about 1000 display objects.
inline std::shared_ptr<platform::Sprite> unitMap(int units = 200) {
    using namespace platform;
    auto map = make<Sprite>();
    for (int i = 0; i < units; ++i) {
        auto unit = make<Sprite>();
        unit->setX(i % 2 ? 560 : 120);
        unit->setY(i * 200.0);
        auto& g = unit->graphics();
        g.beginFill(0x000000, 0.2);
        g.drawRoundRect(6, 10, 400, 160, 60);
        g.beginFill(i % 3 ? 0x43A047 : 0x1E88E5);
        g.lineStyle(4, 0x1B5E20);
        g.drawRoundRect(0, 0, 400, 160, 60);
        auto txt = label("유닛 " + std::to_string(i + 1), 44, 0xFFFFFF, 300, 60);
        txt->setX(50);
        txt->setY(20);
        unit->addChild(txt);
        auto star = make<Shape>();
        star->graphics().beginFill(0xFDD835);
        star->graphics().drawPolygon(
            {{25, 0}, {31, 17}, {49, 17}, {34, 28}, {40, 45}, {25, 35}, {10, 45}, {16, 28}, {1, 17}, {19, 17}});
        star->setX(40);
        star->setY(95);
        unit->addChild(star);
        auto badge = make<Sprite>();
        badge->graphics().beginFill(0xE53935);
        badge->graphics().drawCircle(0, 0, 28);
        badge->setX(360);
        badge->setY(120);
        auto num = label(std::to_string(i % 7), 30, 0xFFFFFF, 56, 40);
        num->setX(-28);
        num->setY(-20);
        badge->addChild(num);
        unit->addChild(badge);
        auto fresh = make<Shape>();
        fresh->graphics().beginFill(0xFF9800);
        fresh->graphics().drawRoundRect(0, 0, 60, 30, 12);
        fresh->setX(330);
        fresh->setY(-10);
        fresh->setVisible(i % 5 == 0);
        unit->addChild(fresh);
        map->addChild(unit);
    }
    return map;
}

// A game page: 400 animated clips (a 30-frame timeline each, the body squashing and
// stretching), each with a word label, moved by tweens and by per-frame code, plus a score text
// that changes every frame. When `spin`, every clip also turns a little each frame.
struct GameScene {
    struct Mover {
        std::shared_ptr<platform::MovieClip> clip;
        std::shared_ptr<platform::TextField> label;
        std::unique_ptr<platform::Tween> bob;
        double vx;
        double y0;
        bool down = true;
    };

    GameScene(platform::Runtime& runtime, bool turning) : rt(runtime), spin(turning), lib("") {
        using namespace platform;
        SymbolDef ball;
        ball.name = "bench_ball";
        ball.frames = 30;
        Placement body;
        body.kind = Placement::Kind::Shape;
        body.depth = 1;
        body.firstFrame = 1;
        body.lastFrame = 30;
        GraphicsPrimitive circle;
        circle.kind = GraphicsPrimitive::Kind::Ellipse;
        circle.x = -40;
        circle.y = -30;
        circle.w = 80;
        circle.h = 60;
        circle.filled = true;
        circle.fillColor = 0x90CAF9;
        circle.lineWidth = 3;
        circle.lineColor = 0x1565C0;
        body.shapes.push_back(circle);
        Keyframe k1;
        k1.frame = 1;
        k1.scaleX = 1;
        k1.scaleY = 1;
        k1.tweenToNext = true;
        Keyframe k2 = k1;
        k2.frame = 15;
        k2.scaleX = 1.2;
        k2.scaleY = 0.85;
        Keyframe k3 = k1;
        k3.frame = 30;
        k3.tweenToNext = false;
        body.keys = {k1, k2, k3};
        ball.children.push_back(body);
        lib.addSymbol(ball);

        movers.reserve(400);
        for (int i = 0; i < 400; ++i) {
            Mover m;
            m.clip = lib.makeClip("bench_ball");
            m.clip->play();
            m.label = wordLabel(i % kWords);
            m.label->setX(-60);
            m.label->setY(-18);
            m.clip->addChild(m.label);
            m.clip->setX((i * 97) % 1080);
            m.clip->setY(100 + (i * 53) % 1700);
            rt.stage().addChild(m.clip);
            const double y0 = m.clip->y();
            m.bob = std::make_unique<Tween>(m.clip, "y", easing::regularInOut, y0, y0 + 60, 0.5 + (i % 5) * 0.2);
            m.vx = (i % 2 ? 1 : -1) * (2 + i % 4);
            m.y0 = y0;
            movers.push_back(std::move(m));
        }
        score = label("점수 0", 48, 0xD81B60, 400, 70);
        rt.stage().addChild(score);
    }

    // The labels' words, the clip i showing word i % kWords.
    static constexpr int kWords = 8;
    static std::shared_ptr<platform::TextField> wordLabel(int word) {
        static const char* const words[kWords] = {"사과", "apple", "바나나", "grape", "하늘", "cloud", "구름", "star"};
        return label(words[word], 26, 0x0D47A1, 120, 36);
    }

    // One frame of the game's code and of the runtime.
    void step() {
        for (auto& m : movers) {
            double x = m.clip->x() + m.vx;
            if (x < -60 || x > 1140) m.vx = -m.vx;
            m.clip->setX(x);
            if (spin) m.clip->setRotation(m.clip->rotation() + m.vx * 0.5);
            if (!m.bob->isPlaying()) {
                m.down = !m.down;
                m.bob->continueTo(m.down ? m.y0 + 60 : m.y0, m.bob->duration());
            }
        }
        score->setText("점수 " + std::to_string(++frame));
        rt.tick(now += 33);
    }

    platform::Runtime& rt;
    bool spin;
    platform::AssetLibrary lib;
    std::vector<Mover> movers;
    std::shared_ptr<platform::TextField> score;
    std::int64_t now = 0;
    int frame = 0;
};

}  // namespace bench
