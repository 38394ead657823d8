/*
 * Builds a clip for each word and for the blank, measures them, places them in the holder and
 * keeps them for later changes. The order in draw matters: the texts go in first because the
 * layout asks for the clips' widths, and the blank holds the real form until its box is drawn,
 * then is emptied. A new draw first takes the old clips off through clear.
 */
#include "SentenceView.h"

#include "RunUi.h"
#include "SentenceMarkup.h"
#include "platform/AssetLibrary.h"
#include "platform/Runtime.h"

namespace vocaStudyPac {

namespace {
constexpr std::uint32_t BLANK_COLOUR = 0xECE2D0, SPAN_COLOUR = 0xB25FCC;
}

void SentenceView::draw(platform::MovieClip& holder, const std::string& sentence) {
    clear();
    const auto tokens = tokenizeSentence(sentence);
    auto& assets = platform::Runtime::current().assets();
    std::vector<std::shared_ptr<platform::MovieClip>> made(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == SentenceToken::Kind::Gap) continue;
        const bool isBlank = tokens[i].kind == SentenceToken::Kind::Blank;
        made[i] = assets.makeClip(isBlank ? "$text_m" : "$text2_m");
        setText(made[i], "txt", tokens[i].text);
        if (isBlank) form = tokens[i].text;
    }
    const auto placed = layoutSentence(tokens, [&](const SentenceToken& t) {
        // The token's index comes from its address, which works only because layoutSentence passes
        // references into this same vector; a copied token would break it.
        const auto& c = made[static_cast<std::size_t>(&t - tokens.data())];
        return c ? c->width() : 0.0;
    });
    for (const Placed& p : placed) {
        const auto& c = made[p.token];
        c->setX(p.x);
        c->setY(p.y);
        holder.addChild(c);
        if (tokens[p.token].kind == SentenceToken::Kind::Blank) {
            // An index into clips, which leaves out the gaps: in "I $went^" the blank is token 2
            // but clip 1.
            blank = clips.size();
            c->graphics().beginFill(BLANK_COLOUR, 1);
            c->graphics().drawRect(0, 0, c->width(), c->height());
        }
        clips.push_back(c);
    }
    setBlank("");
}

void SentenceView::setBlank(const std::string& text) const {
    if (blank < clips.size()) setText(clips[blank], "txt", text);
}

void SentenceView::clear() {
    for (auto& c : clips)
        if (c && c->parent()) c->parent()->removeChild(c.get());
    clips.clear();
    blank = 0;
    form.clear();
}

void drawTranslation(platform::TextField& field, const std::string& sentenceMean) {
    const Translation tr = readTranslation(sentenceMean);
    // The spans count characters of the text without marks, so that text has to be in the field
    // before they are coloured.
    field.setText(tr.text);
    platform::TextFormatPatch purple;
    purple.color = SPAN_COLOUR;
    for (const auto& [b, e] : tr.spans) field.setTextFormat(purple, static_cast<int>(b), static_cast<int>(e));
}

}  // namespace vocaStudyPac
