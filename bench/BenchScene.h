#pragma once
// Shared pieces of the benchmarks: a headless 1080x1920 drawing target and scenes shaped like
// the app's heavy pages.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

namespace bench {

// C++ allocations made so far by the whole process (see AllocCounter.cpp).
std::uint64_t allocationCount();

// A software renderer drawing into a surface of the full stage size.
struct SoftwareTarget {
    explicit SoftwareTarget(int w = 1080, int h = 1920)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr),
          renderer(std::make_unique<platform::Renderer>(sdl)) {}
    ~SoftwareTarget() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
    }
    bool ok() const { return sdl != nullptr; }
    void draw(platform::Stage& stage) {
        renderer->render(stage);
        SDL_RenderPresent(sdl);
    }

    platform::SurfacePtr surface;
    SDL_Renderer* sdl;
    std::unique_ptr<platform::Renderer> renderer;
};

inline std::shared_ptr<platform::TextField> label(const std::string& text, double size, std::uint32_t color,
                                                  double w, double h) {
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

}  // namespace bench
