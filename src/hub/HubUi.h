#pragma once
// Small helpers the hub pages share: child lookup by dotted path, text setting, placing a
// clip by its bounds, strict number reading of server replies, the press look of the
// two-frame buttons, and the genie's picture, title and experience bar.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DisplayObjectContainer.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "platform/Xml.h"

class FlingScroller;
class Genie;

namespace hub {

// The clip at a dotted path below `root`, null when absent or not a clip.
std::shared_ptr<platform::MovieClip> clipAt(const platform::DisplayObjectContainer* root, std::string_view path);
inline std::shared_ptr<platform::MovieClip> clipAt(const std::shared_ptr<platform::MovieClip>& root,
                                                   std::string_view path) {
    return clipAt(root.get(), path);
}
std::shared_ptr<platform::TextField> textAt(const platform::DisplayObjectContainer* root, std::string_view path);
// Sets the text of the field at `path`; false when there is no such field.
bool setText(const platform::DisplayObjectContainer* root, std::string_view path, const std::string& text);
inline bool setText(const std::shared_ptr<platform::MovieClip>& root, std::string_view path, const std::string& text) {
    return setText(root.get(), path, text);
}

// Moves `obj` so that the middle of its drawn bounds lies at (cx, cy) of its parent.
void centreOn(platform::DisplayObject& obj, double cx, double cy);
// Puts the field `after` right behind the end of the text of `field` (a level and its limit),
// `gap` px apart; `field` grows from its left edge.
void followText(const platform::DisplayObjectContainer* root, std::string_view field, std::string_view after,
                double gap);
// Removes `obj` from its parent, if it has one.
void detach(const std::shared_ptr<platform::DisplayObject>& obj);

// A genie picture shown on a page: named "genie_mc", scaled, blind to the finger, put on top
// of `parent` with the middle of its drawn bounds at (cx, cy). Nothing for a null picture.
void placeGenie(const std::shared_ptr<platform::MovieClip>& genie_mc, platform::DisplayObjectContainer& parent,
                double scale, double cx, double cy);
// The genie's name, its level and "/limit" right behind the level, in the fields of `root`.
void drawGenieTitle(const std::shared_ptr<platform::MovieClip>& root, const Genie& genie);
// The experience bar "exp_m" of `root`, never under one percent; the record keeps that value.
void drawGenieExp(const std::shared_ptr<platform::MovieClip>& root, Genie& genie);

// An arrow tap on a strip of cells a fling scroller also moves: the fling stops and the strip
// moves by one cell, towards its start for "btn_leftMove" and towards its end for the other
// arrow, held within [initX - moveWidth, initX].
void stepStrip(platform::DisplayObject& strip, const FlingScroller* scroller, std::string_view arrow, double cell,
               double initX, double moveWidth);

// A whole decimal number without sign, fraction or other characters, within [lo, hi];
// nullopt for anything else (a missing element, "", "3.5", "-1", "1e3", too large).
std::optional<std::int64_t> strictCount(std::string_view text, std::int64_t lo, std::int64_t hi);
inline std::optional<std::int64_t> strictCount(const platform::XmlNode& node, std::int64_t lo, std::int64_t hi) {
    if (!node.exists()) return std::nullopt;
    return strictCount(node.text(), lo, hi);
}

// Decimal text of a number, for labels.
inline std::string str(std::int64_t v) { return std::to_string(v); }

}  // namespace hub
