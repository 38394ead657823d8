#pragma once
// A node of the display list: transform, visibility, mask, bounds, hit testing.
#include <memory>
#include <string>

#include "EventDispatcher.h"
#include "Geometry.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class MovieClip;
class TextField;
class Graphics;

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) {
        x_ = v;
        moved();
    }
    void setY(double v) {
        y_ = v;
        moved();
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) {
        scaleX_ = v;
        moved();
    }
    void setScaleY(double v) {
        scaleY_ = v;
        moved();
    }
    double rotation() const { return rotation_; }
    void setRotation(double deg);
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // Width and height of the transformed bounds in the parent's coordinates; setting them
    // changes the scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // A mask clips drawing and hits to its shape; the mask itself is not drawn.
    void setMask(std::shared_ptr<DisplayObject> mask);
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    bool isMask() const { return maskOf_ != nullptr; }

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    Matrix matrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // Own drawing (graphics, text, bitmap) in local coordinates.
    virtual Rect contentBounds() const { return {}; }
    // Own drawing and all descendants, in local coordinates.
    virtual Rect localBounds() const { return contentBounds(); }
    // Bounds in the coordinate space of `space` (null: the stage).
    Rect getBounds(const DisplayObject* space) const;

    // Whether a stage point hits this object: its shape (shapeFlag) or its bounding box.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;
    virtual bool hitContent(double localX, double localY) const;
    // Objects that cannot be event targets themselves (shapes, bitmaps) hand hits to their parent.
    virtual bool isInteractive() const { return true; }

    EventDispatcher* propagationParent() const override;

    virtual MovieClip* asMovieClip() { return nullptr; }
    virtual TextField* asTextField() { return nullptr; }
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    // The vector graphics it draws (shapes and sprites), for the renderer.
    virtual const Graphics* vectorGraphics() const { return nullptr; }
    // What it draws changed (its graphics, text or picture): the bounds its ancestors keep for
    // culling are out of date.
    void drawingChanged();

    std::shared_ptr<DisplayObject> sharedSelf() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

    // Timeline bookkeeping: the depth and the placement of the symbol that made this child
    // (-1 for children added by code).
    int timelineDepth() const { return timelineDepth_; }
    int placementIndex() const { return placementIndex_; }
    void setTimelinePlacement(int depth, int index) {
        timelineDepth_ = depth;
        placementIndex_ = index;
    }

    // The symbol an object was made from, for diagnostics and dumps.
    const std::string& symbolName() const { return symbolName_; }
    void setSymbolName(std::string s) { symbolName_ = std::move(s); }

private:
    friend class DisplayObjectContainer;
    friend class Renderer;
    // The renderer that last drew it and its cached drawing there (a mesh or text entry), so
    // that a frame finds the entry without a lookup. The renderer clears it when it lets the
    // entry go.
    mutable const void* drawnBy_ = nullptr;
    mutable void* drawing_ = nullptr;
    // Its transform changed: its parent's kept bounds (and theirs above) are out of date.
    void moved() {
        if (parent_) movedInParent();
    }
    void movedInParent();
    std::string name_;
    std::string symbolName_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    DisplayObjectContainer* parent_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOf_ = nullptr;
    int timelineDepth_ = -1;
    int placementIndex_ = -1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Makes a display object owned by a shared pointer, as the display list requires.
template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace platform
