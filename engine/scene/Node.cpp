/*
 * Implements the scene-graph node as a tree in which a parent holds a counted reference to each
 * child, while the child points back with a plain pointer. Adding, removing and re-ordering
 * children keep one sorted list, which visit() later splits around the node's own drawing.
 * Transforms and displayed colours are not stored but worked out on demand by following parent
 * pointers. Actions, timers and event listeners live in services reached through the Director,
 * with the node as their key; entering and leaving the running tree resumes and pauses them there.
 * Walks that call overridable hooks or drawing code work on a retained copy of the child list, so
 * those calls may change the tree.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The children present when it was taken, each retained until it goes: hooks and
// drawing code may add or remove children meanwhile. Small families stay on the stack.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : size_(children.size()) {
        // Up to 16 pointers are copied into the array inside the object; a 17th child moves the
        // whole copy to the vector, and nodes_ is redirected to it.
        if (size_ > kInline) {
            heap_.assign(children.begin(), children.end());
            nodes_ = heap_.data();
        } else {
            std::copy(children.begin(), children.end(), inline_);
        }
        for (std::size_t i = 0; i < size_; ++i) nodes_[i]->retain();
    }
    ~ChildSnapshot() {
        for (std::size_t i = 0; i < size_; ++i) nodes_[i]->release();
    }
    // A copy would release the same children a second time, and its nodes_ could still point into
    // the other object's inline array.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    std::size_t size() const { return size_; }
    Node* operator[](std::size_t i) const { return nodes_[i]; }
    Node* const* begin() const { return nodes_; }
    Node* const* end() const { return nodes_ + size_; }

private:
    static constexpr std::size_t kInline = 16;
    Node* inline_[kInline];
    Node** nodes_ = inline_;
    std::size_t size_;
    std::vector<Node*> heap_;
};

} // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::~Node() {
    // Whatever still refers to this node by pointer must forget it.
    actions()->removeAllActionsFromTarget(this);
    // The per-frame callback made in scheduleUpdateWithPriority() captures this node as a raw
    // pointer, so it must not outlive the node.
    scheduler()->unscheduleAllForTarget(this);
    dispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // The link is cut before onExit() so that a child's hook cannot reach the parent being
        // destroyed. A child retained elsewhere lives on as a stopped root.
        child->parent_ = nullptr;
        if (child->running_) child->onExit();
        child->release();
    }
    children_.clear();
    if (userObject_) userObject_->release();
}

// --- hierarchy -------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: null child refused");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: '%s' already has a parent", child->name_.c_str());
        return;
    }
    // Without this test a cycle could form, and loops that climb parent_ until null, such as
    // getScene(), would not end.
    if (child->isAncestorOrSelf(this)) {
        log("Node::addChild: '%s' cannot be added below itself", child->name_.c_str());
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZOrder);
    // Entering comes last so that the child's hook already finds its parent and its place in the
    // list. Under a parent that is not running, the child waits until that parent's own onEnter()
    // reaches it.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set first because adding to a running parent calls onEnter() at once, and the
    // hook can then read it.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

bool Node::isAncestorOrSelf(const Node* other) const {
    // Answers whether `this` is `other` or one of its ancestors.
    for (const Node* n = other; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // upper_bound finds the first child with a greater z, so a newcomer lands after its equals:
    // inserting z 0 into -1, 0, 0, 2 puts it at index 3, just before the 2. The binary search
    // relies on the list being sorted already.
    auto pos = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->localZOrder_; });
    children_.insert(pos, child);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;  // the same z keeps the node's place among equals
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // The node leaves the list before its z changes, since insertChild() needs the remaining
    // siblings in order. The parent's reference travels with the pointer, so no retain or release
    // is needed, and no enter or exit hooks run.
    if (it != siblings.end()) siblings.erase(it);
    parent_->insertChild(this, z);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so the node can be gone when this returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    // Exit and cleanup hooks may remove or re-parent the child themselves: it is kept
    // alive through them, and this parent's reference is dropped only if still held.
    child->retain();
    // Exit and cleanup run while parent_ is still set, so hooks can still reach the parent.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The position is looked up again because a hook may have shifted the list, which makes the
    // index passed in stale.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The children present now; any a hook adds meanwhile stay.
    std::vector<Node*> snapshot = children_;
    for (Node* child : snapshot) child->retain();
    // Going backwards takes children from the end of the list, so little has to shift.
    // removeChild() looks each one up again and skips a child that a hook has already removed.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) removeChild(*it, cleanup);
    for (Node* child : snapshot) child->release();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty segments are skipped, so "a//b" and "/a/b/" both lead to the same node as "a/b". A
        // path with no names at all leaves node at this, which is answered as nullptr below.
        if (!segment.empty()) node = node->getChildByName(segment);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node == this ? nullptr : const_cast<Node*>(node);
}

Node* Node::findChildRecursive(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (Node* found = child->findChildRecursive(name)) return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // A detached tree has a root that is not a Scene, and the cast then gives nullptr.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- geometry --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    onTransformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    onTransformChanged();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    onTransformChanged();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }

void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    onTransformChanged();
}

void Node::setRotationCentre(const Vec2& normalised) {
    rotationCentre_ = normalised;
    hasRotationCentre_ = true;
    onTransformChanged();
}

void Node::clearRotationCentre() {
    hasRotationCentre_ = false;
    onTransformChanged();
}

// Built afresh from the stored fields on each call, so the setters have no cached matrix to
// refresh here; they only notify subclasses through onTransformChanged().
Transform Node::getNodeToParentTransform() const {
    // parent = translate(position) * rotate(clockwise) * scale * translate(-anchor)
    float radians = rotation_ * kDegToRad;
    float cs = rotation_ == 0 ? 1.0f : std::cos(radians);
    float sn = rotation_ == 0 ? 0.0f : std::sin(radians);
    Transform t;
    // A point maps to (a*x + c*y + tx, b*x + d*y + ty). At 90 degrees and scale 1, cs is about 0
    // and sn is 1, so (1, 0) goes to (0, -1), which is clockwise with y up.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    // This choice of translation makes the anchor land exactly on position_. With position (100,
    // 50), size 40 by 20, anchor (0.5, 0.5), scale 2 and no rotation, the origin lands at (100 -
    // 2*20, 50 - 2*10) = (60, 30).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    if (hasRotationCentre_ && rotation_ != 0) {
        // Turning about the centre k instead of the anchor shifts the result by
        // (k - anchor) - rotate(k - anchor).
        const Vec2 k(rotationCentre_.x * contentSize_.width - anchor.x,
                     rotationCentre_.y * contentSize_.height - anchor.y);
        // For k = (10, 0) and 90 degrees the rotated k is (0, -10), so the node shifts by (10,
        // 10).
        t.tx += k.x - (cs * k.x + sn * k.y);
        t.ty += k.y - (-sn * k.x + cs * k.y);
    }
    return t;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left because the node's own transform must apply first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Transform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

// position_ is already in the parent's space, so it is the parent's transform that applies, not
// this node's.
Vec2 Node::getWorldPosition() const { return parent_ ? parent_->convertToWorldSpace(position_) : position_; }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- appearance ------------------------------------------------------------------------

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // The product is computed as int, so it cannot overflow, and the division rounds down: 200
    // under a displayed 128 gives 25600 / 255 = 100. The recursion climbs until it meets a parent
    // that does not cascade, or the root.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setColor(const Rgb& color) { color_ = color; }

Rgb Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Rgb p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

// --- lifecycle -------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children are walked, so a child added by a hook during the walk is entered by
    // addChild() itself.
    running_ = true;
    resume();
    if (children_.empty()) return;
    // Hooks may add or remove children: walk a retained snapshot.
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot) {
        // Children that a hook has moved away or already started are passed over, so none is
        // entered twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    if (!running_) return;
    pause();
    // Cleared before the children exit, so a child added by one of their hooks is not entered
    // under a stopping parent.
    running_ = false;
    if (children_.empty()) return;
    ChildSnapshot snapshot(children_);
    for (Node* child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher()->removeEventListenersForTarget(this);
    if (children_.empty()) return;
    ChildSnapshot snapshot(children_);
    // Cleanup goes down the subtree whether or not a child is running, and leaves the parent links
    // in place.
    for (Node* child : snapshot) child->cleanup();
}

void Node::pause() {
    actions()->pauseTarget(this);
    scheduler()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    actions()->resumeTarget(this);
    scheduler()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ---------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument adds the action paused while the node is not running; resume() in
    // onEnter() sets it going. The schedule calls below pass the same flag.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action started on a different node is left alone.
    if (action && action->getOriginalTarget() == this) actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- schedules -------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda calls the virtual update(), so a subclass override receives the tick.
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// --- user data -------------------------------------------------------------------------

void Node::setUserObject(Ref* object) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same
    // object.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- drawing ---------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!visible_) return;
    Transform world = parentToWorld * getNodeToParentTransform();
    if (children_.empty()) {
        draw(renderer, world);
        return;
    }
    // A retained snapshot: drawing code must not be able to free a child mid-visit.
    ChildSnapshot snapshot(children_);
    std::size_t i = 0;
    // Because the list is sorted, one index splits it: with z values -2, -1, 0, 3 the first two
    // are drawn behind the node, and the second loop carries on from index 2 to draw the others in
    // front.
    for (; i < snapshot.size() && snapshot[i]->localZOrder_ < 0; ++i) snapshot[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < snapshot.size(); ++i) snapshot[i]->visit(renderer, world);
}

void Node::visit(Renderer* renderer) {
    if (renderer) visit(*renderer, Transform::identity());
}

void Node::draw(Renderer&, const Transform&) {}

// Follows the same order as visit() but walks the live lists without a snapshot, so fn must not
// add, remove or re-order nodes in this subtree.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->walkInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->walkInDrawOrder(fn);
}

} // namespace engine
