// The app's real art: it loads without a single error, every symbol builds on every frame, and
// every promise of tests/data/art_contract.txt (symbols, frame counts, labels, children that
// code looks up by name) holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "platform/AssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/TextField.h"

using namespace platform;

namespace {

// One entry to a line, for the message of a failed check.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += e + "\n";
    return s;
}

// Keeps empty pieces and adds the last one after the loop, so the result has at least one entry
// even for an empty string. existsInDefinitions relies on that when it reads names[0]. For
// example, box.txt at the dot gives box and txt.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Judges a built object by its real type; the overload below judges a placement by its declared
// kind. In both, an empty kind accepts everything and an unknown one matches nothing.
bool kindMatches(const std::string& kind, DisplayObject& obj) {
    if (kind.empty()) return true;
    if (kind == "clip") return obj.asMovieClip() != nullptr;
    if (kind == "text") return obj.asTextField() != nullptr;
    if (kind == "shape") return dynamic_cast<Shape*>(&obj) != nullptr;
    if (kind == "bitmap") return dynamic_cast<Bitmap*>(&obj) != nullptr;
    return false;
}

bool kindMatches(const std::string& kind, const Placement& p) {
    if (kind.empty()) return true;
    if (kind == "clip") return p.kind == Placement::Kind::Clip;
    if (kind == "text") return p.kind == Placement::Kind::Text;
    if (kind == "shape") return p.kind == Placement::Kind::Shape;
    if (kind == "bitmap") return p.kind == Placement::Kind::Bitmap;
    return false;
}

// Whether the path names children through the symbols' definitions, on any frames.
bool existsInDefinitions(const AssetLibrary& lib, const std::string& symbol, const std::vector<std::string>& names,
                         size_t at, const std::string& kind) {
    // Each call handles one name of the path and goes one symbol deeper. The depth is bounded by
    // the number of names, so a symbol that contains itself cannot make this run on.
    auto def = lib.symbol(symbol);
    if (!def) return false;
    for (const auto& p : def->children) {
        // The search goes on after a child that fails, because several children may share a name
        // on different frames and a later one may hold the rest of the path.
        if (p.name != names[at]) continue;
        if (at + 1 == names.size()) {
            if (kindMatches(kind, p)) return true;
        } else if (p.kind == Placement::Kind::Clip && existsInDefinitions(lib, p.symbol, names, at + 1, kind)) {
            return true;
        }
    }
    return false;
}

// The broken promises of a contract text, one message each.
std::vector<std::string> checkContract(AssetLibrary& lib, const std::string& text) {
    std::vector<std::string> problems;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message is the line of the
        // contract text.
        ++lineNo;
        std::istringstream words(line);
        std::string symbol;
        // The order of the two tests matters: on a blank line nothing is read and symbol is empty,
        // so its first character is looked at only after a successful read.
        if (!(words >> symbol) || symbol[0] == '#') continue;
        const std::string at = "line " + std::to_string(lineNo) + ": " + symbol + ": ";
        auto def = lib.symbol(symbol);
        // The other words of the line all need the definition, so an unknown symbol gives one
        // message and the line is left.
        if (!def) {
            problems.push_back(at + "no such symbol");
            continue;
        }
        std::string word;
        while (words >> word) {
            if (word.rfind("frames>=", 0) == 0) {
                const int n = std::stoi(word.substr(8));
                if (def->frames < n)
                    problems.push_back(at + "has " + std::to_string(def->frames) + " frames, not " + word);
                continue;
            }
            if (word.rfind("frames=", 0) == 0) {
                const int n = std::stoi(word.substr(7));
                if (def->frames != n)
                    problems.push_back(at + "has " + std::to_string(def->frames) + " frames, not " + word);
                continue;
            }
            if (word.rfind("label=", 0) == 0) {
                if (!def->labels.count(word.substr(6))) problems.push_back(at + "has no label " + word.substr(6));
                continue;
            }
            std::string path = word, kind;
            int frame = 0;
            // The frame is cut off before the kind. From bg:shape@1 this takes frame 1 and leaves
            // bg:shape, which then splits into bg and shape; the other way round the kind would
            // read shape@1.
            if (auto pos = path.find('@'); pos != std::string::npos) {
                frame = std::stoi(path.substr(pos + 1));
                path.erase(pos);
            }
            if (auto pos = path.find(':'); pos != std::string::npos) {
                kind = path.substr(pos + 1);
                path.erase(pos);
                if (kind != "clip" && kind != "text" && kind != "shape" && kind != "bitmap") {
                    problems.push_back(at + "unknown kind in " + word);
                    continue;
                }
            }
            // Zero stands for no frame given, and a written @0 is treated alike. Such a path may
            // be met on any frame, so the definitions are searched and no clip is built.
            if (frame == 0) {
                if (!existsInDefinitions(lib, symbol, split(path, '.'), 0, kind))
                    problems.push_back(at + "no " + (kind.empty() ? "child " : kind + " ") + path);
                continue;
            }
            if (frame < 1 || frame > def->frames) {
                problems.push_back(at + "has no frame " + std::to_string(frame) + " for " + word);
                continue;
            }
            // A fresh clip is built for each word, so a frame shown for an earlier word has no
            // effect on this one.
            auto clip = lib.makeClip(symbol);
            clip->gotoAndStop(frame);
            auto obj = clip->find(path);
            if (!obj)
                problems.push_back(at + "no child " + path + " on frame " + std::to_string(frame));
            else if (!kindMatches(kind, *obj))
                problems.push_back(at + path + " is not a " + kind);
        }
    }
    return problems;
}

// A file that cannot be opened gives an empty string and no error, so a caller has to check for
// that.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(ArtContract, TheAssetsLoadWithoutErrors) {
    testkit::CoreFixture fx;
    AssetLibrary lib(AssetLibrary::defaultDirectory());
    EXPECT_TRUE(lib.errors().empty()) << joined(lib.errors());
    EXPECT_FALSE(lib.symbolNames().empty());
}

TEST(ArtContract, EverySymbolBuildsOnEveryFrame) {
    testkit::CoreFixture fx;
    AssetLibrary lib(AssetLibrary::defaultDirectory());
    // In strict mode missing art throws instead of giving a placeholder, which is what lets the
    // loop below notice it.
    lib.setStrict(true);
    for (const auto& name : lib.symbolNames()) {
        // The catch sits inside the loop, so one faulty symbol is reported by name and the others
        // are still built.
        try {
            auto clip = lib.makeClip(name);
            for (int f = 1; f <= clip->totalFrames(); ++f) {
                clip->gotoAndStop(f);
                EXPECT_EQ(clip->currentFrame(), f) << name;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST(ArtContract, EveryPromiseHolds) {
    testkit::CoreFixture fx;
    AssetLibrary lib(AssetLibrary::defaultDirectory());
    lib.setStrict(true);
    const std::string contract = readText(std::string(TAMSEL_TEST_DATA) + "/art_contract.txt");
    // An empty contract breaks no promise and would pass, so an unreadable file has to fail here.
    ASSERT_FALSE(contract.empty());
    const auto problems = checkContract(lib, contract);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The checker itself must see each kind of broken promise, or the test above proves nothing.
TEST(ArtContract, TheCheckerSeesBrokenPromises) {
    testkit::CoreFixture fx;
    // An empty path means no folder, so the library holds just the symbols written below.
    AssetLibrary lib("");
    lib.setStrict(true);
    lib.loadSymbols(R"(<symbols>
      <symbol name="$inner"><text name="txt"/></symbol>
      <symbol name="$page" frames="3">
        <label frame="2" name="on"/>
        <clip name="box" symbol="$inner" frames="2"/>
        <rect name="bg" w="1" h="1" fill="red"/>
      </symbol>
    </symbols>)",
                    "t.xml");
    ASSERT_TRUE(lib.errors().empty()) << joined(lib.errors());
    const std::string good = "# comment\n\n$page frames=3 frames>=2 label=on box box.txt:text box.txt@2 bg:shape@1\n";
    EXPECT_TRUE(checkContract(lib, good).empty()) << joined(checkContract(lib, good));
    const std::string bad =
        "$nope\n"
        "$page frames=2 frames>=4 label=off box.nothing box.txt:clip box@1 bg:text@3 bg@7 bg:widget\n";
    const auto problems = checkContract(lib, bad);
    // The messages come in the order of the words on the line. The box is placed on frame 2 alone,
    // so box@1 fails here while plain box and box.txt@2 passed above. One bad word does not hide
    // those after it.
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "line 1: $nope: no such symbol",
                  "line 2: $page: has 3 frames, not frames=2",
                  "line 2: $page: has 3 frames, not frames>=4",
                  "line 2: $page: has no label off",
                  "line 2: $page: no child box.nothing",
                  "line 2: $page: no clip box.txt",
                  "line 2: $page: no child box on frame 1",
                  "line 2: $page: bg is not a text",
                  "line 2: $page: has no frame 7 for bg@7",
                  "line 2: $page: unknown kind in bg:widget",
              }));
}
