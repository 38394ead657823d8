#pragma once
// A marked sentence on screen: one word clip per word ($text2_m) and the blank ($text_m, a
// shaded box as wide as the hidden form), laid out in lines; and a translation with its spans
// in colour. The quiz's sentence prompt and the flash cards draw them the same way.
#include <memory>
#include <string>
#include <vector>

#include "platform/MovieClip.h"
#include "platform/TextField.h"

namespace vocaStudyPac {

struct SentenceView {
    std::vector<std::shared_ptr<platform::MovieClip>> clips;  // in reading order
    std::size_t blank = 0;  // index of the blank clip
    std::string form;  // the form the sentence writes

    void draw(platform::MovieClip& holder, const std::string& sentence);
    void setBlank(const std::string& text) const;
    void clear();
};

void drawTranslation(platform::TextField& field, const std::string& sentenceMean);

}  // namespace vocaStudyPac
