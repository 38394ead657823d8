// The art format and its loader: symbol files into symbol descriptions, the checks across
// files, and the display objects made from them (including the placeholder for missing art).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "TempFolder.h"
#include "platform/AssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/SymbolParser.h"
#include "platform/TextField.h"

using namespace platform;

namespace {

// This folder holds faults on purpose: a file that does not parse, a symbol defined twice and
// missing files. The tests that use it count on exactly these.
const std::string kLibraryDir = std::string(TAMSEL_TEST_DATA) + "/library";

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += e + "\n";
    return s;
}

// Looks for a part of a message, so the tests need not repeat the full wording.
bool anyContains(const std::vector<std::string>& v, const std::string& part) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
}

// The pointer leads into the file's own list, so the SymbolFile must outlive it. The result is
// null for a symbol that was not kept.
const ParsedSymbol* find(const SymbolFile& f, const std::string& name) {
    for (const auto& s : f.symbols)
        if (s.def.name == name) return &s;
    return nullptr;
}

// Gives the first child with the name, or null. Most callers use the result unchecked, so a child
// lost by the parser stops the test program.
const Placement* child(const SymbolDef& d, const std::string& name) {
    for (const auto& p : d.children)
        if (p.name == name) return &p;
    return nullptr;
}

// A file that uses most of the format.
constexpr const char* kRich = R"(<symbols>
  <symbol name="$rich" frames="10" stops="1, 4-5" button="true">
    <label frame="1" name="start"/>
    <label frame="6" name="end"/>
    <stop frame="10"/>
    <rect name="bg" w="100" h="50" fill="cream"/>
    <shape name="art" depth="7" x="5" y="6" frames="2-" fill="#102030" line="3">
      <rrect x="1" y="2" w="40" h="20" r="50"/>
      <circle cx="10" cy="20" r="5" fill="none" lineColor="pink"/>
      <ellipse x="0" y="0" w="8" h="4" line="0"/>
      <ellipse cx="10" cy="10" rx="3" ry="2" fillAlpha="0.5"/>
      <polygon points="0,0 10,0 5,8" lineAlpha="0.25"/>
    </shape>
    <rect name="ring" frames="3" w="4" h="4" lineColor="sky"/>
    <text name="txt" x="60" y="80" w="680" h="240" size="44" color="#4A3B2A" align="center" multiline="true"
          wrap="true" bold="true" leading="6" font="$font1" maxChars="12" restrict="0-9" autosize="left"
          border="true" background="white" input="true" password="true">
        첫 줄
          둘째 줄
    </text>
    <text name="plain" text="  그대로  "/>
    <clip name="ani" symbol="$star" frames="2-8" x="3" alpha="0" tween="true" mouseChildren="false" mouseEnabled="false">
      <key frame="8" x="100" alpha="1" scale="2"/>
      <key frame="5" visible="false" rotation="90"/>
      <key frame="2" y="9"/>
    </clip>
    <clip name="pressed" symbol="$star" frame="2" frames="4"/>
    <bitmap name="img" src="images/notice.png" scaleX="0.5"/>
  </symbol>
  <symbol name="$star" frames="3"/>
</symbols>)";

}  // namespace

// Reads the rich sample once and checks what concerns time and placement. Shapes and text fields
// of the same sample have their own tests below.
TEST(SymbolParser, ReadsTimelineLabelsStopsSpansAndKeyframes) {
    const SymbolFile f = parseSymbolFile(kRich, "rich.xml");
    ASSERT_TRUE(f.errors.empty()) << joined(f.errors);
    const ParsedSymbol* ps = find(f, "$rich");
    ASSERT_TRUE(ps);
    const SymbolDef& d = ps->def;
    EXPECT_EQ(d.frames, 10);
    EXPECT_TRUE(d.buttonMode);
    EXPECT_EQ(d.source, "rich.xml");
    EXPECT_EQ(ps->line, 2);
    EXPECT_EQ(d.labels, (std::map<std::string, int, std::less<>>{{"start", 1}, {"end", 6}}));
    // The list joins both ways of giving stops: the attribute "1, 4-5", with its space and its
    // range, and the separate stop element on frame 10.
    EXPECT_EQ(d.stopFrames, (std::vector<int>{1, 4, 5, 10}));
    ASSERT_EQ(d.children.size(), 8u);

    // Spans: the whole symbol by default, "2-" to the end, "3" one frame.
    EXPECT_EQ(child(d, "bg")->firstFrame, 1);
    EXPECT_EQ(child(d, "bg")->lastFrame, 10);
    EXPECT_EQ(child(d, "art")->firstFrame, 2);
    EXPECT_EQ(child(d, "art")->lastFrame, 10);
    EXPECT_EQ(child(d, "ring")->firstFrame, 3);
    EXPECT_EQ(child(d, "ring")->lastFrame, 3);
    // Depths: given, or one above the highest so far.
    std::vector<int> depths;
    for (const auto& p : d.children) depths.push_back(p.depth);
    // Labels and stops take no depth. The first rectangle gets 1, the shape asks for 7, and the
    // six children after it go on from there with 8 to 13.
    EXPECT_EQ(depths, (std::vector<int>{1, 7, 8, 9, 10, 11, 12, 13}));

    // The first keyframe is complete and takes the element's own attributes; a <key> on the
    // first frame adds to it; later keys come sorted and set only what they say.
    const Placement& ani = *child(d, "ani");
    EXPECT_EQ(ani.kind, Placement::Kind::Clip);
    EXPECT_EQ(ani.symbol, "$star");
    EXPECT_FALSE(ani.mouseEnabled);
    EXPECT_EQ(ani.mouseChildren, std::optional<bool>(false));
    // The keys stand in the sample as 8, 5 and 2 and must come out sorted. The clip starts on
    // frame 2, so the key for that frame joins the first keyframe: x 3 comes from the element and
    // y 9 from the key.
    ASSERT_EQ(ani.keys.size(), 3u);
    const Keyframe& k0 = ani.keys[0];
    EXPECT_EQ(k0.frame, 2);
    EXPECT_EQ(k0.x, 3);
    EXPECT_EQ(k0.y, 9);
    EXPECT_EQ(k0.alpha, 0);
    EXPECT_EQ(k0.scaleX, 1);
    EXPECT_EQ(k0.rotation, 0);
    EXPECT_EQ(k0.visible, true);
    // The tween attribute of the clip goes to its first keyframe alone; the key on frame 5 does
    // not take it over.
    EXPECT_TRUE(k0.tweenToNext);
    EXPECT_EQ(ani.keys[1].frame, 5);
    EXPECT_EQ(ani.keys[1].visible, false);
    EXPECT_EQ(ani.keys[1].rotation, 90);
    // A value that a later key does not give stays unset and is not filled with a default, so it
    // can be told from one written as 0.
    EXPECT_FALSE(ani.keys[1].x.has_value());
    EXPECT_FALSE(ani.keys[1].tweenToNext);
    EXPECT_EQ(ani.keys[2].frame, 8);
    // The single scale attribute sets both directions, while scaleX alone, as on the image below,
    // leaves scaleY at 1.
    EXPECT_EQ(ani.keys[2].scaleX, 2);
    EXPECT_EQ(ani.keys[2].scaleY, 2);

    // A clip placed at a frame; other children start as their symbol says.
    EXPECT_EQ(child(d, "pressed")->startFrame, 2);
    // Zero means that no frame was given, which differs from a clip placed at frame 1.
    EXPECT_EQ(child(d, "ani")->startFrame, 0);

    const Placement& img = *child(d, "img");
    EXPECT_EQ(img.kind, Placement::Kind::Bitmap);
    EXPECT_EQ(img.imagePath, "images/notice.png");
    EXPECT_EQ(img.keys[0].scaleX, 0.5);
    EXPECT_EQ(img.keys[0].scaleY, 1);
}

// The five primitives inside one shape show how each takes the shape's fill and line and replaces
// just the parts it names itself.
TEST(SymbolParser, ReadsShapesWithInheritedStyles) {
    const SymbolFile f = parseSymbolFile(kRich, "rich.xml");
    const SymbolDef& d = find(f, "$rich")->def;
    using K = GraphicsPrimitive::Kind;

    const Placement& bg = *child(d, "bg");  // a primitive straight in the symbol
    EXPECT_EQ(bg.kind, Placement::Kind::Shape);
    ASSERT_EQ(bg.shapes.size(), 1u);
    EXPECT_EQ(bg.shapes[0].kind, K::Rect);
    EXPECT_EQ(bg.shapes[0].w, 100);
    EXPECT_TRUE(bg.shapes[0].filled);
    EXPECT_EQ(bg.shapes[0].fillColor, 0xFFF6E5u);
    // A width of 0 stands for no line, which is what a primitive with a fill and no line
    // attributes gets.
    EXPECT_EQ(bg.shapes[0].lineWidth, 0);

    const Placement& art = *child(d, "art");
    EXPECT_EQ(art.keys[0].x, 5);
    EXPECT_EQ(art.keys[0].y, 6);
    ASSERT_EQ(art.shapes.size(), 5u);
    const auto& rr = art.shapes[0];  // the shape's fill and line, the radius cut to the box
    EXPECT_EQ(rr.kind, K::RoundRect);
    EXPECT_EQ(rr.x, 1);
    EXPECT_EQ(rr.y, 2);
    // The sample asks for a radius of 50 in a box of 40 by 20. The limit is half the shorter side,
    // so 10 remains.
    EXPECT_EQ(rr.radius, 10);
    EXPECT_EQ(rr.fillColor, 0x102030u);
    EXPECT_EQ(rr.lineWidth, 3);
    EXPECT_EQ(rr.lineColor, 0x4A3B2Au);  // lines default to the text colour
    const auto& c = art.shapes[1];  // fill="none" drops the inherited fill
    EXPECT_EQ(c.kind, K::Ellipse);
    EXPECT_FALSE(c.filled);
    // A circle is kept as an ellipse by its box: centre 10, 20 and radius 5 give the corner 5, 15
    // and a width of 10.
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 15);
    EXPECT_EQ(c.w, 10);
    EXPECT_EQ(c.lineColor, 0xF59AB5u);
    const auto& e1 = art.shapes[2];
    EXPECT_EQ(e1.w, 8);
    // A line of 0 written on the primitive switches off the width of 3 that it would take from the
    // shape.
    EXPECT_EQ(e1.lineWidth, 0);
    const auto& e2 = art.shapes[3];  // by centre and radii
    // The centre 10, 10 with radii 3 and 2 gives the corner 7, 8 and the size 6 by 4, the same
    // form as an ellipse written with x, y, w and h.
    EXPECT_EQ(e2.x, 7);
    EXPECT_EQ(e2.y, 8);
    EXPECT_EQ(e2.w, 6);
    EXPECT_EQ(e2.h, 4);
    EXPECT_EQ(e2.fillAlpha, 0.5);
    const auto& poly = art.shapes[4];
    EXPECT_EQ(poly.kind, K::Polygon);
    ASSERT_EQ(poly.points.size(), 3u);
    EXPECT_EQ(poly.points[2].x, 5);
    EXPECT_EQ(poly.points[2].y, 8);
    // The height is not written in the sample; it comes from the points, whose y values run from 0
    // to 8.
    EXPECT_EQ(poly.h, 8);
    EXPECT_EQ(poly.lineAlpha, 0.25);

    const auto& ring = child(d, "ring")->shapes[0];  // a line colour alone gives a 2 px line
    EXPECT_FALSE(ring.filled);
    EXPECT_EQ(ring.lineWidth, 2);
    EXPECT_EQ(ring.lineColor, 0x6EC6F0u);
}

// The first field sets nearly every attribute and the second almost none, so one checks the
// reading and the other the defaults.
TEST(SymbolParser, ReadsTextFields) {
    const SymbolFile f = parseSymbolFile(kRich, "rich.xml");
    const SymbolDef& d = find(f, "$rich")->def;
    const Placement& p = *child(d, "txt");
    EXPECT_EQ(p.kind, Placement::Kind::Text);
    EXPECT_EQ(p.keys[0].x, 60);
    const TextFieldDef& t = p.text;
    EXPECT_EQ(t.text, "첫 줄\n둘째 줄");  // the XML's indentation never reaches the text
    EXPECT_EQ(t.width, 680);
    EXPECT_EQ(t.height, 240);
    EXPECT_EQ(t.format.font, "$font1");
    EXPECT_EQ(t.format.size, 44);
    EXPECT_EQ(t.format.color, 0x4A3B2Au);
    EXPECT_TRUE(t.format.bold);
    EXPECT_EQ(t.format.align, TextFormat::Align::Center);
    EXPECT_EQ(t.format.leading, 6);
    EXPECT_TRUE(t.input);
    EXPECT_TRUE(t.password);
    EXPECT_TRUE(t.multiline);
    EXPECT_TRUE(t.wordWrap);
    EXPECT_TRUE(t.border);
    EXPECT_EQ(t.maxChars, 12);
    EXPECT_EQ(t.restrict, "0-9");
    EXPECT_EQ(t.autoSize, TextFieldDef::AutoSize::Left);
    // A background colour is optional: white is held as a value here, and the plain field below
    // has none, which is not the same as black.
    EXPECT_EQ(t.background, std::optional<std::uint32_t>(0xFFFFFF));

    const TextFieldDef& plain = child(d, "plain")->text;
    EXPECT_EQ(plain.text, "  그대로  ");  // the attribute form is taken as written
    EXPECT_EQ(plain.format.font, "$font2");
    EXPECT_EQ(plain.format.color, 0x4A3B2Au);
    EXPECT_EQ(plain.format.align, TextFormat::Align::Left);
    EXPECT_FALSE(plain.multiline);
    EXPECT_FALSE(plain.background.has_value());
}

// Each faulty symbol is reported with file, line and symbol name; the good symbol after it in
// the same file still loads.
TEST(SymbolParser, ReportsFaultsAndKeepsTheFilesOtherSymbols) {
    // Each body goes into a symbol of three frames. The expected text is a part of the message, so
    // a case names the fault and leaves out the file and line in front of it.
    struct Case {
        const char* body;  // the inside of <symbol name="$bad" frames="3">
        const char* expected;
    };
    // The overlap cases depend on the frame spans. A child without frames covers 1 to 3, so a
    // second one on the same depth and frame 3 meets it there; spans 1-2 and 2-3 under one name
    // meet on frame 2.
    const Case cases[] = {
        {R"(<rect w="1" h="1" fill="#12345"/>)", R"(bad fill="#12345" on <rect>)"},
        {R"(<rect w="1" h="1" fill="orang"/>)", R"(bad fill="orang")"},
        {R"(<text color="blue">x</text>)", R"(bad color="blue")"},
        {R"(<rect w="1" h="1" fill="red" fil="red"/>)", R"(<rect> has no attribute "fil")"},
        {R"(<clip symbol="$x" scaleX="big"/>)", R"(bad scaleX="big")"},
        {R"(<clip symbol="$x" alpha="2"/>)", R"(bad alpha="2")"},
        {R"(<clip symbol="$x" visible="yes"/>)", R"(bad visible="yes")"},
        {R"(<clip symbol="$x"/><clip symbol="$x" frames="2-5"/>)",
         R"(frames="2-5" lies outside the symbol's frames 1-3)"},
        {R"(<clip symbol="$x" frames="3-2"/>)", R"(bad frames="3-2")"},
        {R"(<clip symbol="$x" frames="2-3"><key frame="1" x="1"/></clip>)", "<key frame=\"1\"> lies outside"},
        {R"(<clip symbol="$x"><key frame="2"/><key frame="2"/></clip>)", "two keys on frame 2"},
        {R"(<clip symbol="$x"><key x="2"/></clip>)", "<key> needs frame"},
        {R"(<clip name="a"/>)", "<clip> needs symbol"},
        {R"(<label frame="4" name="late"/>)", "label late on frame 4 outside frames 1-3"},
        {R"(<label frame="1" name="a"/><label frame="2" name="a"/>)", "label a is given twice"},
        {R"(<label frame="1" name="a"/><label frame="1" name="b"/>)", "frame 1 already has a label"},
        {R"(<stop frame="9"/>)", "stop on frame 9 outside frames 1-3"},
        {R"(<shape x="1"/>)", "<shape> holds no rect"},
        {R"(<rect w="5" h="5"/>)", "<rect> draws nothing"},
        {R"(<rect h="5" fill="red"/>)", "<rect> needs w"},
        {R"(<rect w="-5" h="5" fill="red"/>)", R"(bad w="-5")"},
        {R"(<polygon points="0,0 1,1" fill="red"/>)", "<polygon> needs points"},
        {R"(<polygon points="0,0 1 2,2" fill="red"/>)", "<polygon> needs points"},
        {R"(<circel r="1" fill="red"/>)", "unknown element <circel>"},
        {R"(<bitmap src="../secret.png"/>)", R"(src="../secret.png" must be a plain path)"},
        {R"(<bitmap src="/etc/passwd"/>)", "must be a plain path"},
        {R"(<text align="middle">x</text>)", R"(bad align="middle")"},
        {R"(<text text="a">b</text>)", "both a text attribute and content"},
        {R"(<rect depth="2" w="1" h="1" fill="red"/><rect depth="2" frames="3" w="1" h="1" fill="red"/>)",
         "two children on depth 2 on frame 3"},
        {R"(<clip name="b" symbol="$x" frames="1-2"/><clip name="b" symbol="$x" frames="2-3"/>)",
         "two children named b on frame 2"},
        {R"(hello<rect w="1" h="1" fill="red"/>)", R"(stray text "hello")"},
        {R"(<clip symbol="$x"><rect w="1" h="1" fill="red"/></clip>)", "unexpected <rect> here"},
    };
    for (const auto& c : cases) {
        // The body stands between line breaks on its own line, and the good symbol follows in the
        // same file, so each case also shows that the reader recovers after the fault.
        const std::string xml = std::string("<symbols>\n<symbol name=\"$bad\" frames=\"3\">\n") + c.body +
            "\n</symbol>\n<symbol name=\"$fine\"><rect w=\"1\" h=\"1\" fill=\"red\"/></symbol>\n</symbols>";
        const SymbolFile f = parseSymbolFile(xml, "art.xml");
        SCOPED_TRACE(c.body);
        // Fatal, because the checks below read the first error.
        ASSERT_FALSE(f.errors.empty());
        EXPECT_TRUE(anyContains(f.errors, c.expected)) << joined(f.errors);
        // Searching backwards from position 0 can match at the very start only, so this tests that
        // the message begins with the file name.
        EXPECT_EQ(f.errors[0].rfind("art.xml:", 0), 0u) << f.errors[0];
        EXPECT_TRUE(anyContains(f.errors, "symbol $bad: ")) << joined(f.errors);
        EXPECT_TRUE(find(f, "$fine")) << "the next symbol of the file must still load";
    }
}

TEST(SymbolParser, ReportsBrokenFilesAndWhatCannotBeASymbol) {
    const struct {
        const char* xml;
        const char* expected;
    } cases[] = {
        {"<symbols><symbol name=\"$a\"></symbols>", "art.xml:1: not a readable symbol file"},
        {"\n\n<symbols>\n<symbol name=\"$a\">\n<rect w='1'\n</symbol></symbols>", "art.xml:6: not a readable"},
        {"<library/>", "the root element must be <symbols>"},
        {"<symbols><thing/></symbols>", "unknown element <thing>"},
        {"<symbols><symbol frames=\"2\"/></symbols>", "<symbol> needs name"},
        {"<symbols><symbol name=\"$a\" frames=\"0\"/></symbols>", R"(bad frames="0")"},
        {"<symbols><symbol name=\"$a\" stops=\"1,x\"/></symbols>", R"(bad stops="1,x")"},
        {"<symbols><symbol name=\"$a\" button=\"1\"/></symbols>", R"(bad button="1")"},
    };
    for (const auto& c : cases) {
        const SymbolFile f = parseSymbolFile(c.xml, "art.xml");
        EXPECT_TRUE(anyContains(f.errors, c.expected)) << c.xml << "\n" << joined(f.errors);
    }
    // The line of a fault inside a symbol.
    const SymbolFile f = parseSymbolFile(
        "<symbols>\n  <symbol name=\"$a\">\n\n    <rect w=\"1\" h=\"1\" fill=\"x\"/>\n"
        "  </symbol>\n</symbols>",
        "symbols/a.xml");
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0].rfind("symbols/a.xml:4: symbol $a: bad fill=\"x\"", 0), 0u) << f.errors[0];
}

// The start looks a plainly written file over for its symbols' names and reads it later; the
// names must be the reader's, and anything the look over cannot be sure of is read at once.
TEST(SymbolParser, TheLookOverAFileFindsTheNamesItsReadingFinds) {
    // Takes the names from the items of the scan and leaves out those with an error. The loop
    // below compares them with names(), so both ways into the scan must agree.
    auto namesRead = [](const SymbolFileScan& scan) {
        std::vector<std::string> out;
        for (const auto& item : scan.items())
            if (item.error.empty()) out.push_back(item.name);
        return out;
    };
    // The plain flag says whether the quick look was enough. In the first case the names in the
    // comment, in the CDATA text and in the nested symbol do not count, a blank name is dropped,
    // $a stays twice, and of two name attributes the first is taken.
    const struct {
        const char* xml;
        bool plain;
        std::vector<std::string> names;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<!-- <symbol name=\"$no\"/> -->\n<symbols>\n"
         "  <symbol name=\"$a\" frames=\"2\"><clip symbol=\"$b\"><key frame=\"2\"/></clip></symbol>\n"
         "  <symbol frames='2' name='$b'/><!-- -- --><symbol name=\"$a\"/>\n"
         "  <symbol name=\"  \"/><thing name=\"$t\"/>stray<symbol  name = \"$c\" name=\"$d\" />\n"
         "  <symbol name=\"$e\"><symbol name=\"$inner\"/><text>a &amp; b > c <![CDATA[<symbol name=\"$x\"/>]]></text>"
         "</symbol>\n</symbols>\n<!-- after -->\n",
         true,
         {"$a", "$b", "$a", "$c", "$e"}},
        {"<library><symbol name=\"$a\"/></library>", true, {}},
        {"<symbols/>", true, {}},
        {"<symbols><symbol name=\"$a\"></symbols>", false, {}},  // not readable: nothing
        {"<symbols><symbol name=\"a&amp;b\"/></symbols>", false, {"a&b"}},
        {"<symbols><symbol name=\"a\tb\"/></symbols>", false, {"a b"}},
        {"<!DOCTYPE symbols><symbols><symbol name=\"$a\"/></symbols>", false, {"$a"}},
        {"<symbols><?pi x?><symbol name=\"$a\"/></symbols>", false, {"$a"}},
        {"<symbols><symbol name=\"$a\" x=\"1\"y=\"2\"/></symbols>", false, {}},
        {"<symbols><symbol name=\"$a\"/></symbols><symbols/>", false, {"$a"}},
        {"<symbols><symbol name=\"$a\"/></symbols>tail", false, {"$a"}},
        {"<symbols><symbol name=\"$a\"/></symbolz>", false, {}},
        {"<symbols><symbol name=\"$a\"/>", false, {}},
        {"<symbols><symbol name=\"$a\" value=\"<\"/></symbols>", false, {"$a"}},
        {"<symbols><symbol name=\"$a\"/><symbol name=\"$b\"/ ></symbols>", false, {}},
        {"<symbols><sym\xC3\xA9 name=\"$a\"/><symbol name=\"$b\"/></symbols>", false, {"$b"}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // The false cases also say what is left after a full reading: an entity becomes its
        // character, a tab in a name becomes a space, and a file that cannot be read gives no
        // names.
        const SymbolFileScan scan(c.xml, "art.xml");
        EXPECT_EQ(scan.plain(), c.plain) << c.xml;
        EXPECT_EQ(scan.names(), c.names) << c.xml;
        EXPECT_EQ(scan.names(), namesRead(scan)) << c.xml;
    }
    // Every file of the app's art is plain, so the start reads none of them in full.
    const auto dir = std::filesystem::path(AssetLibrary::defaultDirectory()) / "symbols";
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const SymbolFileScan scan(text.str(), e.path().filename().string());
        EXPECT_TRUE(scan.plain()) << e.path();
        // A file that yields no symbol would pass the comparison below with two empty lists, so it
        // is ruled out here.
        EXPECT_FALSE(scan.names().empty()) << e.path();
        EXPECT_EQ(scan.names(), namesRead(scan)) << e.path();
        ++files;
    }
    // Without this count, a folder holding few files or none would pass the loop almost unchecked.
    EXPECT_GE(files, 10);
}

// Colours are a # with six hex digits in either case, or a palette name in lower case. The bad
// list holds near misses: the three digit form, a missing # and a capital letter in a name.
TEST(SymbolParser, ColoursAndSafePaths) {
    EXPECT_EQ(parseColour("#FFF6E5"), std::optional<std::uint32_t>(0xFFF6E5));
    EXPECT_EQ(parseColour("#a1b2c3"), std::optional<std::uint32_t>(0xA1B2C3));
    EXPECT_EQ(parseColour("orange"), std::optional<std::uint32_t>(0xF2A93B));
    for (const char* bad : {"", "#", "#FFF", "#FFFFFFF", "FFF6E5", "#GG0000", "Orange", "0xFFFFFF"})
        EXPECT_FALSE(parseColour(bad).has_value()) << bad;

    // Dots are refused only as a whole part of the path, so ..a/b and a../b are fine while ../a
    // and a/./b are not.
    for (const char* ok : {"a.png", "images/a b.png", "sounds/x/y.mp3", "..a/b", "a../b"})
        EXPECT_TRUE(isSafeRelativePath(ok)) << ok;
    // Empty parts count as bad too, as in a//b and a/. So do a leading slash, a backslash, a drive
    // letter and a line break.
    for (const char* bad : {"", "/etc/passwd", "../a", "a/../../b", "a/./b", ".", "a//b", "a/", "a\\b", "C:x", "a\nb"})
        EXPECT_FALSE(isSafeRelativePath(bad)) << bad;
}

TEST(SymbolParser, ReadsTheSoundList) {
    const SoundFile f = parseSoundFile(R"(<sounds>
        <sound name="$snd_tap" file="sounds/tap.mp3"/>
        <sound name="$snd_tap" file="sounds/again.mp3"/>
        <sound name="$snd_up" file="../../etc/passwd"/>
        <sound name="$snd_x"/>
        <sound name="$snd_y" file="a.mp3" loop="true"/>
        <music name="$m"/>
    </sounds>)",
                                       "sounds.xml");
    // A second entry of the same name, an unsafe path and a missing file attribute each cost the
    // sound its place. An unknown attribute is reported, but the sound is kept, so $snd_y is the
    // second entry.
    ASSERT_EQ(f.sounds.size(), 2u);
    EXPECT_EQ(f.sounds[0].name, "$snd_tap");
    EXPECT_EQ(f.sounds[0].file, "sounds/tap.mp3");
    EXPECT_EQ(f.sounds[1].name, "$snd_y");
    EXPECT_TRUE(anyContains(f.errors, "sound $snd_tap is listed twice"));
    EXPECT_TRUE(anyContains(f.errors, "must be a plain path"));
    EXPECT_TRUE(anyContains(f.errors, "<sound> needs file"));
    EXPECT_TRUE(anyContains(f.errors, "has no attribute \"loop\""));
    EXPECT_TRUE(anyContains(f.errors, "unknown element <music>"));
}

TEST(AssetLibrary, LoadsAFolderReportingEveryFaultWithItsFile) {
    testkit::CoreFixture fx;
    AssetLibrary lib(kLibraryDir);
    const auto& errors = lib.errors();
    // A broken file is reported; the files around it load.
    EXPECT_TRUE(anyContains(errors, "symbols/b_broken.xml:")) << joined(errors);
    EXPECT_FALSE(lib.hasSymbol("$never"));
    EXPECT_TRUE(lib.hasSymbol("$pic"));
    EXPECT_TRUE(lib.hasSymbol("$user"));
    // A second definition is an error; the first (by file name order) stays.
    EXPECT_TRUE(anyContains(errors, "symbols/c_more.xml:2: symbol $twin: defined again (first in symbols/a_good.xml)"))
        << joined(errors);
    // The rectangle is the form in the first file, so this shows which of the two definitions was
    // kept.
    EXPECT_EQ(lib.symbol("$twin")->children.at(0).shapes.at(0).kind, GraphicsPrimitive::Kind::Rect);
    // Files the art names must exist.
    EXPECT_TRUE(anyContains(errors, "symbol $lost_pic: image images/nowhere.png is missing")) << joined(errors);
    EXPECT_TRUE(anyContains(errors, "sound $snd_gone: file sounds/gone.mp3 is missing")) << joined(errors);
    EXPECT_TRUE(anyContains(errors, "must be a plain path")) << joined(errors);
    // The count shows that nothing else was reported: the broken file, the second $twin, the
    // missing image, the missing sound file and the unsafe sound path make five.
    EXPECT_EQ(errors.size(), 5u) << joined(errors);

    // The names come sorted. $lost_pic is among them although its image is missing: the fault is
    // reported and the symbol stays usable.
    EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"$lost_pic", "$pic", "$twin", "$user"}));
    ASSERT_TRUE(lib.sound("$snd_tap"));
    EXPECT_EQ(lib.sound("$snd_tap")->file, "sounds/tap.mp3");
    // A sound refused for its path is not in the library at all, and asking for it gives the same
    // empty answer as for a name that was never listed.
    EXPECT_FALSE(lib.sound("$snd_evil"));
    EXPECT_FALSE(lib.sound("$snd_none"));
    EXPECT_EQ(lib.readFile("sounds/tap.mp3"), std::optional<std::string>("not really audio"));
    EXPECT_FALSE(lib.readFile("sounds/none.mp3"));
    // This path leads back to the very file that was read two lines up, and the absolute path
    // below does too. Both are refused for their form, not because the file is absent.
    EXPECT_FALSE(lib.readFile("../library/sounds/tap.mp3"));
    EXPECT_FALSE(lib.readFile(kLibraryDir + "/sounds/tap.mp3"));

    AssetLibrary missing(kLibraryDir + "/no-such-folder");
    EXPECT_TRUE(anyContains(missing.errors(), "the assets folder does not exist"));
    // An empty path means a library without a folder, which is no error; a path to a folder that
    // does not exist is one.
    AssetLibrary empty("");
    EXPECT_TRUE(empty.errors().empty());
    EXPECT_FALSE(empty.readFile("sounds.xml"));
}

// A folder's files are indexed as names are asked for, each looked over only if its text may
// hold the name; whichever name is asked for first, the first file to define it wins.
TEST(AssetLibrary, FindsEachNameInTheFirstFileThatDefinesIt) {
    // The four files set traps for a search by text: a name spelt with an entity, names that stand
    // in a comment only, and names defined in two files. The letters in front fix the order in
    // which the files count.
    testkit::CoreFixture fx;
    testkit::TempFolder dir("tamsel-lazy-art");
    std::filesystem::create_directories(dir.path() + "/symbols");
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is written out and closed at the end of the
        // statement, before a library reads it.
        std::ofstream(dir.path() + "/symbols/" + name) << text;
    };
    write("a_spelt.xml", "<symbols><symbol name=\"&#36;twin\" frames=\"2\"/></symbols>");  // "$twin"
    write("b_said.xml", "<symbols><!-- $late and $only are further on --><symbol name=\"$said\"/></symbols>");
    write("c_plain.xml", "<symbols><symbol name=\"$twin\"/><symbol name=\"$only\"/><symbol name=\"$late\"/></symbols>");
    write("d_late.xml", "<symbols><symbol name=\"$late\" frames=\"3\"/></symbols>");
    // Runs the same checks without and with a request for all names first, since the answers must
    // not depend on what was asked for before.
    for (const bool namesFirst : {false, true}) {
        AssetLibrary lib(dir.path());
        if (namesFirst) {
            EXPECT_EQ(lib.symbolNames(), (std::vector<std::string>{"$late", "$only", "$said", "$twin"}));
        }
        EXPECT_FALSE(lib.hasSymbol("$nobody"));
        ASSERT_TRUE(lib.symbol("$only"));
        // The source tells which file won. The comment in b_said.xml contains $only and $late as
        // well, but it defines neither, so c_plain.xml must be named for both.
        EXPECT_EQ(lib.symbol("$only")->source, "symbols/c_plain.xml");
        ASSERT_TRUE(lib.symbol("$late"));
        EXPECT_EQ(lib.symbol("$late")->source, "symbols/c_plain.xml");
        ASSERT_TRUE(lib.symbol("$twin"));
        // The first file holds no literal $twin, and a plain search of the text would miss it. Its
        // two frames tell it from the definition in c_plain.xml.
        EXPECT_EQ(lib.symbol("$twin")->frames, 2) << "the entity-spelt name of the first file wins";
        EXPECT_TRUE(lib.hasSymbol("$said"));
        const auto& e = lib.errors();
        EXPECT_TRUE(anyContains(e, "symbols/c_plain.xml:1: symbol $twin: defined again (first in symbols/a_spelt.xml)"))
            << joined(e);
        EXPECT_TRUE(anyContains(e, "symbols/d_late.xml:1: symbol $late: defined again (first in symbols/c_plain.xml)"))
            << joined(e);
        // The two second definitions are reported once each, and the names in the comment add
        // nothing.
        EXPECT_EQ(e.size(), 2u) << joined(e);
    }
}

// A folder's reading is shared by every library made from it while its files keep their sizes
// and times, and read again once one of them changes.
TEST(AssetLibrary, AnArtFolderIsReadAgainOnlyWhenAFileOfItChanged) {
    testkit::CoreFixture fx;
    testkit::TempFolder dir("tamsel-edited-art");
    std::filesystem::create_directories(dir.path() + "/symbols");
    const std::string file = dir.path() + "/symbols/a.xml";
    const auto write = [&](const std::string& frames) {
        std::ofstream(file) << "<symbols><symbol name=\"$x\" frames=\"" << frames << "\"/></symbols>";
    };
    // Makes a new library at each call, so whatever survives from one call to the next is the
    // shared reading of the folder. The result is -1 when the symbol is missing.
    const auto frames = [&] {
        AssetLibrary lib(dir.path());
        const auto def = lib.symbol("$x");
        return def ? def->frames : -1;
    };
    write("2");
    EXPECT_EQ(frames(), 2);
    // The text grows by one character, so the change shows in the size even if both writes get the
    // same file time.
    write("12");
    EXPECT_EQ(frames(), 12) << "a file of another size";
    // Kept so that the next text, which has the same length, can be given the old time again. With
    // size and time both unchanged, the new content goes unseen and 12 is still the answer.
    const auto time = std::filesystem::last_write_time(file);
    write("13");
    std::filesystem::last_write_time(file, time);
    EXPECT_EQ(frames(), 12) << "the same size and time: the reading is shared";
    // Now the time alone differs, and that must be enough for a new reading.
    std::filesystem::last_write_time(file, time + std::chrono::seconds(1));
    EXPECT_EQ(frames(), 13) << "a later time";
}

// References are judged over all that is loaded so far, so the list of errors can shrink as well
// as grow when another file comes in.
TEST(AssetLibrary, ChecksReferencesAcrossFiles) {
    testkit::CoreFixture fx;
    AssetLibrary lib("");
    lib.loadSymbols(R"(<symbols>
      <symbol name="$a"><clip name="b" symbol="$b"/></symbol>
      <symbol name="$c"><clip name="ghost" symbol="$nobody"/><clip symbol="$two" frame="3"/></symbol>
    </symbols>)",
                    "one.xml");
    // "$b" comes in a later file: not an error once that file is read.
    EXPECT_TRUE(anyContains(lib.errors(), "symbol $a: child b uses unknown symbol $b"));
    lib.loadSymbols(R"(<symbols>
      <symbol name="$b"><clip name="back" symbol="$a"/></symbol>
      <symbol name="$two" frames="2"/>
      <symbol name="$self" frames="2"><clip name="me" symbol="$self" frames="2"/></symbol>
    </symbols>)",
                    "two.xml");
    // Read again after the second file, because the checks across files have changed the list by
    // then.
    const auto& e = lib.errors();
    EXPECT_FALSE(anyContains(e, "unknown symbol $b")) << joined(e);
    EXPECT_TRUE(anyContains(e, "one.xml:3: symbol $c: child ghost uses unknown symbol $nobody")) << joined(e);
    // The child has no name, so the message names it by depth: it is the second clip of its symbol
    // and got depth 2.
    EXPECT_TRUE(anyContains(e, "the child on depth 2 starts at frame 3 but $two has 2")) << joined(e);
    // The circle of $a and $b is reported once, with the whole way round in the message, and not
    // again from the side of $b. With $nobody, the start frame and $self that makes the four
    // errors counted below.
    EXPECT_TRUE(anyContains(e, "contains itself ($a > $b > $a)")) << joined(e);
    EXPECT_TRUE(anyContains(e, "symbol $self: contains itself ($self > $self)")) << joined(e);
    EXPECT_EQ(e.size(), 4u) << joined(e);
    // A second definition that arrives by a later call is an error as well, and the message names
    // both files.
    lib.loadSymbols("<symbols><symbol name=\"$a\"/></symbols>", "three.xml");
    EXPECT_TRUE(anyContains(lib.errors(), "three.xml:1: symbol $a: defined again (first in one.xml)"));
}

// Builds one scene that has a shape, a text, clips and an image and checks the live objects
// against the art. The image symbol comes from the test folder, the others from the text below.
TEST(AssetLibrary, BuildsEveryKindOfChild) {
    testkit::CoreFixture fx;
    AssetLibrary lib(kLibraryDir);
    // The folder's known faults do not matter here: strict mode throws when a faulty symbol is
    // built, not when it is loaded.
    lib.setStrict(true);
    lib.loadSymbols(R"(<symbols>
      <symbol name="$box" frames="3" stops="1"><rect w="10" h="10" fill="red"/></symbol>
      <symbol name="$scene" frames="2">
        <shape name="art" x="4" fill="green">
          <rect w="20" h="10"/>
          <rrect x="30" w="20" h="10" r="3" line="2" lineColor="brown" lineAlpha="0.5"/>
          <polygon points="0,0 8,0 4,6"/>
        </shape>
        <text name="txt" y="7" w="300" h="40" size="30" align="right">안녕</text>
        <clip name="box" symbol="$box" x="50" mouseChildren="false" mouseEnabled="false"/>
        <clip name="box3" symbol="$box" frame="3" frames="2"/>
        <clip name="pic" symbol="$pic" x="1"/>
      </symbol>
    </symbols>)",
                    "scene.xml");
    auto clip = lib.makeClip("$scene");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->symbolName(), "$scene");

    auto art = clip->find<Shape>("art");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->x(), 4);
    const auto& prims = art->graphics().primitives();
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(prims[0].kind, GraphicsPrimitive::Kind::Rect);
    EXPECT_TRUE(prims[0].filled);
    EXPECT_EQ(prims[0].fillColor, 0x7BC67Eu);
    EXPECT_EQ(prims[0].lineWidth, 0);
    EXPECT_EQ(prims[1].kind, GraphicsPrimitive::Kind::RoundRect);
    EXPECT_EQ(prims[1].x, 30);
    EXPECT_EQ(prims[1].radius, 3);
    EXPECT_EQ(prims[1].lineWidth, 2);
    EXPECT_EQ(prims[1].lineColor, 0x4A3B2Au);
    EXPECT_EQ(prims[1].lineAlpha, 0.5);
    EXPECT_EQ(prims[2].kind, GraphicsPrimitive::Kind::Polygon);
    EXPECT_EQ(prims[2].points.size(), 3u);
    // The shape stands at x 4 and its first rectangle is 20 wide, so it covers 4 to 24 in the
    // clip. The point at 5 is inside, one pixel from the left edge.
    EXPECT_TRUE(art->hitTestPoint(5, 1));  // inside the first rectangle, in the clip's space

    auto txt = clip->find<TextField>("txt");
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->text(), "안녕");
    EXPECT_EQ(txt->y(), 7);
    EXPECT_EQ(txt->fieldWidth(), 300);
    EXPECT_EQ(txt->defaultTextFormat().size, 30);
    EXPECT_EQ(txt->defaultTextFormat().align, TextFormat::Align::Right);

    auto box = clip->find<MovieClip>("box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->symbolName(), "$box");
    EXPECT_EQ(box->x(), 50);
    EXPECT_FALSE(box->mouseEnabled());
    EXPECT_FALSE(box->mouseChildren());
    // The symbol has three frames and a stop on the first, so the clip stands at frame 1 until
    // something moves it.
    EXPECT_EQ(box->currentFrame(), 1);
    EXPECT_FALSE(clip->find("box3"));  // only on frame 2

    // The dotted path goes through the clip pic to the child inside it. The size of 4 by 3 shows
    // that the image file itself was read.
    auto pic = clip->find<Bitmap>("pic.img");
    ASSERT_TRUE(pic);
    ASSERT_TRUE(pic->bitmapData());
    EXPECT_EQ(pic->bitmapData()->width(), 4);
    EXPECT_EQ(pic->bitmapData()->height(), 3);
    EXPECT_EQ(pic->x(), 10);

    // The second box exists on this frame alone, so it is made now. The first one spans both
    // frames and must keep its mouse settings through the change.
    clip->gotoAndStop(2);
    auto box3 = clip->find<MovieClip>("box3");
    ASSERT_TRUE(box3);
    EXPECT_EQ(box3->currentFrame(), 3);  // placed at a frame, stopped there
    EXPECT_FALSE(box3->isPlaying());
    EXPECT_TRUE(clip->find<MovieClip>("box")->mouseEnabled() == false);
}

// Goes through the same faults twice: first in the normal mode, where each is traced and something
// is shown in its place, then in strict mode, where each throws.
TEST(AssetLibrary, MissingArtGivesAPlaceholderOrThrowsInStrictMode) {
    testkit::CoreFixture fx;
    AssetLibrary lib(kLibraryDir);
    lib.loadSymbols(R"(<symbols>
      <symbol name="$holder"><clip name="inner" symbol="$gone"/></symbol>
      <symbol name="$loop"><clip name="again" symbol="$loop"/></symbol>
    </symbols>)",
                    "extra.xml");

    auto ph = lib.makeClip("$m_nothing");
    ASSERT_TRUE(ph);
    EXPECT_EQ(ph->symbolName(), "$m_nothing");
    // The placeholder is made for this one call and does not enter the library, so the symbol
    // still counts as missing.
    EXPECT_FALSE(lib.hasSymbol("$m_nothing"));
    // The bounds may differ from 200 by 80 by up to 6, so the test does not depend on the exact
    // line drawn round the placeholder.
    const Rect b = ph->getBounds(ph.get());
    EXPECT_NEAR(b.width, 200, 6);
    EXPECT_NEAR(b.height, 80, 6);
    bool labelled = false;
    for (const auto& c : ph->children())
        if (auto t = std::dynamic_pointer_cast<TextField>(c)) labelled = t->text() == "$m_nothing";
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(anyContains(fx.traces, "missing symbol $m_nothing")) << joined(fx.traces);

    auto holder = lib.makeClip("$holder");  // a missing child does not take its parent down
    auto inner = holder->find<MovieClip>("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->symbolName(), "$gone");

    // The inner clip is found by its name but has no child of its own. Without that stop, building
    // the symbol would go on without end.
    auto loop = lib.makeClip("$loop");  // a symbol holding itself stops one level down
    ASSERT_TRUE(loop->find<MovieClip>("again"));
    EXPECT_FALSE(loop->find("again.again"));
    EXPECT_TRUE(anyContains(fx.traces, "symbol $loop contains itself"));

    auto lost = lib.makeClip("$lost_pic");  // an image that is not there
    // The lost image is replaced by a drawn shape under the same child name, so a lookup for a
    // shape succeeds here where good art would give a bitmap.
    auto img = lost->find<Shape>("img");
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->graphics().empty());
    EXPECT_TRUE(anyContains(fx.traces, "image images/nowhere.png is missing"));

    lib.setStrict(true);
    // Written out with a catch, because the message is checked and not just the type. The failure
    // after the call reports a makeClip that returns.
    try {
        lib.makeClip("$m_nothing");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "missing symbol $m_nothing");
    }
    // The fault lies in a child here, so this shows that the exception comes up through the parent
    // being built.
    EXPECT_THROW(lib.makeClip("$holder"), std::runtime_error);
    EXPECT_THROW(lib.makeClip("$loop"), std::runtime_error);
    EXPECT_THROW(lib.makeClip("$lost_pic"), std::runtime_error);
    // The guard is released after a throw: the library still builds good symbols.
    EXPECT_NO_THROW(lib.makeClip("$pic"));
    EXPECT_NO_THROW(lib.makeClip("$user"));
}

// Differs from loading a second file, where the first definition stays and an error is listed: a
// symbol added in code takes the place of the old one.
TEST(AssetLibrary, SymbolsAddedInCodeReplaceEarlierOnes) {
    testkit::CoreFixture fx;
    AssetLibrary lib("");
    lib.loadSymbols(R"(<symbols>
      <symbol name="$s" frames="2"><clip name="c" symbol="$s2" frame="2"/></symbol>
      <symbol name="$s2" frames="2"/>
    </symbols>)",
                    "a.xml");
    EXPECT_EQ(lib.makeClip("$s")->find<MovieClip>("c")->currentFrame(), 2);
    // Works on a copy, so the library's own definition stays as it was until addSymbol hands the
    // changed one in.
    SymbolDef d = *lib.symbol("$s");
    d.children[0].startFrame = 0;
    lib.addSymbol(d);  // the new definition replaces the old one
    EXPECT_EQ(lib.symbol("$s")->frames, 2);
    // With the start frame set back to 0 the child begins as its own symbol says, so it is on
    // frame 1 and no longer on 2.
    EXPECT_EQ(lib.makeClip("$s")->find<MovieClip>("c")->currentFrame(), 1);
    lib.addSound({"$snd_x", "sounds/x.mp3"});
    EXPECT_EQ(lib.sound("$snd_x")->file, "sounds/x.mp3");
}

// The examples of assets/README.md are real: each one reads without a single error.
TEST(SymbolParser, TheFormatGuideExamplesRead) {
    std::ifstream in(AssetLibrary::defaultDirectory() + "/README.md");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    int examples = 0;
    // Each turn leaves pos behind the closing fence of the example just read, and the search goes
    // on from there, so no example is read twice.
    for (size_t pos = doc.find("```xml\n"); pos != std::string::npos; pos = doc.find("```xml\n", pos)) {
        // The length of the opening fence with its line break, so the example begins at its first
        // character.
        pos += 7;
        const size_t end = doc.find("```", pos);
        // An example without a closing fence has to stop the test, as the end position is used in
        // the lines below.
        ASSERT_NE(end, std::string::npos);
        std::string xml = doc.substr(pos, end - pos);
        pos = end + 3;
        ++examples;
        if (xml.rfind("<sounds>", 0) == 0) {
            EXPECT_TRUE(parseSoundFile(xml, "README.md").errors.empty()) << xml;
            continue;
        }
        // Examples may show a single symbol without its surroundings. The parser wants the root
        // element, so it is put round such a piece.
        if (xml.rfind("<symbols>", 0) != 0) xml = "<symbols>" + xml + "</symbols>";
        const SymbolFile f = parseSymbolFile(xml, "README.md");
        EXPECT_TRUE(f.errors.empty()) << xml << joined(f.errors);
        EXPECT_FALSE(f.symbols.empty()) << xml;
    }
    // A guide that cannot be opened gives an empty text and no examples; the count makes that a
    // failure.
    EXPECT_GE(examples, 4);
}

// assets/palette.md is what the art is written against; its table and the parser must agree.
TEST(SymbolParser, ThePaletteGuideMatchesTheColourNames) {
    std::ifstream in(AssetLibrary::defaultDirectory() + "/palette.md");
    std::string line;
    std::map<std::string, std::uint32_t, std::less<>> documented;
    while (std::getline(in, line)) {
        // | `name` | `#RRGGBB` | use |
        std::istringstream cells(line);
        std::string bar, name, colour;
        // Keeps the rows of the table and passes over headings, rulers and prose. A colour cell
        // has nine characters, a backtick, # with six digits and a backtick, and the length is
        // tested before the second character is read.
        if (!(cells >> bar >> name >> bar >> colour) || name.size() < 3 || name[0] != '`' || colour.size() != 9 ||
            colour[1] != '#')
            continue;
        // Leaves out the two backticks, so parseColour gets the seven characters from the # on.
        auto value = parseColour(colour.substr(1, 7));
        ASSERT_TRUE(value) << line;
        documented[name.substr(1, name.size() - 2)] = *value;
    }
    // Equality works both ways: a colour missing from the guide fails as much as one that the
    // parser does not know, and so does a differing value.
    EXPECT_EQ(documented, paletteColours());
}
