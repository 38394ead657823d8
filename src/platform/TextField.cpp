#include "TextField.h"

#include <algorithm>
#include <cmath>

#include "Event.h"
#include "FontEngine.h"
#include "Utf8.h"

namespace platform {

namespace {

constexpr char32_t kMask = U'*';

bool sameFormat(const TextFormat& a, const TextFormat& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.bold == b.bold && a.align == b.align &&
        a.leading == b.leading;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
bool isLineBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

}  // namespace

void TextFormatPatch::applyTo(TextFormat& f) const {
    if (font) f.font = *font;
    if (size) f.size = *size;
    if (color) f.color = *color;
    if (bold) f.bold = *bold;
    if (align) f.align = *align;
    if (leading) f.leading = *leading;
}

TextField::TextField() { touch(); }

TextField::TextField(const TextFieldDef& def) {
    text_ = def.text;
    defaultFormat_ = def.format;
    input_ = def.input;
    multiline_ = def.multiline;
    wordWrap_ = def.wordWrap;
    password_ = def.password;
    maxChars_ = def.maxChars;
    restrict_ = def.restrict;
    autoSize_ = def.autoSize;
    border_ = def.border;
    background_ = def.background.has_value();
    if (def.background) backgroundColor_ = *def.background;
    fieldWidth_ = std::max(0.0, def.width);
    fieldHeight_ = std::max(0.0, def.height);
    // The art's box is fitted here without moving x: the placement sets x afterwards.
    ++version_;
    dirty_ = true;
    layout();
}

TextField::~TextField() = default;

void TextField::touch() {
    ++version_;
    dirty_ = true;
    const double oldWidth = fieldWidth_;
    layout();
    drawingChanged();
    if (autoSize_ == AutoSize::None || autoSize_ == AutoSize::Left || wordWrap_) return;
    const double grow = fieldWidth_ - oldWidth;
    if (grow == 0) return;
    // Keep the centre (or the right edge) where it was in the parent: move along the field's
    // own x axis, which a scale or rotation turns.
    const double k = autoSize_ == AutoSize::Center ? 0.5 : 1.0;
    const Matrix m = matrix();
    setX(x() - m.a * grow * k);
    setY(y() - m.b * grow * k);
}

// --- text and formats ---------------------------------------------------------------------

void TextField::setText(std::string utf8) {
    text_ = std::move(utf8);
    spans_.clear();
    touch();
}

void TextField::appendText(const std::string& utf8) {
    if (utf8.empty()) return;
    text_ += utf8;
    touch();
}

int TextField::length() const { return static_cast<int>(utf8::count(text_)); }

void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_ = f;
    spans_.clear();
    touch();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    touch();
}

void TextField::setTextFormat(const TextFormat& f, int beginIndex, int endIndex) {
    formatRange(beginIndex, endIndex, nullptr, &f);
}

void TextField::setTextFormat(const TextFormatPatch& p, int beginIndex, int endIndex) {
    formatRange(beginIndex, endIndex, &p, nullptr);
}

void TextField::formatRange(int begin, int end, const TextFormatPatch* patch, const TextFormat* full) {
    const int len = length();
    if (begin < 0 && end < 0) {
        begin = 0;
        end = len;
    } else if (end < 0) {
        end = begin + 1;
    }
    begin = std::clamp(begin, 0, len);
    end = std::clamp(end, 0, len);
    if (begin >= end) return;

    // Expand to one format per character, change the range, and store the runs that differ
    // from the default format again.
    std::vector<TextFormat> perChar(static_cast<std::size_t>(len), defaultFormat_);
    for (const FormatSpan& s : spans_) {
        for (int i = s.begin; i < s.end && i < len; ++i) perChar[static_cast<std::size_t>(i)] = s.format;
    }
    for (int i = begin; i < end; ++i) {
        TextFormat& f = perChar[static_cast<std::size_t>(i)];
        if (full)
            f = *full;
        else
            patch->applyTo(f);
    }
    spans_.clear();
    for (int i = 0; i < len;) {
        int j = i + 1;
        const TextFormat& f = perChar[static_cast<std::size_t>(i)];
        while (j < len && sameFormat(perChar[static_cast<std::size_t>(j)], f)) ++j;
        if (!sameFormat(f, defaultFormat_)) spans_.push_back({i, j, f});
        i = j;
    }
    touch();
}

TextFormat TextField::getTextFormat(int beginIndex, int /*endIndex*/) const {
    const int i = std::max(beginIndex, 0);
    for (const FormatSpan& s : spans_) {
        if (i >= s.begin && i < s.end) return s.format;
    }
    return defaultFormat_;
}

// --- layout -------------------------------------------------------------------------------

void TextField::layout() const {
    if (!dirty_) return;
    dirty_ = false;
    FontEngine& fonts = FontEngine::instance();

    // What is shown, one format per character: the text, then the composition in the format
    // typed text gets.
    std::u32string chars;
    std::vector<const TextFormat*> fmts;
    {
        const std::u32string t = utf8::decode(text_);
        const std::u32string c = utf8::decode(composition_);
        chars.reserve(t.size() + c.size());
        fmts.reserve(t.size() + c.size());
        std::size_t span = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            const int ci = static_cast<int>(i);
            while (span < spans_.size() && spans_[span].end <= ci) ++span;
            const bool inSpan = span < spans_.size() && spans_[span].begin <= ci;
            chars.push_back(password_ ? kMask : t[i]);
            fmts.push_back(inSpan ? &spans_[span].format : &defaultFormat_);
        }
        for (char32_t ch : c) {
            chars.push_back(password_ ? kMask : ch);
            fmts.push_back(&defaultFormat_);
        }
    }

    // Width of characters [a, b), measured run by run so kerning inside a run counts.
    auto measure = [&](std::size_t a, std::size_t b) {
        double w = 0;
        while (a < b) {
            std::size_t e = a + 1;
            while (e < b && (fmts[e] == fmts[a] || sameFormat(*fmts[e], *fmts[a]))) ++e;
            w += fonts.measure(utf8::encode(std::u32string_view(chars).substr(a, e - a)), *fmts[a]);
            a = e;
        }
        return w;
    };
    // Whether characters [a, b) fit on one line. A long word is measured by prefixes that
    // double until one is too wide, so the cost follows what fits on the line, not the rest of
    // the word: a word of 100,000 characters is laid out in linear time.
    const double avail = std::max(1.0, fieldWidth_ - 2 * kGutter);
    auto fits = [&](std::size_t a, std::size_t b) {
        for (std::size_t len = 64; a + len < b; len *= 2) {
            if (measure(a, a + len) > avail) return false;
        }
        return measure(a, b) <= avail;
    };

    lines_.clear();
    std::vector<TextFormat::Align> aligns;
    double y = kGutter;
    double lastLeading = 0;
    textWidth_ = 0;

    auto addLine = [&](std::size_t a, std::size_t b, const TextFormat& para) {
        Line line;
        double ascent = 0, descent = 0;
        double x = 0;
        for (std::size_t i = a; i < b;) {
            std::size_t e = i + 1;
            while (e < b && (fmts[e] == fmts[i] || sameFormat(*fmts[e], *fmts[i]))) ++e;
            Run run;
            run.text = utf8::encode(std::u32string_view(chars).substr(i, e - i));
            run.format = *fmts[i];
            run.x = x;
            run.width = fonts.measure(run.text, run.format);
            x += run.width;
            const FontEngine::Metrics m = fonts.metrics(run.format);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
            line.runs.push_back(std::move(run));
            i = e;
        }
        if (line.runs.empty()) {
            const FontEngine::Metrics m = fonts.metrics(para);
            ascent = m.ascent;
            descent = m.descent;
        }
        line.width = x;
        line.ascent = ascent;
        line.height = ascent + descent;
        line.y = y;
        y += line.height + para.leading;
        lastLeading = para.leading;
        textWidth_ = std::max(textWidth_, line.width);
        lines_.push_back(std::move(line));
        aligns.push_back(para.align);
    };

    std::size_t ps = 0;
    while (true) {
        std::size_t pe = ps;
        while (pe < chars.size() && !isLineBreak(chars[pe])) ++pe;
        // Alignment and leading belong to the paragraph: its first character's format (or,
        // for an empty paragraph, the break before it).
        const TextFormat& para = ps < chars.size() ? *fmts[ps] : !fmts.empty() ? *fmts.back() : defaultFormat_;
        if (!wordWrap_) {
            addLine(ps, pe, para);
        } else {
            std::size_t ls = ps, i = ps;
            while (true) {
                if (i >= pe) {
                    addLine(ls, pe, para);
                    break;
                }
                // The next word and the spaces after it.
                std::size_t wordEnd = i;
                while (wordEnd < pe && !isSpace(chars[wordEnd])) ++wordEnd;
                std::size_t tokenEnd = wordEnd;
                while (tokenEnd < pe && isSpace(chars[tokenEnd])) ++tokenEnd;
                if (fits(ls, wordEnd)) {
                    i = tokenEnd;
                    continue;
                }
                if (i > ls) {
                    // Break before the word; the spaces at the break are not drawn.
                    std::size_t visibleEnd = i;
                    while (visibleEnd > ls && isSpace(chars[visibleEnd - 1])) --visibleEnd;
                    addLine(ls, visibleEnd, para);
                    ls = i;
                    continue;
                }
                // A word wider than the line: as many characters as fit, at least one (a binary
                // search: a prefix is never narrower than a shorter one).
                std::size_t lo = ls + 1, hi = wordEnd;  // [ls, lo) fits or is one character
                while (lo < hi) {
                    const std::size_t mid = lo + (hi - lo + 1) / 2;
                    if (fits(ls, mid))
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                const std::size_t cut = lo;
                addLine(ls, cut, para);
                ls = i = cut;
            }
        }
        if (pe >= chars.size()) break;
        // "\r\n" is one break.
        ps = pe + 1;
        if (chars[pe] == U'\r' && ps < chars.size() && chars[ps] == U'\n') ++ps;
    }
    textHeight_ = y - kGutter - lastLeading;

    applyAutoSize();

    const double room = fieldWidth_ - 2 * kGutter;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        const double free = room - line.width;
        double offset = 0;
        if (aligns[i] == TextFormat::Align::Center)
            offset = std::floor(free / 2);
        else if (aligns[i] == TextFormat::Align::Right)
            offset = free;
        // A line wider than the box starts at the left edge.
        line.x = kGutter + std::max(0.0, offset);
    }
}

void TextField::applyAutoSize() const {
    if (autoSize_ == AutoSize::None) return;
    fieldHeight_ = textHeight_ + 2 * kGutter;
    if (!wordWrap_) fieldWidth_ = textWidth_ + 2 * kGutter;
}

const std::vector<TextField::Line>& TextField::lines() const {
    layout();
    return lines_;
}

double TextField::textWidth() const {
    layout();
    return textWidth_;
}

double TextField::textHeight() const {
    layout();
    return textHeight_;
}

int TextField::numLines() const {
    layout();
    return static_cast<int>(lines_.size());
}

// --- the box ------------------------------------------------------------------------------

Rect TextField::contentBounds() const {
    layout();
    return {0, 0, fieldWidth_, fieldHeight_};
}

bool TextField::hitContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

double TextField::width() const { return matrix().applyToRect(contentBounds()).width; }
double TextField::height() const { return matrix().applyToRect(contentBounds()).height; }

void TextField::setWidth(double w) {
    const double s = std::abs(scaleX());
    fieldWidth_ = std::max(0.0, s > 0 ? w / s : w);
    touch();
}

void TextField::setHeight(double h) {
    const double s = std::abs(scaleY());
    fieldHeight_ = std::max(0.0, s > 0 ? h / s : h);
    touch();
}

// --- input --------------------------------------------------------------------------------

bool TextField::accepts(char32_t c) const {
    if (restrict_.empty()) return true;
    const std::u32string r = utf8::decode(restrict_);
    std::size_t i = 0;
    // A leading caret starts from "everything" and excludes what follows; each later caret
    // switches between including and excluding. The last item that matches decides.
    bool include = true, accepted = false;
    if (r[0] == U'^') {
        accepted = true;
        include = false;
        i = 1;
    }
    auto literal = [&](std::size_t& k) {
        if (r[k] == U'\\' && k + 1 < r.size()) ++k;
        return r[k++];
    };
    while (i < r.size()) {
        if (r[i] == U'^') {
            include = !include;
            ++i;
            continue;
        }
        const char32_t lo = literal(i);
        char32_t hi = lo;
        // A hyphen between two characters is a range; at the end it is itself.
        if (i + 1 < r.size() && r[i] == U'-') {
            ++i;
            hi = literal(i);
        }
        if (c >= lo && c <= hi) accepted = include;
    }
    return accepted;
}

void TextField::emitChange() {
    // A listener may drop the last reference to this field; keep it until the dispatch ends.
    auto keep = weak_from_this().lock();
    dispatchEvent(Event(events::CHANGE, true));
}

void TextField::handleTextInput(const std::string& utf8) {
    if (!input_) return;
    const bool hadComposition = !composition_.empty();
    composition_.clear();
    int room = maxChars_ > 0 ? std::max(0, maxChars_ - length()) : -1;
    std::string added;
    for (char32_t c : utf8::decode(utf8)) {
        if (room == 0) break;
        if (c == U'\r') c = U'\n';
        if ((c < 0x20 && !(c == U'\n' && multiline_)) || c == 0x7F) continue;
        if (c != U'\n' && !accepts(c)) continue;
        utf8::append(added, c);
        if (room > 0) --room;
    }
    if (added.empty()) {
        if (hadComposition) touch();
        return;
    }
    text_ += added;
    touch();
    emitChange();
}

void TextField::handleComposition(const std::string& utf8) {
    if (!input_) return;
    // Show only what the commit could add, so a filtered syllable does not flash up.
    int room = maxChars_ > 0 ? std::max(0, maxChars_ - length()) : -1;
    std::string shown;
    for (char32_t c : utf8::decode(utf8)) {
        if (room == 0) break;
        if (c < 0x20 || c == 0x7F || !accepts(c)) continue;
        utf8::append(shown, c);
        if (room > 0) --room;
    }
    if (shown == composition_) return;
    composition_ = std::move(shown);
    touch();
}

void TextField::removeLastCharacter() {
    text_.erase(utf8::previousStart(text_, text_.size()));
    const int len = length();
    std::erase_if(spans_, [len](const FormatSpan& s) { return s.begin >= len; });
    for (FormatSpan& s : spans_) s.end = std::min(s.end, len);
}

bool TextField::handleKey(std::uint32_t keyCode) {
    if (!input_) return false;
    if (keyCode == keys::BACKSPACE) {
        // While a syllable is being composed the IME takes the key back itself.
        if (!composition_.empty() || text_.empty()) return false;
        removeLastCharacter();
        touch();
        emitChange();
        return true;
    }
    if (keyCode == keys::ENTER) {
        if (!multiline_ || !composition_.empty()) return false;
        if (maxChars_ > 0 && length() >= maxChars_) return true;
        text_ += '\n';
        touch();
        emitChange();
        return true;
    }
    return false;
}

std::string TextField::displayedText() const {
    if (!password_) return text_ + composition_;
    return std::string(utf8::count(text_) + utf8::count(composition_), static_cast<char>(kMask));
}

}  // namespace platform
