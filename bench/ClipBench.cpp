// Building a clip of 50 children from a symbol made in code, as a page does for each popup,
// card or unit.
#include <benchmark/benchmark.h>

#include "platform/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "platform/Runtime.h"

using namespace platform;

namespace {

Keyframe at(double x, double y) {
    Keyframe k;
    k.frame = 1;
    k.x = x;
    k.y = y;
    return k;
}

void addSymbols(AssetLibrary& lib) {
    SymbolDef icon;
    icon.name = "bench_icon";
    {
        Placement p;
        p.kind = Placement::Kind::Shape;
        p.depth = 1;
        p.keys = {at(0, 0)};
        GraphicsPrimitive c;
        c.kind = GraphicsPrimitive::Kind::Ellipse;
        c.w = c.h = 40;
        c.filled = true;
        c.fillColor = 0xFFC107;
        p.shapes.push_back(c);
        icon.children.push_back(p);
    }
    lib.addSymbol(icon);

    SymbolDef panel;
    panel.name = "bench_panel";
    panel.frames = 2;
    panel.labels = {{"on", 1}, {"off", 2}};
    panel.stopFrames = {1};
    for (int i = 0; i < 50; ++i) {
        Placement p;
        p.depth = i + 1;
        p.name = std::string("c").append(std::to_string(i));
        p.lastFrame = 2;
        p.keys = {at((i % 10) * 100.0, (i / 10) * 120.0)};
        if (i % 5 == 0) {
            p.kind = Placement::Kind::Clip;
            p.symbol = "bench_icon";
        } else if (i % 5 < 3) {
            p.kind = Placement::Kind::Shape;
            GraphicsPrimitive r;
            r.kind = GraphicsPrimitive::Kind::RoundRect;
            r.w = 90;
            r.h = 100;
            r.radius = 12;
            r.filled = true;
            r.fillColor = 0x4CAF50;
            r.lineWidth = 2;
            p.shapes.push_back(r);
        } else {
            p.kind = Placement::Kind::Text;
            p.text.width = 90;
            p.text.height = 40;
            p.text.text = std::string("단어 ").append(std::to_string(i));
            p.text.format.size = 24;
        }
        panel.children.push_back(p);
    }
    lib.addSymbol(panel);
}

void BM_ClipFromSymbol50Children(benchmark::State& state) {
    Runtime rt(RuntimeServices{}, 0, 0);
    AssetLibrary lib("");
    lib.setStrict(true);
    addSymbols(lib);
    for (auto _ : state) {
        auto clip = lib.makeClip("bench_panel");
        benchmark::DoNotOptimize(clip->numChildren());
    }
}
BENCHMARK(BM_ClipFromSymbol50Children)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The app's whole art folder read and checked, as at every start of the app.
void BM_LoadAppArt(benchmark::State& state) {
    for (auto _ : state) {
        platform::AssetLibrary lib(platform::AssetLibrary::defaultDirectory());
        benchmark::DoNotOptimize(lib.errors().size());
    }
}
BENCHMARK(BM_LoadAppArt)->Unit(benchmark::kMillisecond);

}  // namespace
