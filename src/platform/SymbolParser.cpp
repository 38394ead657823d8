/*
 * Turns XML text describing symbols and sounds into structs, collecting problems as messages that
 * carry the source and line. A SymbolFileScan works in stages: a walk over the text finds symbol
 * names, the first request for items builds the XML tree, and a symbol's content is parsed
 * whenever it is asked for. Once-flags guard the first two stages, so their results are built once
 * and shared. A Ctx carries the text, errors and current symbol through the element readers, which
 * mostly report a fault and carry on. parseSymbolFile runs all stages for one file; parseSoundFile
 * is a separate single pass.
 */
#include "SymbolParser.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <pugixml.hpp>
#include <set>

namespace platform {

namespace {

// Far more than any art needs; a larger count is a typo that would only waste time.
constexpr int kMaxFrames = 100000;
// Stands for an open end of a range: Attrs::num leaves it out of the message it builds. It also
// seeds the search for a polygon's bounds.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Lines and text take the palette's text colour unless they say otherwise.
constexpr std::uint32_t kDefaultInk = 0x4A3B2A;

using Names = std::initializer_list<std::string_view>;

// Attributes every placement has, and those a keyframe may set.
const std::vector<std::string_view> kKeyAttrs = {"x",        "y",     "scale",   "scaleX", "scaleY",
                                                 "rotation", "alpha", "visible", "tween"};
// loosePrimitive spells these four names out again in its own list, so a name added here has to be
// added there too, or it will be reported as unknown on a primitive written straight into a
// symbol.
const std::vector<std::string_view> kPlacementAttrs = {"depth", "name", "frames", "mouseEnabled"};
// The names readStyle reads. They are allowed on a <shape>, where they set the default for its
// primitives, and on a primitive itself.
const std::vector<std::string_view> kStyleAttrs = {"fill", "fillAlpha", "line", "lineColor", "lineAlpha"};

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The result is a view into `s`, so it lives no longer than the text behind it. Text made up of
// `chars` alone gives an empty view.
std::string_view trim(std::string_view s, std::string_view chars = " \t\r\n") {
    const auto b = s.find_first_not_of(chars);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

// std::to_string writes six decimals, so 0.5 arrives as "0.500000" and is cut to "0.5". For 100
// the cut stops at the point, leaving "100.", and the point is dropped next; the zeros before it
// are never reached.
std::string shortNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The number has to fill the whole trimmed text: "12px" stops from_chars early and gives nothing.
// The isfinite test is needed because from_chars also accepts "inf" and "nan", which would pass
// through later range checks or spoil the arithmetic.
std::optional<double> toNumber(std::string_view s) {
    s = trim(s);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes whole decimal numbers only: "2.5" leaves ".5" unread and is refused, and a value too large
// for int comes back as an error code rather than wrapped.
std::optional<int> toInt(std::string_view s) {
    s = trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Offsets of the line ends of `text`, and one past its end (never empty).
std::vector<std::ptrdiff_t> lineEndsOf(std::string_view text) {
    std::vector<std::ptrdiff_t> ends;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
        ends.push_back(static_cast<std::ptrdiff_t>(at));
    // The extra end lies beyond any offset lineOfOffset looks up, so its search always finds an
    // entry, also on a last line without a line break. It also keeps the list from being empty,
    // which Ctx takes to mean "not computed yet".
    ends.push_back(static_cast<std::ptrdiff_t>(text.size()) + 1);
    return ends;
}

// The whole context of one file: its text (for line numbers), the errors, the symbol being read.
struct Ctx {
    // The text, like the references below, belongs to the caller and has to outlive the Ctx.
    std::string_view text;
    const std::string& source;
    std::vector<std::string>& errors;
    // Put in front of each message while it is set. parseSymbol clears it on entry and fills it in
    // once the name is known, so that a message never carries the name of the symbol before.
    std::string symbol;

    // Offsets of the line ends, found once per file: every symbol asks for its line, and
    // counting from the top each time made reading a large file quadratic.
    std::vector<std::ptrdiff_t>& lineEnds;

    int lineOfOffset(std::ptrdiff_t off) const {
        if (off < 0) return 0;
        // Fills the shared list on the first lookup. SymbolFileScan has filled it before any
        // symbol is read, so there this is a plain read, also when several threads read symbols.
        if (lineEnds.empty()) lineEnds = lineEndsOf(text);
        const auto at = std::min<std::ptrdiff_t>(off, static_cast<std::ptrdiff_t>(text.size()));
        return 1 + static_cast<int>(std::lower_bound(lineEnds.begin(), lineEnds.end(), at) - lineEnds.begin());
    }
    int lineOf(const pugi::xml_node& n) const { return lineOfOffset(n.offset_debug()); }
    void error(const pugi::xml_node& n, const std::string& msg) {
        std::string e = source + ":" + std::to_string(lineOf(n)) + ": ";
        if (!symbol.empty()) e += "symbol " + symbol + ": ";
        errors.push_back(e + msg);
    }
};

using NameList = std::vector<std::string_view>;

// Reports attribute names the element does not know, so that a misspelt attribute is never
// silently ignored.
void checkNames(Ctx& ctx, pugi::xml_node node, std::initializer_list<const NameList*> groups, Names extra = {}) {
    // The known names come from shared lists plus `extra` for the element's own. An unknown name
    // is only reported; the element is still read with the attributes that are known.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view n = a.name();
        bool known = std::find(extra.begin(), extra.end(), n) != extra.end();
        for (const NameList* g : groups) known = known || std::find(g->begin(), g->end(), n) != g->end();
        if (!known) ctx.error(node, "<" + std::string(node.name()) + "> has no attribute " + quoted(n));
    }
}

// Typed reading of one element's attributes; a bad value is reported and read as absent.
class Attrs {
public:
    Attrs(Ctx& ctx, pugi::xml_node node) : ctx_(ctx), node_(node) {}

    bool has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }

    // Tells an absent attribute from an empty one: the first gives nothing, the second an empty
    // view. The view points into the XML document and must not outlive it.
    std::optional<std::string_view> str(const char* name) const {
        auto a = node_.attribute(name);
        if (!a) return std::nullopt;
        return std::string_view(a.value());
    }

    // Both limits are inclusive. An absent attribute gives nothing without a message, so a caller
    // that needs the value has to check for its presence itself, as `need` in parsePrimitive does.
    std::optional<double> num(const char* name, double lo = -kInf, double hi = kInf) {
        auto s = str(name);
        if (!s) return std::nullopt;
        auto v = toNumber(*s);
        if (!v || *v < lo || *v > hi) {
            std::string expected = "a number";
            if (std::isfinite(lo) && std::isfinite(hi))
                expected += " from " + shortNumber(lo) + " to " + shortNumber(hi);
            else if (std::isfinite(lo))
                expected += ", " + shortNumber(lo) + " or more";
            bad(name, *s, expected);
            return std::nullopt;
        }
        return v;
    }

    std::optional<int> integer(const char* name, int lo, int hi) {
        auto s = str(name);
        if (!s) return std::nullopt;
        auto v = toInt(*s);
        if (!v || *v < lo || *v > hi) {
            bad(name, *s, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return std::nullopt;
        }
        return v;
    }

    // Accepts exactly these two words; "1", "yes" or "True" is reported.
    std::optional<bool> boolean(const char* name) {
        auto s = str(name);
        if (!s) return std::nullopt;
        if (*s == "true") return true;
        if (*s == "false") return false;
        bad(name, *s, "true or false");
        return std::nullopt;
    }

    std::optional<std::uint32_t> colour(const char* name) {
        auto s = str(name);
        if (!s) return std::nullopt;
        auto c = parseColour(*s);
        if (!c) bad(name, *s, "#RRGGBB or a palette name");
        return c;
    }

    // One of `options` (returns its index).
    std::optional<int> choice(const char* name, Names options) {
        // The index counts from 0 in the order the options are passed, and callers cast it to an
        // enum, so that order carries meaning. No match is reported with the whole list.
        auto s = str(name);
        if (!s) return std::nullopt;
        int i = 0;
        for (auto o : options) {
            if (*s == o) return i;
            ++i;
        }
        std::string list;
        for (auto o : options) list += (list.empty() ? "" : ", ") + std::string(o);
        bad(name, *s, "one of " + list);
        return std::nullopt;
    }

    std::optional<std::string> required(const char* name) {
        auto s = str(name);
        // A value of nothing but white space counts as missing. Otherwise the value is returned as
        // written, with any spaces around it kept.
        if (!s || trim(*s).empty()) {
            ctx_.error(node_, "<" + std::string(node_.name()) + "> needs " + name + "=\"...\"");
            return std::nullopt;
        }
        return std::string(*s);
    }

    void bad(const char* name, std::string_view value, const std::string& expected) {
        ctx_.error(node_,
                   "bad " + std::string(name) + "=" + quoted(value) + " on <" + node_.name() + "> (expected " +
                       expected + ")");
    }

private:
    Ctx& ctx_;
    pugi::xml_node node_;
};

// Frames of a child: "3", "2-10" or "2-" (to the end).
std::optional<std::pair<int, int>> parseSpan(std::string_view s, int frames) {
    // With 10 frames, "3" gives 3-3, "2-10" gives 2-10 and "2-" gives 2-10. Order and range are
    // not checked here: "5-2" comes back as 5 and 2, and each caller has to test it. A leading
    // dash leaves the first number empty and is refused.
    s = trim(s);
    const auto dash = s.find('-');
    if (dash == std::string_view::npos) {
        auto f = toInt(s);
        if (!f) return std::nullopt;
        return std::pair{*f, *f};
    }
    auto a = toInt(s.substr(0, dash));
    const auto rest = trim(s.substr(dash + 1));
    auto b = rest.empty() ? std::optional<int>(frames) : toInt(rest);
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// A list of frames and spans: "1,5" or "1, 3-6".
std::optional<std::vector<int>> parseFrameList(std::string_view s, int frames) {
    // "1, 3-6" gives 1, 3, 4, 5, 6. Empty text gives an empty list and a comma at the very end is
    // accepted, but an empty piece between two commas makes the whole list fail.
    std::vector<int> out;
    while (!trim(s).empty()) {
        const auto comma = s.find(',');
        auto span = parseSpan(s.substr(0, comma), frames);
        // The order is tested before the subtraction, so the length is never negative. The cap on
        // the length stops something like "1-2000000000" from filling memory before the caller
        // compares the frames with the symbol's own.
        if (!span || span->first > span->second || span->second - span->first > kMaxFrames) return std::nullopt;
        for (int f = span->first; f <= span->second; ++f) out.push_back(f);
        if (comma == std::string_view::npos) break;
        s = s.substr(comma + 1);
    }
    return out;
}

// White space separates the points and a comma joins the two numbers of one, so "0,0 10,5" is two
// points while "0, 0" fails: its first piece is "0," and has no y. One bad piece rejects the whole
// list; empty text gives an empty list, which the caller has to refuse.
std::optional<std::vector<Point>> parsePoints(std::string_view s) {
    std::vector<Point> pts;
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
        if (i >= s.size()) break;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
        const auto pair = s.substr(i, j - i);
        const auto comma = pair.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        auto x = toNumber(pair.substr(0, comma));
        auto y = toNumber(pair.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        pts.push_back({*x, *y});
        i = j;
    }
    return pts;
}

// Element content as written by hand: each line trimmed, blank lines at both ends dropped, the
// line breaks in between kept. Indentation of the XML therefore never reaches the screen.
std::string tidyText(std::string_view raw) {
    // The lines are views into `raw` and are copied only when joined. "\n   Hello\n     world\n  "
    // splits into "", "Hello", "world", "" and comes out as "Hello\nworld".
    std::vector<std::string_view> lines;
    while (true) {
        const auto nl = raw.find('\n');
        lines.push_back(trim(raw.substr(0, nl), " \t\r"));
        if (nl == std::string_view::npos) break;
        raw = raw.substr(nl + 1);
    }
    std::size_t b = 0, e = lines.size();
    while (b < e && lines[b].empty()) ++b;
    while (e > b && lines[e - 1].empty()) --e;
    std::string out;
    for (std::size_t i = b; i < e; ++i) {
        if (i > b) out += '\n';
        out += lines[i];
    }
    return out;
}

// An empty optional means that neither the element nor the shape around it wrote the attribute.
// The defaults are left to parsePrimitive, because some of them depend on which attributes were
// given.
struct Style {
    std::optional<std::uint32_t> fill;  // colour; absent: unset
    bool noFill = false;  // fill="none"
    std::optional<double> fillAlpha, line, lineAlpha;
    std::optional<std::uint32_t> lineColor;
};

// Starts from the surrounding shape's style and overwrites what this element writes. A bad value
// is reported and leaves the inherited one standing, so a caller that must not draw with it has to
// watch the error count.
Style readStyle(Attrs& a, const Style& inherited) {
    Style s = inherited;
    if (auto f = a.str("fill")) {
        // "none" has to be caught before the colour is read, since it is no palette name and would
        // be reported. Clearing the colour lets a primitive switch off the fill its shape hands
        // down.
        if (*f == "none") {
            s.noFill = true;
            s.fill.reset();
        } else if (auto c = a.colour("fill")) {
            s.noFill = false;
            s.fill = c;
        }
    }
    if (auto v = a.num("fillAlpha", 0, 1)) s.fillAlpha = v;
    if (auto v = a.num("line", 0)) s.line = v;
    if (auto v = a.colour("lineColor")) s.lineColor = v;
    if (auto v = a.num("lineAlpha", 0, 1)) s.lineAlpha = v;
    return s;
}

// Only shape elements are primitives.
bool isPrimitive(std::string_view n) {
    // A name added here also needs a branch in parsePrimitive, in both of its chains: they take
    // any kind they do not name to be a polygon.
    return n == "rect" || n == "rrect" || n == "circle" || n == "ellipse" || n == "polygon";
}

std::optional<GraphicsPrimitive> parsePrimitive(Ctx& ctx, pugi::xml_node n, const Style& inherited, Names extra) {
    // Faults in sizes and style are gathered before giving up, so that one run reports as many as
    // possible. A result is returned only when the sizes, the style and the visibility test all
    // pass.
    const std::string_view kind = n.name();
    NameList ownNames;
    if (kind == "rect")
        ownNames = {"x", "y", "w", "h"};
    else if (kind == "rrect")
        ownNames = {"x", "y", "w", "h", "r"};
    else if (kind == "circle")
        ownNames = {"cx", "cy", "r"};
    else if (kind == "ellipse")
        ownNames = {"x", "y", "w", "h", "cx", "cy", "rx", "ry"};
    else
        ownNames = {"points"};
    const NameList extraNames(extra);
    checkNames(ctx, n, {&ownNames, &extraNames, &kStyleAttrs});
    Attrs a(ctx, n);
    GraphicsPrimitive p;
    bool ok = true;
    // Reads a required size. A missing attribute is reported here and a bad one by `num`; both
    // clear `ok` and give 0, so the arithmetic below can go on until the final check discards the
    // primitive.
    auto need = [&](const char* name, double lo) -> double {
        if (!a.has(name)) {
            ctx.error(n, "<" + std::string(kind) + "> needs " + name + "=\"...\"");
            ok = false;
            return 0;
        }
        auto v = a.num(name, lo);
        if (!v) ok = false;
        return v.value_or(0);
    };
    auto opt = [&](const char* name) { return a.num(name).value_or(0); };
    if (kind == "rect" || kind == "rrect") {
        p.kind = kind == "rect" ? GraphicsPrimitive::Kind::Rect : GraphicsPrimitive::Kind::RoundRect;
        p.x = opt("x");
        p.y = opt("y");
        p.w = need("w", 0);
        p.h = need("h", 0);
        // The corner radius is held to half the shorter side, so that opposite corners cannot
        // overlap: with w=100, h=20 and r=15 it becomes 10.
        if (kind == "rrect") p.radius = std::min({need("r", 0), p.w / 2, p.h / 2});
    } else if (kind == "circle") {
        // A circle is kept as an ellipse given by its box: cx=50, cy=40, r=10 becomes x=40, y=30,
        // w=20, h=20.
        p.kind = GraphicsPrimitive::Kind::Ellipse;
        const double r = need("r", 0);
        p.x = opt("cx") - r;
        p.y = opt("cy") - r;
        p.w = p.h = 2 * r;
    } else if (kind == "ellipse") {
        p.kind = GraphicsPrimitive::Kind::Ellipse;
        // An ellipse can be given by its centre and radii or by its box. Any one of the four
        // centre attributes selects the first form, and then both rx and ry are required; cx and
        // cy default to 0.
        if (a.has("rx") || a.has("ry") || a.has("cx") || a.has("cy")) {
            const double rx = need("rx", 0), ry = need("ry", 0);
            p.x = opt("cx") - rx;
            p.y = opt("cy") - ry;
            p.w = 2 * rx;
            p.h = 2 * ry;
        } else {
            p.x = opt("x");
            p.y = opt("y");
            p.w = need("w", 0);
            p.h = need("h", 0);
        }
    } else {
        p.kind = GraphicsPrimitive::Kind::Polygon;
        auto text = a.str("points");
        auto pts = text ? parsePoints(*text) : std::nullopt;
        if (!pts || pts->size() < 3) {
            ctx.error(n, "<polygon> needs points=\"x,y x,y x,y ...\" (3 or more)");
            return std::nullopt;
        }
        // Finds the box around the points, starting from an inside-out box that the first point
        // replaces. For 0,0 10,5 4,12 it is x=0, y=0, w=10, h=12. The points keep their own
        // coordinates and are not shifted to the box's corner.
        double l = kInf, t = kInf, r = -kInf, b = -kInf;
        for (auto& q : *pts) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            r = std::max(r, q.x);
            b = std::max(b, q.y);
        }
        p.x = l;
        p.y = t;
        p.w = r - l;
        p.h = b - t;
        p.points = std::move(*pts);
    }
    // readStyle has no return value for failure, so new messages are the sign of one. The count is
    // taken here, after the sizes, to cover the style alone; size faults are remembered in `ok`.
    const std::size_t errorsBefore = ctx.errors.size();
    const Style s = readStyle(a, inherited);
    if (ctx.errors.size() != errorsBefore) return std::nullopt;  // a bad colour, already reported
    p.filled = s.fill.has_value();
    p.fillColor = s.fill.value_or(0);
    p.fillAlpha = s.fillAlpha.value_or(1);
    // A line colour without a width asks for a line, so the width is then 2; with neither there is
    // no line. An explicit line="0" wins over the colour and gives none.
    p.lineWidth = s.line.value_or(s.lineColor ? 2 : 0);
    p.lineColor = s.lineColor.value_or(kDefaultInk);
    p.lineAlpha = s.lineAlpha.value_or(1);
    // Tested after the defaults are in, since a primitive may be visible only through the line its
    // colour implies. A fill counts whatever its alpha.
    if (!p.filled && p.lineWidth <= 0) {
        ctx.error(n, "<" + std::string(kind) + "> draws nothing (give it a fill or a line)");
        return std::nullopt;
    }
    if (!ok) return std::nullopt;
    return p;
}

// Touches only what the element writes, which lets the same function complete a full first
// keyframe and fill a sparse later one.
void readKeyProps(Attrs& a, Keyframe& k) {
    if (auto v = a.num("x")) k.x = v;
    if (auto v = a.num("y")) k.y = v;
    // Has to come before scaleX and scaleY, so that these can refine it: scale="2" scaleX="3"
    // gives 3 across and 2 down.
    if (auto v = a.num("scale")) k.scaleX = k.scaleY = v;
    if (auto v = a.num("scaleX")) k.scaleX = v;
    if (auto v = a.num("scaleY")) k.scaleY = v;
    if (auto v = a.num("rotation")) k.rotation = v;
    if (auto v = a.num("alpha", 0, 1)) k.alpha = v;
    if (auto v = a.boolean("visible")) k.visible = v;
    if (auto v = a.boolean("tween")) k.tweenToNext = *v;
}

class SymbolReader {
public:
    // Made once per symbol, because it counts depths from one child to the next. `frames` has to
    // be at least 1, or the clamping in `common` would get an upside-down range.
    SymbolReader(Ctx& ctx, int frames) : ctx_(ctx), frames_(frames) {}

    // Fills the placement's span, depth, name and first keyframe from the element's attributes.
    void common(Attrs& a, pugi::xml_node n, Placement& p, bool keyProps) {
        // Starts from the symbol's whole length, which is also what a child keeps when its frames
        // attribute cannot be read.
        p.firstFrame = 1;
        p.lastFrame = frames_;
        if (auto s = a.str("frames")) {
            auto span = parseSpan(*s, frames_);
            if (!span || span->first > span->second) {
                a.bad("frames", *s, "a frame or a span like 2-10");
            } else if (span->first < 1 || span->second > frames_) {
                ctx_.error(n,
                           "frames=" + quoted(*s) + " lies outside the symbol's frames 1-" + std::to_string(frames_));
                // The span is cut to fit after the report, so that the rest of the child can still
                // be checked: with 10 frames, 3-12 becomes 3-10. The second clamp starts at the
                // new first frame, which keeps the span from turning round.
                p.firstFrame = std::clamp(span->first, 1, frames_);
                p.lastFrame = std::clamp(span->second, p.firstFrame, frames_);
            } else {
                p.firstFrame = span->first;
                p.lastFrame = span->second;
            }
        }
        // Without a depth a child goes above everything before it, so children stack in the order
        // they are written. After depths 5 and 2, the next child without one gets 6.
        if (auto d = a.integer("depth", 0, 1'000'000)) {
            p.depth = *d;
        } else {
            p.depth = maxDepth_ + 1;
        }
        // Runs for explicit depths too, and for a child that is rejected later, whose depth is
        // then left unused.
        maxDepth_ = std::max(maxDepth_, p.depth);
        if (auto name = a.str("name")) p.name = std::string(*name);
        if (auto m = a.boolean("mouseEnabled")) p.mouseEnabled = *m;
        // The first keyframe is complete, so that going back to the first frame of an animated
        // child restores every property a later keyframe changed.
        Keyframe k;
        k.frame = p.firstFrame;
        k.x = 0;
        k.y = 0;
        k.scaleX = k.scaleY = 1;
        k.rotation = 0;
        k.alpha = 1;
        k.visible = true;
        // Passed as false for a loose primitive, where x and y place the drawing and not the
        // child. Its keyframe then keeps the neutral values set above.
        if (keyProps) readKeyProps(a, k);
        // `key` relies on this: the first entry of the list is the keyframe on the child's first
        // frame, so `common` has to run before any <key> is read.
        p.keys.push_back(k);
    }

    // A <key> child of a placement.
    void key(pugi::xml_node n, Placement& p) {
        checkNames(ctx_, n, {&kKeyAttrs}, {"frame"});
        Attrs a(ctx_, n);
        auto f = a.integer("frame", 1, kMaxFrames);
        if (!f) {
            // A value that is there but bad was already reported by `integer`; only a missing one
            // still needs a message.
            if (!a.has("frame")) ctx_.error(n, "<key> needs frame=\"...\"");
            return;
        }
        if (*f < p.firstFrame || *f > p.lastFrame) {
            ctx_.error(n,
                       "<key frame=\"" + std::to_string(*f) + "\"> lies outside its child's frames " +
                           std::to_string(p.firstFrame) + "-" + std::to_string(p.lastFrame));
            return;
        }
        // Three cases follow. A match further on is a duplicate and is refused, a match at the
        // start is the child's own first keyframe and is added to, and no match makes a new
        // keyframe.
        auto it = std::find_if(p.keys.begin(), p.keys.end(), [&](const Keyframe& k) { return k.frame == *f; });
        if (it != p.keys.end() && it != p.keys.begin()) {
            ctx_.error(n, "two keys on frame " + std::to_string(*f));
            return;
        }
        if (it == p.keys.begin()) {
            readKeyProps(a, *it);  // a key on the first frame adds to the child's own attributes
            return;
        }
        // Unlike the first keyframe, this one gets values only for the attributes written on the
        // <key>.
        Keyframe k;
        k.frame = *f;
        readKeyProps(a, k);
        p.keys.push_back(k);
        // Keys may be written in any order. Sorting keeps them ascending and keeps the first-frame
        // keyframe at the start, where the next call expects it, since no key can lie before that
        // frame.
        std::sort(p.keys.begin(), p.keys.end(), [](const Keyframe& l, const Keyframe& r) { return l.frame < r.frame; });
    }

    void stray(pugi::xml_node n) { ctx_.error(n, "unexpected <" + std::string(n.name()) + "> here"); }

    // `startFrame` is written only when the attribute is present, so the caller's value stands
    // otherwise. Nothing comes back when the symbol name is missing; other faults are reported and
    // the clip is kept.
    std::optional<Placement> clip(pugi::xml_node n, int& startFrame) {
        checkNames(ctx_, n, {&kKeyAttrs, &kPlacementAttrs}, {"symbol", "mouseChildren", "frame"});
        Attrs a(ctx_, n);
        Placement p;
        p.kind = Placement::Kind::Clip;
        common(a, n, p, true);
        auto sym = a.required("symbol");
        if (!sym) return std::nullopt;
        // Only the name is stored. Whether such a symbol exists is not checked here, and for the
        // same reason the start frame is held to the general limit and not to that symbol's
        // length.
        p.symbol = *sym;
        if (auto m = a.boolean("mouseChildren")) p.mouseChildren = *m;
        if (auto f = a.integer("frame", 1, kMaxFrames)) startFrame = *f;
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::string_view(c.name()) == "key")
                key(c, p);
            else
                stray(c);
        }
        return p;
    }

    std::optional<Placement> shape(pugi::xml_node n) {
        checkNames(ctx_, n, {&kKeyAttrs, &kPlacementAttrs, &kStyleAttrs});
        Attrs a(ctx_, n);
        Placement p;
        p.kind = Placement::Kind::Shape;
        common(a, n, p, true);
        // Read before the children, because each primitive starts from this style.
        const Style style = readStyle(a, {});
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view cn = c.name();
            if (cn == "key") {
                key(c, p);
            } else if (isPrimitive(cn)) {
                if (auto prim = parsePrimitive(ctx_, c, style, {})) p.shapes.push_back(std::move(*prim));
            } else {
                stray(c);
            }
        }
        // Also reached when primitives were written but all of them were refused, in which case
        // this message follows theirs.
        if (p.shapes.empty()) {
            ctx_.error(n, "<shape> holds no rect, rrect, circle, ellipse or polygon");
            return std::nullopt;
        }
        return p;
    }

    // A primitive written straight into the symbol: a shape of its own at the symbol's origin.
    std::optional<Placement> loosePrimitive(pugi::xml_node n) {
        Placement p;
        p.kind = Placement::Kind::Shape;
        Attrs a(ctx_, n);
        // Runs before parsePrimitive, so even a refused primitive takes its depth. The attribute
        // names are checked over there, with the placement's four passed in as extras; scale,
        // rotation and alpha are therefore reported as unknown.
        common(a, n, p, false);  // x and y belong to the primitive here
        auto prim = parsePrimitive(ctx_, n, {}, {"depth", "name", "frames", "mouseEnabled"});
        if (!prim) return std::nullopt;
        p.shapes.push_back(std::move(*prim));
        // There is no room for a <key> here: an animated primitive has to be wrapped in a <shape>.
        for (auto c : n.children())
            if (c.type() == pugi::node_element) stray(c);
        return p;
    }

    std::optional<Placement> text(pugi::xml_node n) {
        checkNames(ctx_, n, {&kKeyAttrs, &kPlacementAttrs},
                   {"w", "h", "font", "size", "color", "bold", "align", "leading", "input", "password", "maxChars",
                    "restrict", "autosize", "multiline", "wrap", "border", "background", "text"});
        Attrs a(ctx_, n);
        Placement p;
        p.kind = Placement::Kind::Text;
        common(a, n, p, true);
        TextFieldDef& t = p.text;
        // Set before the attributes are read, so that a missing or bad colour leaves the default
        // ink.
        t.format.color = kDefaultInk;
        if (auto v = a.num("w", 0)) t.width = *v;
        if (auto v = a.num("h", 0)) t.height = *v;
        if (auto v = a.str("font")) t.format.font = std::string(*v);
        if (auto v = a.num("size", 1, 1000)) t.format.size = *v;
        if (auto v = a.colour("color")) t.format.color = *v;
        if (auto v = a.boolean("bold")) t.format.bold = *v;
        // The index is cast straight to the enum, so this list has to stay in the order of its
        // values. The same holds for autosize below.
        if (auto v = a.choice("align", {"left", "center", "right"}))
            t.format.align = static_cast<TextFormat::Align>(*v);
        if (auto v = a.num("leading")) t.format.leading = *v;
        if (auto v = a.boolean("input")) t.input = *v;
        if (auto v = a.boolean("password")) t.password = *v;
        if (auto v = a.integer("maxChars", 0, 1'000'000)) t.maxChars = *v;
        if (auto v = a.str("restrict")) t.restrict = std::string(*v);
        if (auto v = a.choice("autosize", {"none", "left", "center", "right"}))
            t.autoSize = static_cast<TextFieldDef::AutoSize>(*v);
        if (auto v = a.boolean("multiline")) t.multiline = *v;
        if (auto v = a.boolean("wrap")) t.wordWrap = *v;
        if (auto v = a.boolean("border")) t.border = *v;
        // "none" is passed over, since it is no palette name and leaves the field's background as
        // it was.
        if (auto v = a.str("background"); v && *v != "none") {
            if (auto c = a.colour("background")) t.background = *c;
        }
        std::string content;
        for (auto c : n.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // Content may come in several pieces, split by CDATA or by a <key> in between.
                // They are joined first and tidied once, so trimming does not eat the spaces where
                // two pieces meet.
                content += c.value();
            } else if (c.type() == pugi::node_element) {
                if (std::string_view(c.name()) == "key")
                    key(c, p);
                else
                    stray(c);
            }
        }
        if (auto v = a.str("text")) {
            // The attribute wins when both are given. It is used as written, while content goes
            // through tidyText.
            if (!trim(content).empty()) ctx_.error(n, "<text> has both a text attribute and content");
            t.text = std::string(*v);
        } else {
            t.text = tidyText(content);
        }
        return p;
    }

    std::optional<Placement> bitmap(pugi::xml_node n) {
        checkNames(ctx_, n, {&kKeyAttrs, &kPlacementAttrs}, {"src"});
        Attrs a(ctx_, n);
        Placement p;
        p.kind = Placement::Kind::Bitmap;
        common(a, n, p, true);
        auto src = a.required("src");
        if (!src) return std::nullopt;
        // Checks the form of the path only; the image is not opened here, so a missing file goes
        // unnoticed at this point.
        if (!isSafeRelativePath(*src)) {
            ctx_.error(n, "src=" + quoted(*src) + " must be a plain path inside the assets folder");
            return std::nullopt;
        }
        p.imagePath = *src;
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::string_view(c.name()) == "key")
                key(c, p);
            else
                stray(c);
        }
        return p;
    }

private:
    Ctx& ctx_;
    int frames_;
    int maxDepth_ = 0;
};

// Gives nothing only when the name is missing. Any other fault is added to the errors while the
// symbol is still returned with what could be read, so a caller has to look at the errors as well
// as the result.
std::optional<ParsedSymbol> parseSymbol(Ctx& ctx, pugi::xml_node n) {
    ctx.symbol.clear();
    checkNames(ctx, n, {}, {"name", "frames", "button", "stops"});
    Attrs a(ctx, n);
    auto name = a.required("name");
    if (!name) return std::nullopt;
    ctx.symbol = *name;
    ParsedSymbol out;
    out.line = ctx.lineOf(n);
    SymbolDef& def = out.def;
    def.name = *name;
    def.source = ctx.source;
    // A missing or bad count becomes 1, which keeps the range valid for everything below that is
    // checked against it.
    def.frames = a.integer("frames", 1, kMaxFrames).value_or(1);
    def.buttonMode = a.boolean("button").value_or(false);
    // Collects the stops attribute and the <stop> elements alike. Being a set, it drops repeats
    // and hands the frames over in ascending order at the end.
    std::set<int> stops;
    auto addStop = [&](int f, pugi::xml_node at) {
        if (f < 1 || f > def.frames)
            ctx.error(at, "stop on frame " + std::to_string(f) + " outside frames 1-" + std::to_string(def.frames));
        else
            stops.insert(f);
    };
    if (auto s = a.str("stops")) {
        if (auto list = parseFrameList(*s, def.frames)) {
            for (int f : *list) addStop(f, n);
        } else {
            a.bad("stops", *s, "frames like 1,5 or 1-3");
        }
    }

    SymbolReader reader(ctx, def.frames);
    for (auto c : n.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            if (!trim(c.value()).empty()) ctx.error(n, "stray text " + quoted(trim(c.value())) + " in <symbol>");
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        const std::string_view cn = c.name();
        std::optional<Placement> p;
        int startFrame = 0;
        if (cn == "label") {
            checkNames(ctx, c, {}, {"frame", "name"});
            Attrs la(ctx, c);
            // Both attributes are read before either is judged, so that one pass reports faults in
            // both.
            auto f = la.integer("frame", 1, kMaxFrames);
            auto ln = la.required("name");
            if (!la.has("frame")) ctx.error(c, "<label> needs frame=\"...\"");
            if (!f || !ln) continue;
            if (*f > def.frames) {
                ctx.error(c,
                          "label " + *ln + " on frame " + std::to_string(*f) + " outside frames 1-" +
                              std::to_string(def.frames));
                continue;
            }
            if (def.labels.count(*ln)) {
                ctx.error(c, "label " + *ln + " is given twice");
                continue;
            }
            // A label's name and its frame both have to be unique. The map covers the name; the
            // frame takes a search through its values.
            const bool taken =
                std::any_of(def.labels.begin(), def.labels.end(), [&](const auto& l) { return l.second == *f; });
            if (taken) {
                ctx.error(c, "frame " + std::to_string(*f) + " already has a label");
                continue;
            }
            def.labels.emplace(*ln, *f);
            continue;
        }
        if (cn == "stop") {
            checkNames(ctx, c, {}, {"frame"});
            Attrs sa(ctx, c);
            if (!sa.has("frame")) ctx.error(c, "<stop> needs frame=\"...\"");
            if (auto f = sa.integer("frame", 1, kMaxFrames)) addStop(*f, c);
            continue;
        }
        if (cn == "clip") {
            p = reader.clip(c, startFrame);
            // 0 stands for "no frame attribute", as a written one is at least 1.
            if (p) p->startFrame = startFrame;
        } else if (cn == "shape")
            p = reader.shape(c);
        else if (cn == "text")
            p = reader.text(c);
        else if (cn == "bitmap")
            p = reader.bitmap(c);
        else if (isPrimitive(cn))
            p = reader.loosePrimitive(c);
        else {
            ctx.error(c, "unknown element <" + std::string(cn) + "> in a symbol");
            continue;
        }
        if (!p) continue;
        def.children.push_back(std::move(*p));
    }
    def.stopFrames.assign(stops.begin(), stops.end());

    // Two children on one depth, or two with one name, at the same time cannot both be shown
    // (or found): the art is wrong.
    const auto& ch = def.children;
    // Compares each pair once and looks for frames they share: spans 1-5 and 4-9 meet from 4 to 5,
    // so the message names frame 4. Children whose spans do not meet may share a depth or a name.
    // Children without a name never clash by name.
    for (std::size_t i = 0; i < ch.size(); ++i) {
        for (std::size_t j = i + 1; j < ch.size(); ++j) {
            const int from = std::max(ch[i].firstFrame, ch[j].firstFrame);
            const int to = std::min(ch[i].lastFrame, ch[j].lastFrame);
            if (from > to) continue;
            // (The place is spelt out only for an error: a symbol of many children has many pairs.)
            const auto at = [from] { return "frame " + std::to_string(from); };
            if (ch[i].depth == ch[j].depth)
                ctx.error(n, "two children on depth " + std::to_string(ch[i].depth) + " on " + at());
            if (!ch[i].name.empty() && ch[i].name == ch[j].name)
                ctx.error(n, "two children named " + ch[i].name + " on " + at());
        }
    }
    // Later messages about the file itself must not carry this symbol's name.
    ctx.symbol.clear();
    return out;
}

}  // namespace

const std::map<std::string, std::uint32_t, std::less<>>& paletteColours() {
    // Built on the first call and shared from then on. The std::less<> comparator lets parseColour
    // search with a string_view without making a string.
    static const std::map<std::string, std::uint32_t, std::less<>> palette = {
        {"cream", 0xFFF6E5},  {"creamLight", 0xFFFDF7}, {"orange", 0xF2A93B}, {"orangeDark", 0xD68C1F},
        {"green", 0x7BC67E},  {"greenDark", 0x5DA861},  {"sky", 0x6EC6F0},    {"skyDark", 0x479FCB},
        {"pink", 0xF59AB5},   {"pinkDark", 0xDD7595},   {"brown", 0x4A3B2A},  {"brownLight", 0x8A7660},
        {"grey", 0xD9D1C4},   {"white", 0xFFFFFF},      {"black", 0x000000},  {"red", 0xE5604D},
        {"yellow", 0xFFD54A}, {"magenta", 0xFF00FF},
    };
    return palette;
}

std::optional<std::uint32_t> parseColour(std::string_view text) {
    // Needs exactly six digits after the '#', of either case. "#FFF" falls through to the palette
    // and is not found there. Nothing is trimmed, and palette names have to match in case as well.
    if (text.size() == 7 && text[0] == '#') {
        std::uint32_t v = 0;
        for (char c : text.substr(1)) {
            // Each digit moves the earlier ones up by four bits, so "#FF8000" ends as 0xFF8000,
            // red in the highest byte.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= std::uint32_t(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return v;
    }
    const auto& p = paletteColours();
    auto it = p.find(text);
    if (it == p.end()) return std::nullopt;
    return it->second;
}

bool isSafeRelativePath(std::string_view path) {
    // The slash at the end has to be refused here: in the loop below, "a/" leaves an empty rest
    // after "a" and would end it without a complaint.
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    for (char c : path) {
        // Backslash and colon are refused on every platform because Windows reads them as a
        // separator and a drive mark, which the split at '/' would not see.
        if (c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        // Whole parts are compared, so "ui/../x.png" is refused while "ui/a..b.png" passes. An
        // empty part comes from a doubled slash.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return true;
}

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The characters of an element's or attribute's name, by byte: 1 may start one, 2 only follow.
constexpr std::array<std::uint8_t, 256> kNameChars = [] {
    // Bytes not set below stay 0 and end a name. That includes all bytes from 0x80 up, so a name
    // with other than ASCII letters makes the quick look give up.
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':')
            t[c] = 1;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            t[c] = 2;
    }
    return t;
}();
// The cast matters: where char is signed, a byte from 0x80 up would otherwise be a negative index.
bool isNameStart(char c) { return kNameChars[static_cast<unsigned char>(c)] == 1; }
bool isNameChar(char c) { return kNameChars[static_cast<unsigned char>(c)] != 0; }

// The names of a symbol file's symbols, found by looking over its text without building its
// tree. Only a plainly written file is looked over: elements, attributes, text, comments and
// CDATA, with an XML declaration at the top. It is held to the rules the XML reader enforces,
// or stricter ones (ASCII names, spaces between attributes, no '<' in a value, no entity or line
// break in a symbol's name), so a file it takes is one the reader takes, with the same symbols.
// Anything else gives nothing, and the file is then read in full.
std::optional<std::vector<std::string>> plainSymbolNames(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) return std::nullopt;
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < n && isXmlSpace(s[i])) ++i;
    };
    auto readName = [&]() -> std::string_view {
        if (i >= n || !isNameStart(s[i])) return {};
        const std::size_t from = i;
        while (i < n && isNameChar(s[i])) ++i;
        return s.substr(from, i - from);
    };
    // Moves just behind the next `end`, or leaves the position alone and tells the caller to give
    // up when there is none.
    auto skipPast = [&](std::string_view end) {
        const auto at = s.find(end, i);
        if (at == std::string_view::npos) return false;
        i = at + end.size();
        return true;
    };
    // A declaration is taken only at the very start of the text. Any other '<?' fails further
    // down, where an element's name is expected.
    if (s.substr(0, 5) == "<?xml" && n > 5 && isXmlSpace(s[5]) && !skipPast("?>")) return std::nullopt;

    std::vector<std::string_view> open;  // the elements entered, outermost first
    std::vector<std::string> names;
    bool rootSeen = false, rootIsSymbols = false;
    for (;;) {
        // Text, values and names are short: a plain loop beats a library call per piece.
        std::size_t lt = i;
        while (lt < n && s[lt] != '<') ++lt;
        if (lt == n) lt = std::string_view::npos;
        if (open.empty()) {  // outside the root only spaces (and comments) may stand
            const auto text = s.substr(i, lt == std::string_view::npos ? n - i : lt - i);
            if (!trim(text).empty()) return std::nullopt;
        }
        if (lt == std::string_view::npos) break;
        i = lt;
        if (i + 1 < n && s[i + 1] == '!' && s.compare(i, 4, "<!--") == 0) {
            // Stepping over the opening first keeps its dashes from counting as part of the end:
            // "<!-->" does not close itself.
            i += 4;
            if (!skipPast("-->")) return std::nullopt;
            continue;
        }
        if (i + 1 < n && s[i + 1] == '!' && s.compare(i, 9, "<![CDATA[") == 0) {
            if (open.empty()) return std::nullopt;
            i += 9;
            if (!skipPast("]]>")) return std::nullopt;
            continue;
        }
        if (i + 1 < n && s[i + 1] == '/') {
            i += 2;
            const auto name = readName();
            skipSpace();
            // A closing tag has to name the innermost open element, which also catches crossed and
            // surplus tags.
            if (open.empty() || name != open.back() || i >= n || s[i] != '>') return std::nullopt;
            ++i;
            open.pop_back();
            continue;
        }
        ++i;
        const auto name = readName();
        if (name.empty() || (open.empty() && rootSeen)) return std::nullopt;  // '<?', '<!', a second root
        std::optional<std::string_view> nameValue;
        for (;;) {
            const std::size_t before = i;
            skipSpace();
            if (i >= n) return std::nullopt;
            if (s[i] == '>' || s[i] == '/') break;
            // When no space was skipped the name is left empty, which fails on the next check.
            // This is how a="1"b="2" is turned away.
            const auto attr = i == before ? std::string_view() : readName();
            skipSpace();
            if (attr.empty() || i >= n || s[i] != '=') return std::nullopt;
            ++i;
            skipSpace();
            if (i >= n || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
            const char quote = s[i];
            std::size_t close = i + 1;
            while (close < n && s[close] != quote && s[close] != '<') ++close;
            if (close >= n || s[close] != quote) return std::nullopt;
            const auto value = s.substr(i + 1, close - i - 1);
            i = close + 1;
            // Noted for every element, but used only for symbols directly under the root.
            if (attr == "name" && !nameValue) nameValue = value;  // the reader takes the first
        }
        const bool empty = s[i] == '/';
        // Steps over the '/' as part of the test; afterwards `i` stands on the '>' in both forms
        // of a tag.
        if (empty && (++i >= n || s[i] != '>')) return std::nullopt;
        ++i;
        if (open.empty()) {
            rootSeen = true;
            rootIsSymbols = name == "symbols";
        } else if (open.size() == 1 && rootIsSymbols && name == "symbol" && nameValue) {
            // The XML reader would change such a value, turning an entity into its character and a
            // tab or line break into a space, so the raw text is not the name it would report.
            if (nameValue->find_first_of("&\t\r\n") != std::string_view::npos) return std::nullopt;
            // A blank name is left out, as readAll makes an error and not a named item of it.
            if (!trim(*nameValue).empty()) names.emplace_back(*nameValue);
        }
        // Pushed after the checks above, so `open` holds just the ancestors while an element is
        // judged. An element closed by "/>" never goes in.
        if (!empty) open.push_back(name);
    }
    // The text has to hold a root and close everything it opened; a file cut short is left to the
    // full reading for its message.
    if (!rootSeen || !open.empty()) return std::nullopt;
    return names;
}

}  // namespace

// After construction, the fields change only under the once-flags; later calls read them. `items`
// and `nodes` run in step, one entry each per position, and the nodes point into `doc`, which
// therefore has to stay alive and unaltered.
struct SymbolFileScan::Impl {
    std::string text;  // as read: never written into, so it can still be searched
    std::string source;
    bool ampersand = false;  // the text may spell a name with an entity
    std::once_flag named;  // the names found
    std::atomic<bool> namesKnown{false};
    std::once_flag once;  // the file read in full
    std::once_flag matched;  // the names matched to the items
    pugi::xml_document doc;
    std::vector<std::ptrdiff_t> lineEnds;
    std::vector<Item> items;
    std::vector<pugi::xml_node> nodes;  // by item; empty for an error
    std::vector<std::size_t> itemOfName;  // by name; npos when the reading has no such symbol
    std::vector<std::size_t> nameOfItem;  // by item; npos for an error or a symbol not named

    // Reached from inside the steps guarded by `named` and `matched`. readAll must therefore not
    // call names() or read(), as waiting on a flag already being served would never end.
    const std::vector<Item>& readAllOnce() {
        std::call_once(once, [this] { readAll(); });
        return items;
    }
    void readAll();
};

void SymbolFileScan::Impl::readAll() {
    // Done here, not on demand, so that readItem later finds the list complete and does not write
    // to it.
    lineEnds = lineEndsOf(text);
    std::vector<std::string> errors;
    Ctx ctx{text, source, errors, {}, lineEnds};
    // Errors found so far become items, so that they keep their place among the symbols.
    auto flush = [&] {
        // An error gets an empty node to keep the two lists in step; readItem recognises it by
        // that.
        for (auto& e : errors) {
            items.push_back({std::move(e), {}});
            nodes.emplace_back();
        }
        errors.clear();
    };
    // Parsed from a copy: the text stays as it was, to be searched for names.
    const auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A text that cannot be parsed gives a single error item and no symbols. The reader supplies
    // an offset, which is turned into a line.
    if (!res) {
        errors.push_back(source + ":" + std::to_string(ctx.lineOfOffset(res.offset)) +
                         ": not a readable symbol file: " + res.description());
        flush();
        return;
    }
    auto root = doc.document_element();
    if (std::string_view(root.name()) != "symbols") {
        ctx.error(root, "the root element must be <symbols>");
        flush();
        return;
    }
    checkNames(ctx, root, {});
    for (auto c : root.children()) {
        if (c.type() == pugi::node_pcdata && !trim(c.value()).empty()) {
            ctx.error(root, "stray text " + quoted(trim(c.value())) + " in <symbols>");
            continue;
        }
        if (c.type() != pugi::node_element) continue;
        if (std::string_view(c.name()) != "symbol") {
            ctx.error(c, "unknown element <" + std::string(c.name()) + "> (only <symbol> belongs in <symbols>)");
            continue;
        }
        const std::string_view name = c.attribute("name").value();
        if (trim(name).empty()) {
            // With no name, parseSymbol stops after its attribute checks, so the dropped result is
            // always empty and only the messages matter.
            parseSymbol(ctx, c);  // reports what is wrong with it; it has no name to be used by
            continue;
        }
        // Errors met since the last symbol go in ahead of this one: an unknown element followed by
        // symbol A gives an error item, then A. The symbol's content is not looked at yet;
        // readItem does that.
        flush();
        items.push_back({{}, std::string(name)});
        nodes.push_back(c);
    }
    // Puts in the errors that came after the last symbol.
    flush();
}

SymbolFileScan::SymbolFileScan(std::string xml, std::string source) : impl_(std::make_unique<Impl>()) {
    impl_->source = std::move(source);
    // Has to be read before `xml` is moved away below. Nothing else is examined here; the scan and
    // the reading wait until asked for.
    impl_->ampersand = xml.find('&') != std::string::npos;
    impl_->text = std::move(xml);
}

const std::vector<std::string>& SymbolFileScan::names() const {
    Impl& f = *impl_;
    // Runs for the first caller while others wait. A plainly written file costs one walk over its
    // text and no tree; any other is read in full at this point, and that reading is reused by
    // read().
    std::call_once(f.named, [&] {
        if (auto names = plainSymbolNames(f.text)) {
            names_ = std::move(*names);
            plain_ = true;
        } else {
            // Not plainly written: read in full, and its names are those the reading found.
            for (const Item& item : f.readAllOnce())
                if (item.error.empty()) names_.push_back(item.name);
        }
        // Stored last, with release order, so that a thread that sees true in mayName also sees
        // the finished list, even though it never went through the once-flag.
        f.namesKnown.store(true, std::memory_order_release);
    });
    return names_;
}

bool SymbolFileScan::plain() const {
    // The answer is set while the names are found, so that has to happen first.
    names();
    return plain_;
}

bool SymbolFileScan::mayName(std::string_view name) const {
    // Does not start the scan. Before the names are known, false rules a name out while true is
    // only a maybe: "Btn" is also found inside "BigBtn" or in a comment. Once they are known the
    // answer is exact.
    const Impl& f = *impl_;
    if (f.namesKnown.load(std::memory_order_acquire))
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    // Without an entity or a white space to turn into a space, a name stands in the text as
    // it is read.
    if (f.ampersand || name.find_first_of(" \t\r\n") != std::string_view::npos) return true;
    return std::string_view(f.text).find(name) != std::string_view::npos;
}

SymbolFileScan::~SymbolFileScan() = default;

const std::string& SymbolFileScan::source() const { return impl_->source; }

const SymbolFileScan::Impl& SymbolFileScan::read() const {
    Impl& f = *impl_;
    // Has to come before the matching, which walks the finished list of names.
    names();
    std::call_once(f.matched, [&] {
        f.readAllOnce();
        // The names were found before the reading: each is matched to its item in order (the
        // same list, unless the look over the text and the reading disagree).
        f.nameOfItem.assign(f.items.size(), npos);
        f.itemOfName.assign(names_.size(), npos);
        std::size_t next = 0;
        for (std::size_t k = 0; k < names_.size(); ++k) {
            // The search starts behind the last match, so repeated names pair up in order: names
            // A, A, B and items error, A, A, B give items 1, 2, 3. A name without an item is
            // passed over and `next` stays put, leaving the later names their chance.
            std::size_t i = next;
            while (i < f.items.size() && (!f.items[i].error.empty() || f.items[i].name != names_[k])) ++i;
            if (i == f.items.size()) continue;
            f.itemOfName[k] = i;
            f.nameOfItem[i] = k;
            next = i + 1;
        }
    });
    return f;
}

const std::vector<SymbolFileScan::Item>& SymbolFileScan::items() const { return read().items; }

std::size_t SymbolFileScan::nameOfItem(std::size_t item) const {
    const Impl& f = read();
    return item < f.nameOfItem.size() ? f.nameOfItem[item] : npos;
}

std::optional<ParsedSymbol> SymbolFileScan::readItem(std::size_t item, std::vector<std::string>& errors) const {
    Impl& f = *impl_;
    // Builds the tree and its nodes if no one has yet; the test below would otherwise look at an
    // empty list.
    read();
    if (item >= f.nodes.size() || !f.nodes[item]) return std::nullopt;
    // Each call parses the symbol afresh from its node and adds to the caller's errors without
    // clearing them. Asking twice therefore reports the same faults twice.
    Ctx ctx{f.text, f.source, errors, {}, f.lineEnds};
    return parseSymbol(ctx, f.nodes[item]);
}

std::optional<ParsedSymbol> SymbolFileScan::readName(std::size_t name, std::vector<std::string>& errors) const {
    const Impl& f = read();
    // An unmatched name holds npos here and relies on readItem's bounds check to turn it away, so
    // npos has to stay beyond any item's index.
    return name < f.itemOfName.size() ? readItem(f.itemOfName[name], errors) : std::nullopt;
}

SymbolFile parseSymbolFile(std::string_view xml, const std::string& source) {
    SymbolFile out;
    const SymbolFileScan scan{std::string(xml), source};
    // Going by items keeps the messages in file order, with a symbol's own faults between the
    // file's errors around it. A symbol that had faults is still listed as long as it could be
    // named.
    for (std::size_t i = 0; i < scan.items().size(); ++i) {
        const auto& item = scan.items()[i];
        if (!item.error.empty()) {
            out.errors.push_back(item.error);
        } else if (auto s = scan.readItem(i, out.errors)) {
            out.symbols.push_back(std::move(*s));
        }
    }
    return out;
}

SoundFile parseSoundFile(std::string_view xml, const std::string& source) {
    SoundFile out;
    // Starts empty and is filled by the first message that needs a line, so a list without errors
    // never pays for it.
    std::vector<std::ptrdiff_t> lineEnds;
    Ctx ctx{xml, source, out.errors, {}, lineEnds};
    pugi::xml_document doc;
    const auto res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!res) {
        out.errors.push_back(source + ":" + std::to_string(ctx.lineOfOffset(res.offset)) +
                             ": not a readable sound list: " + res.description());
        return out;
    }
    auto root = doc.document_element();
    if (std::string_view(root.name()) != "sounds") {
        ctx.error(root, "the root element must be <sounds>");
        return out;
    }
    std::set<std::string, std::less<>> seen;
    for (auto c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        if (std::string_view(c.name()) != "sound") {
            ctx.error(c, "unknown element <" + std::string(c.name()) + "> (only <sound> belongs in <sounds>)");
            continue;
        }
        checkNames(ctx, c, {}, {"name", "file"});
        Attrs a(ctx, c);
        auto name = a.required("name");
        auto file = a.required("file");
        // Tested after both were read, so an entry lacking both gets both messages.
        if (!name || !file) continue;
        if (!isSafeRelativePath(*file)) {
            ctx.error(c,
                      "sound " + *name + ": file=" + quoted(*file) + " must be a plain path inside the assets folder");
            continue;
        }
        // The first entry of a name wins. It is noted only after the path was accepted, so an
        // entry with a bad path does not block a later good one of the same name.
        if (!seen.insert(*name).second) {
            ctx.error(c, "sound " + *name + " is listed twice");
            continue;
        }
        out.sounds.push_back({*name, *file});
    }
    return out;
}

}  // namespace platform
