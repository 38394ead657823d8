// Building a clip of 50 children from a symbol made in code, as a page does for each popup,
// card or unit.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/AssetLibrary.h"
#include "platform/SymbolParser.h"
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

// A library of the app's art folder once the process has read it (each test harness makes
// one), with the check of the whole art.
void BM_LoadAppArt(benchmark::State& state) {
    for (auto _ : state) {
        platform::AssetLibrary lib(platform::AssetLibrary::defaultDirectory());
        benchmark::DoNotOptimize(lib.errors().size());
    }
}
BENCHMARK(BM_LoadAppArt)->Unit(benchmark::kMillisecond);

// The texts of the art's symbol files, as the app reads them at its start.
std::vector<std::pair<std::string, std::string>> artFiles() {
    std::vector<std::pair<std::string, std::string>> out;
    const auto dir = std::filesystem::path(platform::AssetLibrary::defaultDirectory()) / "symbols";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.emplace_back("symbols/" + e.path().filename().string(), text.str());
    }
    return out;
}

// Each file looked over for its symbols' names (the start looks over only the files that may
// hold the symbols its first page asks for)...
void BM_ScanAppArt(benchmark::State& state) {
    const auto files = artFiles();
    for (auto _ : state) {
        for (const auto& [source, text] : files) {
            platform::SymbolFileScan scan(text, source);
            benchmark::DoNotOptimize(scan.names().size());
        }
    }
}
BENCHMARK(BM_ScanAppArt)->Unit(benchmark::kMillisecond);

// ...and what reading every symbol in full costs (the start did it before the first frame).
void BM_ReadAllAppArt(benchmark::State& state) {
    const auto files = artFiles();
    for (auto _ : state) {
        for (const auto& [source, text] : files) {
            const platform::SymbolFile file = platform::parseSymbolFile(text, source);
            benchmark::DoNotOptimize(file.symbols.size());
        }
    }
}
BENCHMARK(BM_ReadAllAppArt)->Unit(benchmark::kMillisecond);

}  // namespace
