/*
 * Implements a display node's transform, size, bounds and hit tests, all resting on matrices
 * multiplied up the raw parent_ chain to the root. Changes to the transform go through moved(),
 * which drops the bounds the ancestors keep. Points and boxes pass between spaces by way of the
 * root's, using an inverted matrix for the way down.
 */
#include "DisplayObject.h"

#include <cmath>

#include "DisplayObjectContainer.h"
#include "Stage.h"

namespace platform {

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The mask can outlive this object through other owners, so its raw back pointer must go.
    if (mask_) mask_->maskOf_ = nullptr;
}

void DisplayObject::setRotation(double deg) {
    // Kept in (-180, 180] like an editor shows it.
    double r = std::fmod(deg, 360.0);
    // 270 becomes -90, and -180 becomes 180.
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    rotation_ = r;
    moved();
}

void DisplayObject::movedInParent() { parent_->forgetDrawnBounds(); }

void DisplayObject::drawingChanged() {
    // A container's kept bounds include its own drawing, so forgetting starts with itself; a leaf
    // keeps none.
    if (DisplayObjectContainer* self = asContainer())
        self->forgetDrawnBounds();
    else if (parent_)
        parent_->forgetDrawnBounds();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // Parents multiply from the left, so a point passes through the child's matrix first.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    const Rect local = localBounds();
    const Matrix toStage = concatenatedMatrix();
    if (!space) return toStage.applyToRect(local);
    return (space->concatenatedMatrix().inverted() * toStage).applyToRect(local);
}

double DisplayObject::width() const { return matrix().applyToRect(localBounds()).width; }
double DisplayObject::height() const { return matrix().applyToRect(localBounds()).height; }

void DisplayObject::setWidth(double w) {
    const double base = localBounds().width;
    // No scale can give empty bounds a width. Otherwise the sign keeps a mirrored object mirrored:
    // base 50 at scale -1 set to 100 gives -2.
    if (base <= 0) return;
    const double sign = scaleX_ < 0 ? -1 : 1;
    scaleX_ = sign * w / base;
    moved();
}

void DisplayObject::setHeight(double h) {
    const double base = localBounds().height;
    if (base <= 0) return;
    const double sign = scaleY_ < 0 ? -1 : 1;
    scaleY_ = sign * h / base;
    moved();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask_) mask_->maskOf_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) mask_->maskOf_ = this;
}

bool DisplayObject::hitContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    // Something scaled to nothing covers no point.
    if (!concatenatedMatrix().invertible()) return false;
    const Point local = globalToLocal({stageX, stageY});
    if (!shapeFlag) return localBounds().contains(local.x, local.y);
    return hitContent(local.x, local.y);
}

EventDispatcher* DisplayObject::propagationParent() const { return parent_; }

double MouseEvent::localX() const {
    if (auto* d = dynamic_cast<DisplayObject*>(currentTarget())) return d->globalToLocal({stageX_, stageY_}).x;
    return stageX_;
}

double MouseEvent::localY() const {
    if (auto* d = dynamic_cast<DisplayObject*>(currentTarget())) return d->globalToLocal({stageX_, stageY_}).y;
    return stageY_;
}

}  // namespace platform
