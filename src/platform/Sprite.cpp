/*
 * Passes dragging on to the stage, which tracks one dragged object; without a stage nothing
 * happens.
 */
#include "Sprite.h"

#include "Stage.h"

namespace platform {

void Sprite::startDrag(bool lockCenter, std::optional<Rect> bounds) {
    if (Stage* s = stage()) s->beginDrag(this, lockCenter, bounds);
}

void Sprite::stopDrag() {
    if (Stage* s = stage()) s->endDrag(this);
}

}  // namespace platform
