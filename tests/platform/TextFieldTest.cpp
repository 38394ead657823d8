// Text fields with the real Hangul font metrics: character counting, input filtering, the IME,
// masking, layout (wrap, breaks, alignment, range formats) and auto size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/FontEngine.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

using namespace platform;

namespace {

// Feeds typed text, compositions and keys straight into text fields, and text runs into the shared
// font engine, then compares the results. A field is read from three sides: text() for what is
// stored, displayedText() for what is shown with composition and mask, and lines() for how that is
// laid out. The font engine is one object for the whole process, so its cache and counters carry
// over from test to test. Expected sizes are therefore mostly relations between measurements, not
// fixed pixel numbers.
std::shared_ptr<TextField> inputField() {
    auto tf = make<TextField>();
    tf->setInput(true);
    return tf;
}

// Counts change events and checks each one bubbles from the field.
struct ChangeCounter {
    int count = 0;
    // The listener captures this counter and the field by reference and is not removed again. The
    // counter must stay at one address, and the field must send no change once the counter is
    // gone; declaring the counter after the field and not copying it keeps to that.
    explicit ChangeCounter(TextField& tf) {
        tf.addEventListener(events::CHANGE, ListenerKey::of(this), [this, &tf](Event& e) {
            EXPECT_TRUE(e.bubbles());
            EXPECT_EQ(e.target(), &tf);
            ++count;
        });
    }
};

// Joins the runs with nothing between lines, so a wrap leaves no mark in the result, and a space
// dropped at a wrap is simply absent. The text comes from the layout, so a masked field gives its
// masks.
std::string joinedRuns(const TextField& tf) {
    std::string s;
    for (const auto& line : tf.lines()) {
        for (const auto& run : line.runs) s += run.text;
    }
    return s;
}

// Compares row by row and only the first w * 4 bytes of each, because a pitch can include padding
// with arbitrary bytes and can differ between two surfaces of equal size. It takes four bytes per
// pixel for granted, and both pointers must be non-null.
bool equalPictures(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(FontEngine, HangulMetricsAreRealAndRunsRenderInTheirColour) {
    FontEngine& fe = FontEngine::instance();
    TextFormat f;
    f.size = 40;
    f.color = 0xB25FCC;
    ASSERT_TRUE(fe.available(f)) << "NanumGothic is needed for these tests";
    const double one = fe.measure("가", f);
    EXPECT_GT(one, 20);
    // At size 40 a syllable must be wider than half the size and at most a tenth over it, which
    // tells a real glyph from a missing or narrow one.
    EXPECT_LE(one, 44);
    // The factor 2.5 instead of 3 leaves room for rounding and spacing between the syllables.
    EXPECT_GT(fe.measure("가나다", f), 2.5 * one);
    EXPECT_EQ(fe.measure("가나다", f), fe.measure("가나다", f));

    // Unknown fonts use the embedded Hangul font.
    TextFormat unknown = f;
    unknown.font = "NoSuchFont";
    EXPECT_EQ(fe.measure("한글 text", unknown), fe.measure("한글 text", f));

    const auto m = fe.metrics(f);
    EXPECT_GT(m.ascent, 0);
    // The line height holds no extra gap; space between lines comes from the format's leading.
    EXPECT_EQ(m.lineHeight, m.ascent + m.descent);

    SDL_Surface* s = fe.renderRun("가", f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(s->h, static_cast<int>(m.lineHeight));
    // The measured width is a double while a surface has whole pixels, so the two may differ by up
    // to 2.
    EXPECT_NEAR(s->w, one, 2);
    // Some pixel is opaque and in the format's colour.
    bool found = false;
    // SDL asks for a lock before direct pixel access, since some surfaces have valid pixels only
    // while locked.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && !found; ++y) {
        // Rows are found by pitch in bytes, so the cast to 32-bit pixels comes only after the row
        // offset is added.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // In ARGB8888 the top byte is alpha and the low 24 bits are the colour. Only a fully
            // opaque pixel is checked; smoothed glyph edges have a lower alpha.
            if ((row[x] >> 24) == 0xFF) {
                EXPECT_EQ(row[x] & 0xFFFFFF, 0xB25FCCu);
                found = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    EXPECT_TRUE(found);
    // An empty run has no picture, so null is its normal result here and not a sign of failure.
    EXPECT_EQ(fe.renderRun("", f), nullptr);
}

// A face opened ahead at one size and then given another lays out and draws exactly as a face
// opened at that size: the app's start opens its faces before it knows their sizes.
TEST(FontEngine, FacesOpenedAheadMeasureAndDrawAsFacesOpenedAtTheirSize) {
    FontEngine& fe = FontEngine::instance();
    struct Case {
        double size;
        bool bold;
        double scale;
    };
    // The scales make some cases share a face: 53 at 0.75 is 39.75, which rounds to the same 40 as
    // the first case. That tests a face used by more than one case as well as fresh ones.
    const Case cases[] = {{40, false, 1.0}, {40, false, 0.5}, {96, true, 1.0},   {96, true, 0.5},
                          {27, true, 1.5},  {13, false, 1.0}, {53, false, 0.75}, {130, true, 0.5}};
    const std::string texts[] = {"탐셀 영단어", "지니와 함께하는 신나는 단어 모험", "Hello, World! 0123"};
    struct Seen {
        double ascent, lineHeight, width;
        SDL_Surface* picture;
    };
    // Records every case with every text in a fixed order, so the same index means the same input
    // in both passes. Each picture belongs to the caller and has to be freed.
    const auto look = [&] {
        std::vector<Seen> seen;
        for (const Case& c : cases) {
            TextFormat f;
            f.size = c.size;
            f.bold = c.bold;
            for (const std::string& t : texts)
                seen.push_back({fe.ascent(f), fe.lineHeight(f), fe.measure(t, f), fe.renderRun(t, f, c.scale)});
        }
        return seen;
    };
    // Earlier tests may have left faces in the shared engine; clearing makes this pass open its
    // own at the sizes it needs.
    fe.clearCache();
    const std::vector<Seen> opened = look();
    // Each case lays out with a face at its size and draws with one at its size times the scale.
    std::set<std::pair<bool, long>> faces;
    for (const Case& c : cases) {
        faces.insert({c.bold, std::lround(c.size)});
        faces.insert({c.bold, std::lround(c.size * c.scale)});
    }
    // Without this second clearing the faces of the first pass would be reused and the ones opened
    // ahead would stay untouched.
    fe.clearCache();
    fe.openAhead(6);
    // The argument counts per font file: 6 for each of two files makes 12.
    ASSERT_EQ(fe.facesWaiting(), 12u) << "both files of the Hangul font are needed";
    const std::vector<Seen> ahead = look();
    // With ten distinct faces, 2 of the 12 must be left. More left would mean that some face was
    // opened anew instead of being taken from the waiting ones.
    EXPECT_EQ(fe.facesWaiting(), 12u - faces.size()) << "every face was one opened ahead";
    ASSERT_EQ(ahead.size(), opened.size());
    for (std::size_t i = 0; i < opened.size(); ++i) {
        // Each case adds one entry per text, so with three texts index 7 is text 7 % 3 = 1 of case
        // 7 / 3 = 2.
        SCOPED_TRACE(texts[i % std::size(texts)] + " in case " + std::to_string(i / std::size(texts)));
        EXPECT_EQ(ahead[i].ascent, opened[i].ascent);
        EXPECT_EQ(ahead[i].lineHeight, opened[i].lineHeight);
        EXPECT_EQ(ahead[i].width, opened[i].width);
        // This has to stop the test on a null picture, because equalPictures reads both surfaces
        // at once.
        ASSERT_TRUE(ahead[i].picture && opened[i].picture);
        EXPECT_TRUE(equalPictures(ahead[i].picture, opened[i].picture));
        SDL_FreeSurface(ahead[i].picture);
        SDL_FreeSurface(opened[i].picture);
    }
    // Clearing also drops the faces still waiting, so the next test does not inherit them.
    fe.clearCache();
    EXPECT_EQ(fe.facesWaiting(), 0u);
}

TEST(FontEngine, AnEmojiIsDrawnInColourFromTheEmojiFontAndOtherMissingCharactersAsAReplacement) {
    FontEngine& fe = FontEngine::instance();
    TextFormat f;
    f.size = 40;
    f.color = 0x000000;
    ASSERT_TRUE(fe.available(f));

    // "별" and a grinning face: the face is a colour picture one line high after the black text.
    const std::string emoji = "별\xF0\x9F\x98\x80";
    // The emoji's own width is found by subtracting the width of the syllable before it.
    const double star = fe.measure("별", f);
    const double w = fe.measure(emoji, f);
    // At size 40 the emoji must take more than 32 and less than 80 pixels, so it is neither
    // squeezed nor drawn at some large native bitmap size.
    EXPECT_GT(w - star, f.size * 0.8);
    EXPECT_LT(w - star, f.size * 2.0);
    SDL_Surface* shown = fe.renderRun(emoji, f);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->w, w, 1);
    // The emoji must fit the line of the text font; a taller picture would shift lines that
    // contain one.
    EXPECT_EQ(shown->h, fe.lineHeight(f));
    // Reads whatever surface `shown` points to at the time of the call, with no bounds check, so
    // it may be used only until that surface is freed.
    const auto px = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch)[x];
    };
    // Samples the middle of the emoji: half its width past the end of the syllable, and half the
    // height down. If the syllable took 40 pixels and the whole run 90, that would be column 65.
    const Uint32 face = px(static_cast<int>(star + (w - star) / 2), shown->h / 2);
    EXPECT_EQ(face >> 24, 0xFFu);
    EXPECT_GT((face >> 16) & 0xFF, 0xC0u) << std::hex << face;  // the face's yellow, not the text's black
    EXPECT_GT((face >> 8) & 0xFF, 0x90u) << std::hex << face;
    SDL_FreeSurface(shown);

    // The selector of an emoji's colour form and a joiner take no room and draw nothing.
    const std::string pencil = "별\xE2\x9C\x8F";
    for (const std::string& invisible : {std::string("\xEF\xB8\x8F"), std::string("\xE2\x80\x8D")}) {
        // The widths must be exactly equal: a missing-glyph box for the invisible character would
        // add its own advance.
        EXPECT_EQ(fe.measure(pencil + invisible, f), fe.measure(pencil, f));
        SDL_Surface* with = fe.renderRun(pencil + invisible, f);
        SDL_Surface* without = fe.renderRun(pencil, f);
        ASSERT_TRUE(with && without);
        EXPECT_TRUE(equalPictures(with, without));
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
    }

    // A character neither font has (a private-use one) is the replacement, pixel for pixel.
    const std::string rare = "별\xEE\x80\x80";
    // Either a question mark or the Unicode replacement character is accepted. The width picks the
    // candidate, and the picture comparison below then decides whether it is really the one drawn.
    const std::string replaced = fe.measure(rare, f) == fe.measure("별?", f) ? "별?" : "별\xEF\xBF\xBD";
    EXPECT_EQ(fe.measure(rare, f), fe.measure(replaced, f));
    shown = fe.renderRun(rare, f);
    SDL_Surface* plain = fe.renderRun(replaced, f);
    ASSERT_TRUE(shown && plain);
    EXPECT_TRUE(equalPictures(shown, plain));
    SDL_FreeSurface(shown);
    SDL_FreeSurface(plain);
}

TEST(TextFieldInput, MaxCharsCountsCharactersNotBytes) {
    auto tf = inputField();
    tf->setMaxChars(4);
    ChangeCounter changes(*tf);
    tf->handleTextInput("가나");
    // Two of the four places are taken, so the first two characters are accepted and the rest
    // dropped; input that is too long is cut, not refused whole.
    tf->handleTextInput("다라마바");
    EXPECT_EQ(tf->text(), "가나다라");
    EXPECT_EQ(tf->length(), 4);
    // One change per call that altered the text, however many characters it brought.
    EXPECT_EQ(changes.count, 2);
    // Full: further typing changes nothing and sends nothing.
    tf->handleTextInput("x");
    EXPECT_EQ(tf->text(), "가나다라");
    EXPECT_EQ(changes.count, 2);

    auto mixed = inputField();
    mixed->setMaxChars(4);
    // Five characters in 11 bytes, since each Hangul syllable takes three bytes in UTF-8. The four
    // kept ones take 8 bytes, so a limit counted in bytes would cut elsewhere.
    mixed->handleTextInput("ab가나다");
    EXPECT_EQ(mixed->text(), "ab가나");

    // Code may set more than maxChars; typing then adds nothing.
    mixed->setText("가나다라마");
    // The room left is 4 - 5, below zero. That must count as no room, and the text already there
    // must not be trimmed to the limit.
    mixed->handleTextInput("a");
    EXPECT_EQ(mixed->text(), "가나다라마");
}

TEST(TextFieldInput, RestrictFiltersTypedCharacters) {
    struct Case {
        const char* restrict;
        const char* typed;
        const char* kept;
    };
    // A leading ^ allows all but what follows, and a later ^ takes characters out again: A-Z^Q
    // keeps P and R. A backslash makes the next character literal, and so does the end of the
    // string for a hyphen. Ranges go by character code and case, so a-z drops Q, and 가-힣 drops the
    // lone ㄱ, which lies outside the syllables.
    const Case cases[] = {
        {"0-9", "01a2가3", "0123"}, {"a-z", "aQz", "az"},         {"^0-9", "a1b2", "ab"},
        {"A-Z^Q", "PQR", "PR"},     {"\\-0-9", "-5a", "-5"},      {"a-", "a-b", "a-"},
        {"\\^a", "^ab", "^a"},      {"가-힣", "한a글ㄱ", "한글"}, {"", "아무거나 OK", "아무거나 OK"},
    };
    for (const Case& c : cases) {
        auto tf = inputField();
        tf->setRestrict(c.restrict);
        tf->handleTextInput(c.typed);
        EXPECT_EQ(tf->text(), c.kept) << "restrict \"" << c.restrict << "\"";
    }

    // Text set by code is not filtered, and nothing filtered sends no change.
    auto tf = inputField();
    tf->setRestrict("0-9");
    ChangeCounter changes(*tf);
    // Setting text from code sends no change event either, so the counter sees only what typing
    // does.
    tf->setText("abc");
    tf->handleTextInput("xyz");
    EXPECT_EQ(tf->text(), "abc");
    EXPECT_EQ(changes.count, 0);
}

TEST(TextFieldInput, CompositionIsShownButNotTextUntilCommitted) {
    auto tf = inputField();
    tf->setText("안녕");
    ChangeCounter changes(*tf);
    const auto v0 = tf->version();
    // Each step is the whole unfinished syllable and replaces the one before it; appending them
    // would show ㅎ하한.
    for (const char* step : {"ㅎ", "하", "한"}) {
        tf->handleComposition(step);
        EXPECT_EQ(tf->text(), "안녕");
        EXPECT_EQ(tf->displayedText(), std::string("안녕") + step);
    }
    // The version has to rise although text() is unchanged, so that anything redrawing by version
    // sees the composition.
    EXPECT_GT(tf->version(), v0);
    EXPECT_EQ(joinedRuns(*tf), "안녕한");
    EXPECT_EQ(changes.count, 0);

    // Committing stores the syllable and clears the composition in one step. If the composition
    // stayed, the field would show 안녕한한.
    tf->handleTextInput("한");
    EXPECT_EQ(tf->text(), "안녕한");
    EXPECT_EQ(tf->composition(), "");
    EXPECT_EQ(tf->displayedText(), "안녕한");
    EXPECT_EQ(changes.count, 1);
}

TEST(TextFieldInput, StageRoutesImeToTheFocusedField) {
    platform::testkit::CoreFixture fx;
    auto tf = inputField();
    fx.stage().addChild(tf);
    // The stage calls below name no field; the focus alone decides which one receives them.
    fx.stage().setFocus(tf);
    ChangeCounter changes(*tf);
    fx.stage().textEditing("ㄱ");
    fx.stage().textEditing("가");
    EXPECT_EQ(tf->displayedText(), "가");
    fx.stage().textInput("가");
    // A new composition starts behind the syllable just committed, and only that commit has
    // counted as a change.
    fx.stage().textEditing("ㄴ");
    EXPECT_EQ(tf->text(), "가");
    EXPECT_EQ(tf->displayedText(), "가ㄴ");
    EXPECT_EQ(changes.count, 1);
    // Losing focus drops the unfinished syllable.
    fx.stage().setFocus(nullptr);
    EXPECT_EQ(tf->displayedText(), "가");
}

TEST(TextFieldInput, CompositionRespectsRestrictAndMaxChars) {
    auto digits = inputField();
    digits->setRestrict("0-9");
    // A composed character is held to the same filter as a typed one, so the user never sees a
    // syllable that the commit would refuse.
    digits->handleComposition("ㄱ");
    EXPECT_EQ(digits->displayedText(), "");

    auto full = inputField();
    full->setMaxChars(2);
    full->handleTextInput("가나");
    // With both places taken the commit could add nothing, so the composition is not shown at all.
    full->handleComposition("ㄷ");
    EXPECT_EQ(full->displayedText(), "가나");
}

TEST(TextFieldInput, PasswordShowsOneMaskPerCharacter) {
    auto tf = inputField();
    tf->setDisplayAsPassword(true);
    tf->handleTextInput("비밀pw12");
    EXPECT_EQ(tf->text(), "비밀pw12");
    // Six masks for six characters, though the text is 10 bytes long; text() keeps the real
    // characters.
    EXPECT_EQ(tf->displayedText(), "******");
    EXPECT_EQ(joinedRuns(*tf), "******");
    tf->handleComposition("ㄱ");
    // The unfinished syllable is masked too, or it would reveal the character being typed.
    EXPECT_EQ(tf->displayedText(), "*******");
}

TEST(TextFieldInput, BackspaceAndEnter) {
    auto tf = inputField();
    ChangeCounter changes(*tf);
    tf->handleTextInput("가나");
    // The result tells the caller whether the field used the key.
    EXPECT_TRUE(tf->handleKey(keys::BACKSPACE));
    EXPECT_EQ(tf->text(), "가");  // a whole syllable, not one byte of it
    EXPECT_EQ(changes.count, 2);

    // While a syllable is composed the IME owns backspace.
    tf->handleComposition("ㄴ");
    EXPECT_FALSE(tf->handleKey(keys::BACKSPACE));
    EXPECT_EQ(tf->text(), "가");
    // An empty composition ends composing, which gives backspace back to the field for the steps
    // below.
    tf->handleComposition("");

    // Enter is a line only in a multiline field; otherwise it is left to the page.
    EXPECT_FALSE(tf->handleKey(keys::ENTER));
    EXPECT_EQ(tf->text(), "가");
    tf->setMultiline(true);
    EXPECT_TRUE(tf->handleKey(keys::ENTER));
    EXPECT_EQ(tf->text(), "가\n");
    // A break at the very end already opens an empty second line.
    EXPECT_EQ(tf->numLines(), 2);
    EXPECT_EQ(changes.count, 3);

    // The line break is removed as one character, then the syllable; each removal sends its own
    // change.
    EXPECT_TRUE(tf->handleKey(keys::BACKSPACE));
    EXPECT_TRUE(tf->handleKey(keys::BACKSPACE));
    EXPECT_EQ(tf->text(), "");
    // Backspace in an empty field is not used and sends no change, so the count stays at 5.
    EXPECT_FALSE(tf->handleKey(keys::BACKSPACE));
    EXPECT_EQ(changes.count, 5);
}

TEST(TextFieldInput, NonInputFieldsIgnoreInput) {
    // A new field does not accept input until setInput(true), and all three ways in must respect
    // that.
    auto tf = make<TextField>();
    tf->setText("라벨");
    ChangeCounter changes(*tf);
    tf->handleTextInput("x");
    tf->handleComposition("ㄱ");
    EXPECT_FALSE(tf->handleKey(keys::BACKSPACE));
    EXPECT_EQ(tf->displayedText(), "라벨");
    EXPECT_EQ(changes.count, 0);
}

TEST(TextFieldLayout, LineBreaksMakeLines) {
    auto tf = make<TextField>();
    tf->setMultiline(true);
    struct Case {
        const char* text;
        int lines;
    };
    // The line count is the number of breaks plus one. \r\n is a single break and a lone \r is one
    // too, so "a\r\nb\rc" has two breaks and three lines.
    const Case cases[] = {{"", 1}, {"한 줄", 1}, {"a\nb", 2}, {"a\r\nb\rc", 3}, {"끝\n", 2}, {"\n\n", 3}};
    for (const Case& c : cases) {
        tf->setText(c.text);
        EXPECT_EQ(tf->numLines(), c.lines) << c.text;
    }

    // Lines stack by their height plus the leading between them.
    TextFormat f;
    f.leading = 10;
    tf->setDefaultTextFormat(f);
    tf->setText("가\n나\n다");
    // This refers to the field's own layout, so the text and format must not change while it is in
    // use.
    const auto& lines = tf->lines();
    ASSERT_EQ(lines.size(), 3u);
    const double h = lines[0].height;
    EXPECT_GT(h, 0);
    EXPECT_EQ(lines[0].y, TextField::kGutter);
    EXPECT_EQ(lines[1].y, lines[0].y + h + 10);
    EXPECT_EQ(lines[2].y, lines[1].y + h + 10);
    // Leading lies only between lines: three lines have two gaps, so 20 is added and not 30.
    EXPECT_EQ(tf->textHeight(), 3 * h + 2 * 10);
}

TEST(TextFieldLayout, WordWrapKeepsLinesInsideTheBox) {
    // With no space to break at, the wrap has to break between syllables.
    const std::string noSpaces = "동해물과백두산이마르고닳도록하느님이보우하사우리나라만세";
    const std::string withSpaces = "동해 물과 백두산이 마르고 닳도록 하느님이 보우하사 우리나라 만세";
    for (const std::string& text : {noSpaces, withSpaces}) {
        auto tf = make<TextField>();
        tf->setWidth(300);
        tf->setText(text);
        EXPECT_EQ(tf->numLines(), 1) << "no wrap without wordWrap";
        tf->setWordWrap(true);
        EXPECT_GE(tf->numLines(), 3) << text;
        for (const auto& line : tf->lines()) {
            // The gutter on both sides is not available to text.
            EXPECT_LE(line.width, 300 - 2 * TextField::kGutter);
            // Must stop here on an empty line, because front() below needs a run.
            ASSERT_FALSE(line.runs.empty());
            EXPECT_NE(line.runs.front().text.front(), ' ');
        }
        // Nothing is lost; only the spaces at the breaks are dropped.
        std::string all = joinedRuns(*tf), expected = text;
        std::erase(all, ' ');
        std::erase(expected, ' ');
        EXPECT_EQ(all, expected);

        // A narrower box re-lays out into more lines.
        const int before = tf->numLines();
        tf->setWidth(150);
        EXPECT_GT(tf->numLines(), before);
    }

    // With spaces, words stay whole when they fit.
    auto tf = make<TextField>();
    tf->setWidth(300);
    tf->setWordWrap(true);
    tf->setText(withSpaces);
    ASSERT_GE(tf->numLines(), 3);
    std::string rejoined;
    // Joins the lines with one space per break. A word cut in two would gain a space in the
    // middle, so equality with the source shows that breaks fell only between words.
    for (const auto& line : tf->lines()) {
        std::string s;
        for (const auto& run : line.runs) s += run.text;
        EXPECT_NE(s.back(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + s;
    }
    EXPECT_EQ(rejoined, withSpaces);
}

TEST(TextFieldLayout, AWordOfAHundredThousandCharactersBreaksInLinearWork) {
    // A refusal message of one endless word: the layout measured the whole rest of the word
    // for every line, so its work grew with the square of the length (minutes for this one).
    std::string word;
    // Every seventh character takes three bytes and the others one, 128572 bytes in all, so the
    // layout must not confuse bytes with characters when it cuts.
    for (int i = 0; i < 100000; ++i) word += (i % 7 == 3) ? "가" : "x";
    auto tf = make<TextField>();
    tf->setWidth(600);
    tf->setWordWrap(true);
    tf->setText(word);
    auto& fonts = FontEngine::instance();
    // The counter is a running total for the whole process, so only the difference counts. It is
    // read after the setters, so it covers what numLines() does.
    const std::uint64_t before = fonts.measuredBytes();
    const int lines = tf->numLines();
    const std::uint64_t work = fonts.measuredBytes() - before;
    EXPECT_GT(lines, 100);
    // At most 200 bytes may be measured per byte of text, about 25.7 million here, which leaves
    // room for trial measurements on each line but not for growth with the square of the length.
    EXPECT_LT(work, 200 * word.size()) << "measured " << work << " bytes for " << word.size();
    // Every line is as full as it can be: the next character would not fit.
    std::string all;
    for (std::size_t i = 0; i < tf->lines().size(); ++i) {
        const auto& line = tf->lines()[i];
        EXPECT_LE(line.width, 600 - 2 * TextField::kGutter);
        std::string text;
        for (const auto& run : line.runs) text += run.text;
        all += text;
        // The last line is exempt, as it holds whatever is left over.
        if (i + 1 < tf->lines().size()) {
            const auto& next = tf->lines()[i + 1].runs.front();
            // Takes exactly the first character of the next line: one byte for x, three for the
            // syllable. Any other cut would split a UTF-8 sequence.
            const std::string more = text + next.text.substr(0, next.text[0] == 'x' ? 1 : 3);
            EXPECT_GT(fonts.measure(more, tf->defaultTextFormat()), 600 - 2 * TextField::kGutter) << i;
        }
    }
    // No character may be lost or repeated where a line ends.
    EXPECT_EQ(all, word);
}

TEST(TextFieldLayout, RangeFormatsSplitRuns) {
    auto tf = make<TextField>();
    TextFormat base;
    base.size = 40;
    tf->setDefaultTextFormat(base);
    tf->setText("가나다라마");
    TextFormatPatch purple;
    purple.color = 0xB25FCC;
    // The end index is exclusive and both count characters: 1 to 3 covers 나 and 다.
    tf->setTextFormat(purple, 1, 3);

    const auto& runs = tf->lines().at(0).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "가");
    EXPECT_EQ(runs[1].text, "나다");
    EXPECT_EQ(runs[2].text, "라마");
    EXPECT_EQ(runs[1].format.color, 0xB25FCCu);
    EXPECT_EQ(runs[1].format.size, 40);  // the patch keeps the size
    EXPECT_EQ(runs[0].format.color, base.color);
    // A run's x counts from the start of its line, so each run begins where the one before it
    // ends.
    EXPECT_EQ(runs[1].x, runs[0].width);
    EXPECT_EQ(runs[2].x, runs[1].x + runs[1].width);
    EXPECT_EQ(tf->getTextFormat(2).color, 0xB25FCCu);
    EXPECT_EQ(tf->getTextFormat(3).color, base.color);

    // A bigger span makes the whole line taller.
    const double plainHeight = tf->lines()[0].height;
    TextFormat big = base;
    big.size = 80;
    // Only the last syllable grows, which splits the third run: 가, 나다, 라 and 마 make four.
    tf->setTextFormat(big, 4, 5);
    EXPECT_GT(tf->lines()[0].height, plainHeight);
    EXPECT_EQ(tf->lines()[0].runs.size(), 4u);

    // New text takes the default format again.
    tf->setText("가나다라마");
    EXPECT_EQ(tf->lines()[0].runs.size(), 1u);
}

TEST(TextFieldLayout, AlignmentOffsetsLinesInTheBox) {
    for (auto align : {TextFormat::Align::Left, TextFormat::Align::Center, TextFormat::Align::Right}) {
        auto tf = make<TextField>();
        tf->setWidth(500);
        TextFormat f;
        f.align = align;
        tf->setDefaultTextFormat(f);
        tf->setMultiline(true);
        tf->setText("가\n가나다라");
        for (const auto& line : tf->lines()) {
            const double free = 500 - 2 * TextField::kGutter - line.width;
            // Without spare room the three alignments could not be told apart.
            ASSERT_GT(free, 0);
            // The centre offset is rounded down to a whole pixel: 101 spare pixels would give 50,
            // not 50.5.
            const double expected = align == TextFormat::Align::Left ? TextField::kGutter
                : align == TextFormat::Align::Center                 ? TextField::kGutter + std::floor(free / 2)
                                                                     : 500 - TextField::kGutter - line.width;
            EXPECT_EQ(line.x, expected);
        }
    }
}

TEST(TextFieldLayout, AutoSizeKeepsItsAnchor) {
    using AS = TextField::AutoSize;
    // (anchor, where the anchor is for a box at x with width w)
    struct Case {
        AS mode;
        double (*anchor)(double x, double w);
    };
    const Case cases[] = {
        {AS::Left, [](double x, double) { return x; }},
        {AS::Center, [](double x, double w) { return x + w / 2; }},
        {AS::Right, [](double x, double w) { return x + w; }},
    };
    for (const Case& c : cases) {
        auto tf = make<TextField>();
        tf->setX(100);
        tf->setWidth(400);
        // For the box from 100 to 500 the anchor is 100, 300 or 500. A text box 80 wide must then
        // start at 100, 260 or 420.
        const double anchor = c.anchor(100, 400);
        tf->setAutoSize(c.mode);
        // The same field takes each text in turn, growing and shrinking, so a small error in x
        // would add up. The empty text still has to keep the anchor.
        for (const char* text : {"짧게", "조금 더 긴 문장입니다", "", "가"}) {
            tf->setText(text);
            EXPECT_EQ(tf->width(), tf->textWidth() + 2 * TextField::kGutter) << text;
            EXPECT_EQ(tf->height(), tf->textHeight() + 2 * TextField::kGutter) << text;
            EXPECT_DOUBLE_EQ(c.anchor(tf->x(), tf->width()), anchor) << text;
        }
    }

    // With word wrap only the height follows the text; the top left stays.
    auto tf = make<TextField>();
    tf->setX(100);
    tf->setWidth(200);
    tf->setWordWrap(true);
    tf->setAutoSize(AS::Center);
    tf->setText("가");
    const double oneLine = tf->height();
    tf->setText("동해물과 백두산이 마르고 닳도록 하느님이 보우하사");
    // The width is now the wrap limit and cannot follow the text, so even the Center mode has no
    // reason to move x.
    EXPECT_EQ(tf->width(), 200);
    EXPECT_EQ(tf->x(), 100);
    EXPECT_GT(tf->height(), 2 * oneLine);
    EXPECT_EQ(tf->height(), tf->textHeight() + 2 * TextField::kGutter);
}

TEST(TextFieldLayout, BoxIsTheFieldsBoundsAndHitArea) {
    auto tf = make<TextField>();
    tf->setScaleX(2);
    tf->setWidth(200);
    tf->setHeight(60);
    // setWidth takes the size as seen by the parent, so 200 at scale 2 is 100 in the field's own
    // units. The vertical scale is still 1.
    EXPECT_EQ(tf->fieldWidth(), 100);
    EXPECT_EQ(tf->fieldHeight(), 60);
    EXPECT_EQ(tf->width(), 200);
    EXPECT_EQ(tf->contentBounds().width, 100);
    EXPECT_TRUE(tf->hitContent(99, 59));
    // Hits are tested in the field's own units: 101 is outside, although the scaled box is 200
    // wide.
    EXPECT_FALSE(tf->hitContent(101, 10));
    EXPECT_FALSE(tf->hitContent(10, 61));
}

TEST(TextFieldLayout, DefinitionBuildsTheField) {
    TextFieldDef def;
    def.width = 300;
    def.height = 80;
    def.text = "비밀";
    def.input = true;
    def.password = true;
    def.maxChars = 4;
    def.restrict = "0-9";
    def.format.align = TextFormat::Align::Center;
    TextField tf(def);
    EXPECT_EQ(tf.fieldWidth(), 300);
    EXPECT_EQ(tf.fieldHeight(), 80);
    EXPECT_EQ(tf.displayedText(), "**");
    // The text from the definition is not filtered but does use two of the four places. Typed text
    // is filtered first and cut after that: 1a234 becomes 1234, then 12. Cutting first would leave
    // 1a, and so only 1.
    tf.handleTextInput("1a234");
    EXPECT_EQ(tf.text(), "비밀12");
    EXPECT_GT(tf.lines().at(0).x, TextField::kGutter);
}
