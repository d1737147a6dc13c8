#pragma once
// The scene-graph node: a transform (position, anchor, content size, scale,
// rotation), visibility, opacity and colour that cascade to children, an ordered
// list of retained children, and the node's actions, schedules and event listeners.
//
// Children are kept sorted by local z-order; equal z keeps insertion order (a child
// whose z changes goes after the others of its new z; setting the same z changes
// nothing). Drawing and touch priority
// follow the visit order: children with z < 0, the node itself, children with z >= 0.
//
// Lifecycle: a node "runs" while it is inside the running scene. onEnter() starts it
// (and resumes its actions, schedules and listeners), onExit() pauses them. Removal
// with cleanup also stops its actions, drops its schedules and removes its listeners,
// for the whole subtree. Destroying a node clears its children's parent pointers;
// children someone else retains survive.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class Renderer;
struct ActionTargetEntry;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Public for createAutoreleased<T>() and subclasses' two-step creation.
    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ------------------------------------------------------------------
    // Adding a null child, a child that already has a parent, the node itself or one of
    // its ancestors is refused with a log line.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // Same as removeFromParentAndCleanup(true).
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Sorted by z (see above). Copy it before removing children while iterating.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // "a/b/c": each segment a child name below the previous one.
    Node* getChildByPath(const std::string& path) const;
    // Depth-first, children in order, the first node with this name below this one.
    Node* findChildRecursive(const std::string& name) const;
    template <typename T>
    T* getChild(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }

    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or nullptr.
    Scene* getScene() const;

    // --- identity ---------------------------------------------------------------------
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- geometry ---------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Normalised: (0,0) bottom left, (1,1) top right of the content box.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform scale; answers scaleX when the two differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // The point of the content box (normalised like the anchor) that rotation turns the
    // node about; the anchor point until set. Position and scale keep referring to the
    // anchor, so an unrotated node sits exactly where it would without it.
    void setRotationCentre(const Vec2& normalised);
    // Back to turning about the anchor point.
    void clearRotationCentre();
    // The turning point, normalised (the anchor point when none is set).
    Vec2 getRotationCentre() const { return hasRotationCentre_ ? rotationCentre_ : anchorPoint_; }

    // Transform from this node's space into its parent's space, and into world space.
    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, with node points measured from the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The node's position (its anchor) in world space.
    Vec2 getWorldPosition() const;
    // The content box in the parent's space (axis-aligned bounds after rotation).
    virtual Rect getBoundingBox() const;

    // --- appearance -------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity (when the parent cascades).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Rgb& color);
    const Rgb& getColor() const { return color_; }
    Rgb getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle --------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Overrides must call the base version.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, drops schedules and removes listeners of this node and its subtree.
    virtual void cleanup();
    // Pauses / resumes this node's actions, schedules and listeners (not the children's).
    void pause();
    void resume();

    // --- actions ----------------------------------------------------------------------
    // Runs the action on this node (it waits while the node is not running). A null
    // action is ignored and answers nullptr.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- schedules --------------------------------------------------------------------
    // update(dt) every frame; lower priority values run first.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A timer: first call after `delay` (or after `interval` when delay is 0), then
    // every `interval` seconds (0 = every frame), `repeat` more times after the first
    // (REPEAT_FOREVER for no end). A key already scheduled on this node is replaced.
    static constexpr unsigned REPEAT_FOREVER = 0xFFFFFFFEu;
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // All timers and the per-frame update.
    void unscheduleAllCallbacks();

    // --- user data --------------------------------------------------------------------
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- drawing ----------------------------------------------------------------------
    // Visits this subtree in draw order (children z < 0, draw(), children z >= 0) with
    // the parent's node-to-world transform. Invisible nodes are skipped with their
    // subtree. Node kinds that wrap their children (clipping) override visit.
    virtual void visit(Renderer& renderer, const Transform& parentToWorld);
    // Convenience: the root visit with the identity transform; nullptr does nothing.
    void visit(Renderer* renderer);
    // Draws the node itself; `nodeToWorld` is its composed transform. Default: nothing.
    virtual void draw(Renderer& renderer, const Transform& nodeToWorld);

    // Calls fn for this node and its whole subtree in visit order (visible or not).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

protected:
    // Hook for subclasses that cache derived geometry.
    virtual void onTransformChanged() {}

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    bool isAncestorOrSelf(const Node* other) const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained, sorted by z then arrival
    std::string name_;
    int tag_ = INVALID_TAG;
    int localZOrder_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    Vec2 rotationCentre_;
    bool hasRotationCentre_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Rgb color_ = Rgb::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    // Kept by the director's action manager: this node's entry there while it has
    // actions, and the mark of a pause taken while it had none.
    friend class ActionManager;
    ActionTargetEntry* actionEntry_ = nullptr;
    unsigned actionPauseEpoch_ = 0;
};

} // namespace engine
