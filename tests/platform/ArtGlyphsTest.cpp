// Every character that the art writes in its text fields is one the app's text font has: one
// it lacks comes from another font or as a stand-in sign, not as the art meant it (a child saw
// "알아요 ?" where the art meant a tick).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/FontEngine.h"
#include "platform/Utf8.h"
#include "platform/Xml.h"

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// The text elements of a symbol file, with their own text and the texts of their `text` attribute.
void collectTexts(const platform::XmlNode& node, const std::string& symbol,
                  std::vector<std::tuple<std::string, bool, std::string>>& out) {
    const std::string name = node.name() == "symbol" ? node.attribute("name") : symbol;
    if (node.name() == "text") {
        const bool bold = node.attribute("bold") == "true";
        for (const std::string& t : {node.attribute("text"), node.text()})
            if (!t.empty()) out.emplace_back(name, bold, t);
    }
    for (const auto& c : node.children()) collectTexts(c, name, out);
}

// The art's symbol files by name, each parsed (one that does not parse fails the test).
std::vector<std::pair<std::string, platform::XmlDocument>> symbolFiles() {
    std::vector<std::pair<std::string, platform::XmlDocument>> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_ASSET_DIR) + "/symbols")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto doc = platform::XmlDocument::parse(bytes.str());
        EXPECT_TRUE(doc.ok()) << entry.path() << ": " << doc.error();
        if (doc.ok()) files.emplace_back(entry.path().filename().string(), std::move(doc));
    }
    return files;
}

TEST(ArtGlyphs, TheFontHasEveryCharacterOfTheArtsTexts) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct Fonts {
        TTF_Font* regular = TTF_OpenFont(kRegular, 20);
        TTF_Font* bold = TTF_OpenFont(kBold, 20);
        ~Fonts() {
            if (regular) TTF_CloseFont(regular);
            if (bold) TTF_CloseFont(bold);
            TTF_Quit();
        }
    } fonts;
    if (!fonts.regular || !fonts.bold) GTEST_SKIP() << "the app's font is not installed";
    std::vector<std::string> missing;
    int checked = 0;
    for (const auto& [file, doc] : symbolFiles()) {
        std::vector<std::tuple<std::string, bool, std::string>> texts;
        collectTexts(doc.root(), "", texts);
        for (const auto& [symbol, isBold, text] : texts) {
            for (char32_t c : platform::utf8::decode(text)) {
                ++checked;
                if (c < 0x20 || TTF_GlyphIsProvided32(isBold ? fonts.bold : fonts.regular, static_cast<Uint32>(c)))
                    continue;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                missing.push_back(file + " " + symbol + ": " + code + " in \"" + text + "\"");
            }
        }
    }
    EXPECT_GT(checked, 1000);
    for (const auto& m : missing) ADD_FAILURE() << m;
}

// A one-line label wider than its box runs past its box's edges, under whatever is drawn beside
// it: a child saw the valley banner's title cut off under the home page's arrow button.
// Measured with the app's own font engine at each label's size (the box keeps a 2 px gutter
// either side); fields that wrap, grow with their text or are typed into are left out.
TEST(ArtGlyphs, EveryOneLineLabelFitsItsBox) {
    platform::FontEngine& fonts = platform::FontEngine::instance();
    if (!fonts.available(platform::TextFormat{})) GTEST_SKIP() << "the app's font is not installed";
    int checked = 0;
    for (const auto& [file, doc] : symbolFiles()) {
        std::vector<std::pair<std::string, platform::XmlNode>> labels;
        const auto collect = [&](const auto& self, const platform::XmlNode& node, const std::string& symbol) -> void {
            const std::string name = node.name() == "symbol" ? node.attribute("name") : symbol;
            if (node.name() == "text" && node.attribute("wrap") != "true" && node.attribute("input") != "true" &&
                (node.attribute("autosize").empty() || node.attribute("autosize") == "none"))
                labels.emplace_back(name, node);
            for (const auto& c : node.children()) self(self, c, name);
        };
        collect(collect, doc.root(), "");
        for (const auto& [symbol, label] : labels) {
            const platform::XmlNode* node = &label;
            platform::TextFormat format;
            if (!node->attribute("font").empty()) format.font = node->attribute("font");
            if (!node->attribute("size").empty()) format.size = std::stod(node->attribute("size"));
            format.bold = node->attribute("bold") == "true";
            const double width = node->attribute("w").empty() ? 200 : std::stod(node->attribute("w"));
            std::string text = node->attribute("text");
            if (text.empty()) {
                // Content is trimmed line by line, as the art's reader does.
                std::stringstream lines(node->text());
                std::string line;
                while (std::getline(lines, line)) {
                    const auto first = line.find_first_not_of(" \t\r");
                    if (first == std::string::npos) continue;
                    const auto last = line.find_last_not_of(" \t\r");
                    text += (text.empty() ? "" : "\n") + line.substr(first, last - first + 1);
                }
            }
            std::stringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                // A digit, comma or sign of a hand-placed number strip may spill its side
                // bearing into the next slot; that cuts nothing off.
                if (platform::utf8::decode(line).size() < 2) continue;
                ++checked;
                const double measured = fonts.measure(line, format);
                EXPECT_LE(measured, width - 4)
                    << file << " " << symbol << ": \"" << line << "\" at " << format.size << " px";
            }
        }
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
