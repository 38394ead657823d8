#pragma once
// A display object with an ordered list of children (index 0 at the bottom).
#include <string_view>
#include <vector>

#include "DisplayObject.h"

namespace platform {

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adding a child that already has this parent moves it to the top; one with another
    // parent is taken from it first.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removing an object that is not a child does nothing and gives null.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(std::string_view name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Whether the object is this container or one of its descendants.
    bool contains(const DisplayObject* obj) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Looks up a dotted path of child names ("a._mc.txt"); a missing name gives null.
    DisplayObjectPtr find(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> find(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    Rect localBounds() const override;
    // The bounds of everything it and its descendants draw, masks and hidden ones included, in
    // its own space: for culling a whole subtree with one test. They are kept until a change
    // below puts them out of date, and worked out again only once the subtree has stayed
    // unchanged from one call to the next (null until then: a subtree that changes every frame
    // is not walked twice a frame).
    const Rect* drawnBounds();
    void forgetDrawnBounds() {
        for (DisplayObjectContainer* c = this; c; c = c->parent_) c->boundsKept_ = c->boundsSettled_ = false;
    }
    // Own drawing below the children (a sprite's graphics).
    virtual bool hitGraphics(double, double) const { return false; }
    bool hitContent(double localX, double localY) const override;
    DisplayObjectContainer* asContainer() override { return this; }

    // Hit search from the top child down. `hit` tells whether anything under the point was
    // hit; `target` is the interactive object that takes it (null: an ancestor takes it).
    struct Hit {
        bool hit = false;
        DisplayObject* target = nullptr;
    };
    Hit findHit(double stageX, double stageY);

    // Inserts a timeline child at the place its depth asks for.
    void insertByDepth(const DisplayObjectPtr& child, int depth);

private:
    void insertAt(const DisplayObjectPtr& child, size_t index);
    const Rect& keepDrawnBounds();
    std::vector<DisplayObjectPtr> children_;
    Rect drawnBounds_;
    bool boundsKept_ = false;  // drawnBounds_ are up to date
    bool boundsSettled_ = false;  // nothing below changed since the last call
    bool mouseChildren_ = true;
};

}  // namespace platform
