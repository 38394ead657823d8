#pragma once
// A text field: Korean (UTF-8) text in an embedded font, formats on the whole text or on
// ranges, multiline and word wrap, auto size, and input fields with focus, the IME,
// password masking, maxChars and restrict (all counted in characters, never bytes).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DisplayObject.h"
#include "Symbol.h"

namespace platform {

// A change to some properties of a format: the ones left empty keep each character's own value
// (a highlight colour over a range keeps the field's font and size).
struct TextFormatPatch {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<TextFormat::Align> align;
    std::optional<double> leading;
    void applyTo(TextFormat& f) const;
};

class TextField : public DisplayObject {
public:
    using AutoSize = TextFieldDef::AutoSize;

    TextField();
    explicit TextField(const TextFieldDef& def);
    ~TextField() override;

    // The field's text (without an IME composition in progress). Setting it does not send
    // change and is not filtered by restrict or maxChars.
    const std::string& text() const { return text_; }
    void setText(std::string utf8);
    void appendText(const std::string& utf8);
    // Number of characters (code points).
    int length() const;

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    // The format for the whole text set later; also applied to the text already there.
    void setDefaultTextFormat(const TextFormat& f);
    // Format of a range of characters [begin, end); -1, -1 is the whole text; a begin index
    // alone is that one character. Text set or typed later takes the default format.
    void setTextFormat(const TextFormat& f, int beginIndex = -1, int endIndex = -1);
    void setTextFormat(const TextFormatPatch& p, int beginIndex = -1, int endIndex = -1);
    // The format of the first character of the range (the default format for an empty range).
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    bool isInput() const { return input_; }
    void setInput(bool input) {
        input_ = input;
        touch();
    }
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) {
        multiline_ = v;
        touch();
    }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) {
        wordWrap_ = v;
        touch();
    }
    // Left keeps the box's left edge, Center its centre and Right its right edge, by moving
    // x as the box grows or shrinks; with word wrap only the height changes. Line breaks
    // ("\n", "\r", "\r\n") in the text always break lines; multiline decides whether Enter
    // types one. Word wrap breaks at spaces; a word wider than the box breaks between
    // characters, which is how Korean text without spaces wraps.
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v) {
        password_ = v;
        touch();
    }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    // Characters a user may type: ranges like "a-z0-9", "^" negates what follows; empty: all.
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string r) { restrict_ = std::move(r); }
    bool border() const { return border_; }
    void setBorder(bool v) {
        border_ = v;
        touch();
    }
    bool background() const { return background_; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackground(bool on, std::uint32_t color = 0xFFFFFF) {
        background_ = on;
        backgroundColor_ = color;
        touch();
    }
    void setSelectable(bool v) { selectable_ = v; }
    bool selectable() const { return selectable_; }

    // The field's box (not a scale): setting width or height resizes the box.
    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    double fieldWidth() const { return fieldWidth_; }
    double fieldHeight() const { return fieldHeight_; }

    // Size of the laid-out text without the gutter: the widest line, and the lines' heights
    // plus the leading between them. Auto size makes the box the text size plus the gutter
    // (with word wrap only the height follows the text). An empty field has one line.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    Rect contentBounds() const override;
    bool hitContent(double lx, double ly) const override;
    TextField* asTextField() override { return this; }
    // Only input fields take the pointer; a press on a label belongs to the clip holding it.
    bool isInteractive() const override { return input_; }

    // Input from the stage while focused. Text is filtered by restrict and cut at maxChars;
    // a change event follows when the text changed.
    void handleTextInput(const std::string& utf8);
    // The IME's syllable in progress: shown, not yet part of text().
    void handleComposition(const std::string& utf8);
    const std::string& composition() const { return composition_; }
    // Backspace, Enter (multiline only) and the like; true when the key was used.
    bool handleKey(std::uint32_t keyCode);

    // What the field shows: the text (or one mask per character) and the composition.
    std::string displayedText() const;

    // The laid-out lines, for the renderer. A line's x and y are in the field's own
    // coordinates (the box is contentBounds(): 0, 0, fieldWidth, fieldHeight) and include the
    // 2 px gutter on each side and the line's alignment; a run's baseline lies at
    // line.y + line.ascent, so a run is drawn with its top at
    // line.y + line.ascent - FontEngine::ascent(run.format). Text past the box is clipped to it.
    struct Run {
        std::string text;
        TextFormat format;
        double x = 0;  // from the line's left
        double width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        double x = 0, y = 0, width = 0, height = 0, ascent = 0;
    };
    // Space between the box and the text on each side.
    static constexpr double kGutter = 2;
    const std::vector<Line>& lines() const;
    std::uint64_t version() const { return version_; }

private:
    struct FormatSpan {
        int begin, end;  // character range
        TextFormat format;
    };
    // Every visible change: bumps the version, lays out again and applies auto size at once
    // (centre and right auto size move x, so the box stays put as it grows).
    void touch();
    void layout() const;
    void applyAutoSize() const;
    bool accepts(char32_t c) const;
    void formatRange(int begin, int end, const TextFormatPatch* patch, const TextFormat* full);
    void removeLastCharacter();
    void emitChange();

    std::string text_;
    std::string composition_;
    TextFormat defaultFormat_;
    std::vector<FormatSpan> spans_;
    bool input_ = false, multiline_ = false, wordWrap_ = false, password_ = false;
    bool border_ = false, background_ = false, selectable_ = true;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    AutoSize autoSize_ = AutoSize::None;
    int maxChars_ = 0;
    std::string restrict_;
    mutable double fieldWidth_ = 100, fieldHeight_ = 100;
    mutable std::vector<Line> lines_;
    mutable double textWidth_ = 0, textHeight_ = 0;
    mutable bool dirty_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace platform
