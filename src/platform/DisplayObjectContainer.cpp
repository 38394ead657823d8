/*
 * Keeps an ordered child list, later children lying above earlier ones, and walks it for bounds
 * and hit searches. New children go in through insertAt and leave through removeChild, which keep
 * the list, the child's raw parent_ pointer and the kept bounds in step and send the events.
 * Listeners may change the tree in the middle of such a call, so parent and list are checked again
 * after events. For culling, drawnBounds caches a box over the subtree, which forgetDrawnBounds
 * drops from a node upward.
 */
#include "DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "Stage.h"

namespace platform {

namespace {
// addedToStage / removedFromStage go to an object and all its descendants, parents first.
void broadcastStage(DisplayObject& obj, const char* type) {
    // A listener may drop the last other reference to the object, which is still needed for its
    // children.
    auto keep = obj.sharedSelf();
    obj.dispatchEvent(Event(type));
    if (auto* c = obj.asContainer()) {
        // A copy, because listeners may add or remove children during the loop.
        const auto kids = c->children();
        for (const auto& k : kids) broadcastStage(*k, type);
    }
}
}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container and must not point back to it.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    if (!child) return nullptr;
    if (child->parent_ == this) {
        // Moving to the top sends no events.
        auto it = std::find(children_.begin(), children_.end(), child);
        // Moving a in [a, b, c] gives [b, c, a]. The united bounds don't depend on order, so they
        // are kept.
        std::rotate(it, it + 1, children_.end());
        return child;
    }
    insertAt(child, children_.size());
    return child;
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) return nullptr;
    if (child->parent_ == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    const size_t at = static_cast<size_t>(std::clamp(index, 0, numChildren()));
    insertAt(child, at);
    return child;
}

void DisplayObjectContainer::insertAt(const DisplayObjectPtr& child, size_t index) {
    // A cycle would make every walk up the parents endless.
    if (child.get() == this || (child->asContainer() && child->asContainer()->contains(this)))
        throw std::invalid_argument("a display object cannot contain itself");
    const bool wasOnStage = child->onStage();
    if (child->parent_) {
        child->parent_->removeChild(child.get());
        // Listeners run by the removal may have shortened this list since the index was worked
        // out.
        index = std::min(index, children_.size());
    }
    children_.insert(children_.begin() + static_cast<long>(index), child);
    child->parent_ = this;
    forgetDrawnBounds();
    child->dispatchEvent(Event(events::ADDED, true));
    // A listener of the added event may already have moved the child elsewhere, hence the second
    // look at its parent.
    if (!wasOnStage && child->parent_ == this && onStage()) broadcastStage(*child, events::ADDED_TO_STAGE);
}

void DisplayObjectContainer::insertByDepth(const DisplayObjectPtr& child, int depth) {
    // After the last timeline child of a lower depth; code-added children above stay above.
    size_t at = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        const int d = children_[i]->timelineDepth();
        // With depths 1, -1, 5 and a new depth 3, the last match is at 0, so the child goes in at
        // 1, below the code-added one.
        if (d >= 0 && d < depth) at = i + 1;
    }
    insertAt(child, at);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return nullptr;
    // The list may hold the last reference; this one lasts through the events and is handed to the
    // caller.
    auto keep = child->sharedSelf();
    // Handlers of removed and removedFromStage still see the parent and the stage.
    child->dispatchEvent(Event(events::REMOVED, true));
    if (child->parent_ == this && onStage()) broadcastStage(*child, events::REMOVED_FROM_STAGE);
    // Searched for after the events, since listeners may have reordered the list or removed the
    // child themselves.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        forgetDrawnBounds();
    }
    return keep;
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
    auto c = getChildAt(index);
    return c ? removeChild(c.get()) : nullptr;
}

// Reads the list afresh each round, so children that listeners add meanwhile are removed too.
void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) return;
    // The index counts in the list without the child: moving a to 2 in [a, b, c, d] gives [b, c,
    // a, d].
    const int to = std::clamp(index, 0, numChildren() - 1);
    auto obj = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + to, std::move(obj));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia >= 0 && ib >= 0) std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) return;
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == this) return true;
    return false;
}

DisplayObjectPtr DisplayObjectContainer::find(std::string_view path) const {
    const DisplayObjectContainer* at = this;
    DisplayObjectPtr found;
    while (true) {
        const size_t dot = path.find('.');
        const std::string_view part = path.substr(0, dot);
        found = at->getChildByName(part);
        // The last name may be any object, while each one before it must be a container to search
        // in.
        if (!found || dot == std::string_view::npos) return found;
        at = found->asContainer();
        if (!at) return nullptr;
        path.remove_prefix(dot + 1);
    }
}

const Rect* DisplayObjectContainer::drawnBounds() {
    if (boundsKept_) return &drawnBounds_;
    // After a change the first call just marks the subtree as settled; a second call with no
    // change between them computes the box, and later ones reuse it.
    if (!boundsSettled_) {
        boundsSettled_ = true;
        return nullptr;
    }
    return &keepDrawnBounds();
}

// Keeps every descendant's bounds too, so that kept bounds are never above out-of-date ones.
const Rect& DisplayObjectContainer::keepDrawnBounds() {
    Rect r = contentBounds();
    for (const auto& c : children_) {
        DisplayObjectContainer* box = c->asContainer();
        // A nested container with a valid box is not walked again; one without it computes and
        // keeps its own on the way.
        const Rect local = box ? (box->boundsKept_ ? box->drawnBounds_ : box->keepDrawnBounds()) : c->localBounds();
        r = r.unite(c->matrix().applyToRect(local));
    }
    drawnBounds_ = r;
    boundsKept_ = true;
    return drawnBounds_;
}

Rect DisplayObjectContainer::localBounds() const {
    Rect r = contentBounds();
    for (const auto& c : children_) {
        if (c->isMask()) continue;
        r = r.unite(c->matrix().applyToRect(c->localBounds()));
    }
    return r;
}

bool DisplayObjectContainer::hitContent(double lx, double ly) const {
    if (hitGraphics(lx, ly)) return true;
    for (const auto& c : children_) {
        // A child scaled to nothing has no inverse to bring the point into its space, and covers
        // no point anyway.
        if (!c->visible() || c->isMask() || !c->matrix().invertible()) continue;
        const Point p = c->matrix().inverted().apply({lx, ly});
        if (c->hitContent(p.x, p.y)) return true;
    }
    return false;
}

DisplayObjectContainer::Hit DisplayObjectContainer::findHit(double stageX, double stageY) {
    Hit result;
    // Runs from the top down and stops at the first hit, so a covered object gets nothing.
    for (auto it = children_.rbegin(); it != children_.rend() && !result.hit; ++it) {
        DisplayObject& c = **it;
        if (!c.visible() || c.isMask() || !c.matrix().invertible()) continue;
        // Outside its mask a child is passed over with its whole subtree, and the search goes on
        // below it.
        if (c.mask() && !c.mask()->hitTestPoint(stageX, stageY, true)) continue;
        if (auto* box = c.asContainer()) {
            if (!box->mouseEnabled() && !box->mouseChildren()) {
                continue;  // transparent to the pointer: whatever is below gets it
            }
            Hit inner = box->findHit(stageX, stageY);
            if (!inner.hit) {
                const Point lp = c.globalToLocal({stageX, stageY});
                // No child was hit, so the container's own drawing, which lies beneath them, is
                // tried. The null target lets the choice below consider the container itself.
                if (!box->hitGraphics(lp.x, lp.y)) continue;
                inner.hit = true;
                inner.target = nullptr;
            }
            result.hit = true;
            // The container takes the hit when its children may not, or when the hit left no
            // target. With mouseChildren off, a hit on a text inside a button goes to the button.
            // If the container is not mouse-enabled either, null passes the hit to the container
            // whose search called this one.
            if (!box->mouseChildren() || !inner.target)
                result.target = box->mouseEnabled() ? box : nullptr;
            else
                result.target = inner.target;
        } else {
            const Point lp = c.globalToLocal({stageX, stageY});
            if (!c.hitContent(lp.x, lp.y)) continue;
            result.hit = true;
            // A shape or a mouse-disabled leaf still counts as hit and blocks what lies below, but
            // leaves the target to its container.
            result.target = (c.isInteractive() && c.mouseEnabled()) ? &c : nullptr;
        }
    }
    return result;
}

}  // namespace platform
