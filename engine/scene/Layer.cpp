/*
 * Sizes a node to the window and passes key events to two virtual methods through a listener. The
 * layer keeps its own reference on that listener, so the pointer stays valid after a cleanup has
 * unregistered it. That is why isKeyboardEnabled asks the listener for its state instead of only
 * testing the pointer.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    if (keyboardListener_) {
        // The listener's callbacks capture this layer, so it must leave the dispatcher before the
        // layer is gone.
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener_);
        keyboardListener_->release();
    }
}

bool Layer::isKeyboardEnabled() const { return keyboardListener_ && keyboardListener_->isRegistered(); }

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled == isKeyboardEnabled()) return;
    // A listener dropped by cleanup is replaced by a fresh one.
    if (keyboardListener_) {
        dispatcher->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
    if (!enabled) return;
    keyboardListener_ = EventListenerKeyboard::create();
    keyboardListener_->retain();
    keyboardListener_->onKeyPressed = [this](KeyCode key, Event*) { onKeyPressed(key); };
    keyboardListener_->onKeyReleased = [this](KeyCode key, Event*) { onKeyReleased(key); };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
}

// Does nothing by default, so a subclass overrides only the key events it needs.
void Layer::onKeyPressed(KeyCode) {}

void Layer::onKeyReleased(KeyCode) {}

} // namespace engine
