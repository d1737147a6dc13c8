#pragma once
// The base of every UI widget: a node that can take touches.
//
// Two separate switches decide whether a widget takes a touch: enabled (a disabled
// widget also shows its disabled look) and touch-enabled. A touch is taken only when
// both are on and the hit test passes: the point lies in the content box and the
// widget and all its ancestors are visible. A taken touch goes through the phases
// BEGAN, MOVED..., then ENDED when it is released inside the widget, else CANCELED
// (also when the system cancels it). ENDED is followed by the click callback.
//
// Touches come through the engine's one-by-one touch listener bound to the widget
// (scene-graph priority: the widget drawn on top is asked first). Widgets swallow the
// touches they take unless told otherwise, so a button hides its touch from the board
// below it.
//
// Pictures and texts of a widget are drawn by internal renderer nodes (a sprite, a
// label) that are not children: children stay exactly what the layout put there.

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

namespace ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
// Where a picture comes from: an image file, or a sprite frame of a loaded sheet.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    // Also reachable as Widget::TouchEventType and Widget::TextureResType.
    using TouchEventType = ::engine::ui::TouchEventType;
    using TextureResType = ::engine::ui::TextureResType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright is the normal look; off shows the disabled look. setEnabled sets it too.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // True while a taken touch is inside the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // One callback of each kind; a later one replaces the earlier.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }
    bool hasClickEventListener() const { return static_cast<bool>(clickCallback_); }

    // The world point lies in the content box, and the widget and its ancestors are visible.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isVisibleInTree() const;

    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    // Size rules: a widget that adapts to its content (a picture, a text) takes the
    // renderer's size and ignores the size set on it; after ignoreContentAdaptWithSize(false)
    // it takes the set size and its picture stretches to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }

    // A deep copy (autoreleased): this widget's kind and properties, its callbacks,
    // and clones of all its children with their names, tags and z-orders. Running
    // actions and the position in a parent are not copied.
    Widget* clone() const;

    // Drawing is two parts: what the widget draws by itself (a panel's backdrop colour,
    // a loading bar's share of its picture), then its internal renderer nodes in order.
    // A renderer that walks the tree itself calls drawOwn and then draws the nodes.
    virtual void drawOwn(Renderer& renderer, const Transform& nodeToWorld) { (void)renderer, (void)nodeToWorld; }
    virtual std::vector<Node*> getRendererNodes() const { return {}; }
    void draw(Renderer& renderer, const Transform& nodeToWorld) override;

    void onEnter() override;

    // Touch handlers (the listener calls these; tests may too).
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

protected:
    Widget() = default;

    // Subclass hooks for the size rule and for clone().
    virtual Size getVirtualRendererSize() const { return customSize_; }
    virtual void onSizeChanged() {}
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* source);
    // Updates the content size after the renderer's size changed.
    void updateContentSizeFromRenderer();
    // Places an internal renderer at the centre of the content box, stretched to it
    // when the widget does not adapt to its content.
    void layoutRenderer(Node* renderer, const Size& rendererSize) const;
    virtual void onStateChanged() {}
    void fireTouchEvent(TouchEventType type);

private:
    void copyProperties(const Widget* source);
    void registerListener();

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    Size customSize_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained while touches are on
};

// Shows the picture in the sprite: an image file (LOCAL) or a sprite frame (PLIST).
// An empty name changes nothing; a missing one leaves the sprite empty (and logs).
void loadSpritePicture(Sprite* sprite, const std::string& name, TextureResType type);

// A deep copy of any node tree: widgets through Widget::clone, sprites, labels, draw
// nodes, particle systems, clipping nodes and plain nodes by their properties.
// Autoreleased; nullptr for nullptr.
Node* cloneNodeTree(const Node* node);
// Copies the node-level properties (name, tag, geometry, visibility, opacity, colour).
void copyNodeProperties(const Node* source, Node* target);

} // namespace ui
} // namespace engine
