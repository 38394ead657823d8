#pragma once
// The description of a piece of art: a symbol with frames, labels, frame actions and the
// children placed on its timeline. Symbols are loaded from the asset files and turned into
// display objects by the asset library.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Graphics.h"

namespace platform {

struct TextFormat {
    std::string font = "$font2";
    double size = 36;
    std::uint32_t color = 0x333333;
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Left;
    double leading = 0;
};

struct TextFieldDef {
    double width = 200, height = 50;
    std::string text;
    TextFormat format;
    bool input = false;
    bool multiline = false;
    bool wordWrap = false;
    bool password = false;
    int maxChars = 0;
    std::string restrict;
    enum class AutoSize { None, Left, Center, Right } autoSize = AutoSize::None;
    bool border = false;
    std::optional<std::uint32_t> background;
};

// The properties a keyframe can set; absent ones keep the previous keyframe's value.
struct Keyframe {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    bool tweenToNext = false;  // linear in-between values up to the next keyframe
};

struct Placement {
    enum class Kind { Clip, Shape, Text, Bitmap };
    Kind kind = Kind::Clip;
    int depth = 0;
    std::string name;
    std::string symbol;  // Clip: the symbol to build
    std::string imagePath;  // Bitmap: a file under the assets folder
    int firstFrame = 1, lastFrame = 1;
    std::vector<Keyframe> keys;  // at least one, at firstFrame
    std::vector<GraphicsPrimitive> shapes;
    TextFieldDef text;
    bool mouseEnabled = true;
    std::optional<bool> mouseChildren;
    // Clip: the frame it is stopped at when made (0: it starts as its symbol says).
    int startFrame = 0;
};

struct SymbolDef {
    std::string name;
    int frames = 1;
    std::map<std::string, int, std::less<>> labels;
    std::vector<int> stopFrames;  // frames whose action is stop()
    std::vector<Placement> children;
    bool buttonMode = false;
    // Where the file came from, for error messages.
    std::string source;
    bool hasStop(int frame) const {
        for (int f : stopFrames)
            if (f == frame) return true;
        return false;
    }
};

struct SoundDef {
    std::string name;
    std::string file;  // relative to the assets folder
};

}  // namespace platform
