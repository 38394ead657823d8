/*
 * Helpers without state of their own that the hub pages call while drawing and while reading
 * replies. Lookups give null or do nothing when a child is absent, so a page can draw onto art
 * that lacks a part. The placing helpers measure what is on screen and therefore need text, scale
 * and parent set beforehand. strictCount is the gate for server numbers in the reply readers.
 */
#include "HubUi.h"

#include <algorithm>
#include <charconv>

#include "account/Genie.h"
#include "account/Genie_info.h"
#include "platform/Tween.h"
#include "shell/FlingScroller.h"

namespace hub {

std::shared_ptr<platform::MovieClip> clipAt(const platform::DisplayObjectContainer* root, std::string_view path) {
    if (!root) return nullptr;
    return std::dynamic_pointer_cast<platform::MovieClip>(root->find(path));
}

std::shared_ptr<platform::TextField> textAt(const platform::DisplayObjectContainer* root, std::string_view path) {
    if (!root) return nullptr;
    return std::dynamic_pointer_cast<platform::TextField>(root->find(path));
}

bool setText(const platform::DisplayObjectContainer* root, std::string_view path, const std::string& text) {
    auto field = textAt(root, path);
    if (!field) return false;
    field->setText(text);
    return true;
}

// The origin of a clip need not be the middle or a corner of its drawing, so the object is shifted
// by the difference. At x 50 with a drawn middle of 70, a cx of 100 moves it to 80.
void centreOn(platform::DisplayObject& obj, double cx, double cy) {
    const platform::Rect b = obj.getBounds(obj.parent());
    obj.setX(obj.x() + (cx - (b.x + b.width / 2)));
    obj.setY(obj.y() + (cy - (b.y + b.height / 2)));
}

void followText(const platform::DisplayObjectContainer* root, std::string_view field, std::string_view after,
                double gap) {
    auto a = textAt(root, field);
    auto b = textAt(root, after);
    if (!a || !b) return;
    // The field has to shrink to its text before width() is read, or the gap would start from the
    // width of the art.
    a->setAutoSize(platform::TextField::AutoSize::Left);
    b->setX(a->x() + a->width() + gap);
}

void detach(const std::shared_ptr<platform::DisplayObject>& obj) {
    if (obj && obj->parent()) obj->parent()->removeChild(obj.get());
}

void placeGenie(const std::shared_ptr<platform::MovieClip>& genie_mc, platform::DisplayObjectContainer& parent,
                double scale, double cx, double cy) {
    if (!genie_mc) return;
    genie_mc->setName("genie_mc");
    genie_mc->setScaleX(scale);
    genie_mc->setScaleY(scale);
    genie_mc->setMouseEnabled(false);
    genie_mc->setMouseChildren(false);
    // Scale and parent are settled before centreOn, which measures the bounds in the parent's
    // coordinates.
    parent.addChild(genie_mc);
    centreOn(*genie_mc, cx, cy);
}

void drawGenieTitle(const std::shared_ptr<platform::MovieClip>& root, const Genie& genie) {
    setText(root, "genieName_txt", Genie_info::getGenieName(genie.charID));
    setText(root, "genieLevel_txt", std::to_string(genie.level));
    setText(root, "genieLimitLevel_txt", "/" + std::to_string(genie.limitLevel));
    // Runs after both texts are set, since the place of the limit depends on how wide the level
    // is.
    followText(root.get(), "genieLevel_txt", "genieLimitLevel_txt", 6);
}

void drawGenieExp(const std::shared_ptr<platform::MovieClip>& root, Genie& genie) {
    genie.getLevelExp();
    if (genie.curPerExp < 1) genie.curPerExp = 1;
    // The percentage is used as the frame number with its fraction cut off. Frames count from 1,
    // so the floor of 1 above also keeps the frame valid.
    if (auto exp = clipAt(root, "exp_m")) exp->gotoAndStop(static_cast<int>(genie.curPerExp));
}

void stepStrip(platform::DisplayObject& strip, const FlingScroller* scroller, std::string_view arrow, double cell,
               double initX, double moveWidth) {
    // A fling still running could move the strip again after the arrow has placed it.
    if (scroller)
        if (auto t = scroller->page_tween()) t->stop();
    double x = strip.x();
    if (arrow == "btn_leftMove")
        x = std::min<double>(x + cell, initX);
    else
        x = std::max<double>(x - cell, initX - moveWidth);
    strip.setX(x);
}

std::optional<std::int64_t> strictCount(std::string_view text, std::int64_t lo, std::int64_t hi) {
    // Server texts may carry surrounding white space; nothing else is tolerated.
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // Eighteen digits always fit in 64 bits, so the conversion below cannot overflow. Leading
    // zeros count towards the length: "007" reads as 7, but nineteen zeros are refused.
    if (text.empty() || text.size() > 18) return std::nullopt;
    // from_chars would accept a leading minus, so the characters are checked first.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace hub
