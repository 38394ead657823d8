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
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TAMSEL_ASSET_DIR) + "/symbols")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path());
        std::stringstream bytes;
        bytes << in.rdbuf();
        const auto doc = platform::XmlDocument::parse(bytes.str());
        ASSERT_TRUE(doc.ok()) << entry.path() << ": " << doc.error();
        std::vector<std::tuple<std::string, bool, std::string>> texts;
        collectTexts(doc.root(), "", texts);
        for (const auto& [symbol, isBold, text] : texts) {
            for (char32_t c : platform::utf8::decode(text)) {
                ++checked;
                if (c < 0x20 || TTF_GlyphIsProvided32(isBold ? fonts.bold : fonts.regular, static_cast<Uint32>(c)))
                    continue;
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                missing.push_back(entry.path().filename().string() + " " + symbol + ": " + code + " in \"" + text +
                                  "\"");
            }
        }
    }
    EXPECT_GT(checked, 1000);
    for (const auto& m : missing) ADD_FAILURE() << m;
}

}  // namespace
