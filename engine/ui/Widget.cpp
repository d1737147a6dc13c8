/*
 * Implements touch handling, sizing, drawing and cloning for widgets. A touch listener forwards
 * each phase to the onTouch methods, which update the highlight before they call the user's
 * callbacks. Size changes from either side, a set size or a new renderer size, end in
 * onSizeChanged, where subclasses place their renderers. clone builds an instance of the same kind
 * through a hook, copies the properties in a fixed order and then adds clones of the children.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace ui {

void loadSpritePicture(Sprite* sprite, const std::string& name, TextureResType type) {
    if (!sprite || name.empty()) return;
    if (type == TextureResType::PLIST)
        sprite->setSpriteFrame(name);
    else
        sprite->setTexture(name);
}

Widget* Widget::create() {
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The listener's lambdas hold a plain pointer to this widget, so it has to leave the
        // dispatcher before the widget is gone.
        if (listener_->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    // Cleared directly instead of through setHighlighted, so that subclasses get one
    // onStateChanged for both changes.
    if (!bright) highlighted_ = false;
    onStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        // Created on first use and kept when touches are turned off, so turning them on again only
        // registers it.
        if (!listener_) {
            listener_ = EventListenerTouchOneByOne::create();
            listener_->retain();
            listener_->setSwallowTouches(swallowTouches_);
            // The listener lives no longer than the widget (removed in the destructor).
            listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
            listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
            listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
            listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
        }
        registerListener();
    } else if (listener_) {
        if (listener_->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        highlighted_ = false;
    }
}

void Widget::registerListener() {
    // The isRegistered check makes repeated calls harmless: both setTouchEnabled and onEnter come
    // through here.
    if (listener_ && touchEnabled_ && !listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onEnter() {
    // Removal with cleanup drops the widget's listeners; a widget that is added again
    // (layouts are reused) takes touches again.
    registerListener();
    Node::onEnter();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(worldPoint);
    // The point is in the widget's own space, where the content box starts at (0, 0) whatever the
    // anchor, scale or rotation.
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool Widget::onTouchBegan(Touch* touch) {
    // Returning false leaves the touch unclaimed, so the later phases are not delivered to this
    // widget.
    if (!enabled_ || !touchEnabled_ || !hitTest(touch->getLocation())) return false;
    touchBegan_ = touch->getLocation();
    setHighlighted(true);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMoved_ = touch->getLocation();
    // The highlight follows the finger out of the box and back in, while MOVED is fired in both
    // cases.
    setHighlighted(hitTest(touchMoved_));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    touchEnded_ = touch->getLocation();
    bool inside = hitTest(touchEnded_);
    setHighlighted(false);
    if (!inside) {
        fireTouchEvent(TouchEventType::CANCELED);
        return;
    }
    // The handler may remove (and so release) the widget: keep it alive until both
    // callbacks ran, and copy the click callback first since the handler may replace it.
    retain();
    ClickCallback click = clickCallback_;
    fireTouchEvent(TouchEventType::ENDED);
    if (click) click(this);
    release();
}

void Widget::onTouchCancelled(Touch* touch) {
    touchEnded_ = touch->getLocation();
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

// Holds its own reference because BEGAN, MOVED and CANCELED are fired without one around them. The
// callers touch no member after those calls, since the widget may be gone by then.
void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    retain();
    TouchCallback callback = touchCallback_;  // the handler may replace it
    callback(this, type);
    release();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    updateContentSizeFromRenderer();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while the widget adapts to its content. With a 120x40 picture, setting
    // 200x50 leaves the content at 120x40; ignoreContentAdaptWithSize(false) then brings 200x50
    // into force.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::layoutRenderer(Node* renderer, const Size& rendererSize) const {
    if (!renderer) return;
    const Size& size = getContentSize();
    renderer->setPosition(size.width / 2, size.height / 2);
    // An empty renderer keeps scale 1, which avoids dividing by zero. Otherwise a 100x50 picture
    // in a 200x50 box is placed at (100, 25) with scales 2 and 1.
    if (ignoreSize_ || rendererSize.width <= 0 || rendererSize.height <= 0) {
        renderer->setScale(1);
    } else {
        renderer->setScale(size.width / rendererSize.width, size.height / rendererSize.height);
    }
}

void Widget::draw(Renderer& renderer, const Transform& nodeToWorld) {
    // Goes first so that the renderer nodes appear on top of it.
    drawOwn(renderer, nodeToWorld);
    for (Node* node : getRendererNodes()) {
        if (!node->isVisible()) continue;
        // Renderers are not children: hand them the widget's displayed colour and opacity.
        node->setColor(getDisplayedColor());
        // Written on every draw, so a colour or opacity set directly on a renderer node does not
        // last; set it on the widget instead.
        node->setOpacity(getDisplayedOpacity());
        node->visit(renderer, nodeToWorld);
    }
}

// A subclass has to override this, or its clone is a plain Widget without the subclass's fields.
Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyProperties(const Widget* source) {
    copyNodeProperties(source, this);
    ignoreSize_ = source->ignoreSize_;
    customSize_ = source->customSize_;
    swallowTouches_ = source->swallowTouches_;
    touchCallback_ = source->touchCallback_;
    clickCallback_ = source->clickCallback_;
    // Runs before the state setters and the final size update, so these already find the copied
    // picture or text in place.
    copySpecialProperties(source);
    setEnabled(source->enabled_);
    // Has to follow setEnabled, which overwrites bright_: a source that is enabled but not bright
    // would otherwise give a bright copy.
    setBright(source->bright_);
    setTouchEnabled(source->touchEnabled_);
    // Covers a listener that already existed; one created by the call above has taken the copied
    // value.
    if (listener_) listener_->setSwallowTouches(swallowTouches_);
    updateContentSizeFromRenderer();
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    for (Node* child : getChildren()) {
        Node* childCopy = cloneNodeTree(child);
        // A child for which cloneNodeTree returns null is left out, and the rest are still copied.
        if (childCopy) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

} // namespace ui
} // namespace engine
