#pragma once
// Filling the rows of the friend pages: the person's genie (character and face), nickname,
// study level, genie level, friendship bar and hero badge. Frames are held to what the art
// has, so a value from a reply never asks for a frame that is not there.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/MovieClip.h"

class Friend;

namespace friends {

// The hero badge shows at most this many.
inline constexpr std::int32_t MAX_HERO_FRAME = 12;

// `frame` held within the clip's frames.
void showFrame(const std::shared_ptr<platform::MovieClip>& clip, std::int64_t frame);
// The icon `genie_icon` of `row` at the character, its `_mc` at the face.
void showGenie(const std::shared_ptr<platform::MovieClip>& row, std::uint32_t charID, std::uint32_t face);
// The name of a study level ("Basic", "Intermediate", "Advanced"); empty past the table.
std::string studyLevelName(std::uint32_t level);
// Badge and ring hidden at 0, else shown with the badge at min(count, 12).
void showHero(const std::shared_ptr<platform::MovieClip>& info, std::uint32_t heroNum);
// Everything of `f` a row's `_mc` and `genie_icon` show (the friendship bar when the row has one).
void drawPerson(const std::shared_ptr<platform::MovieClip>& row, const Friend& f);

}  // namespace friends
