/*
 * Creates listeners on the heap and returns them already autoreleased. Registration with the
 * dispatcher adds its own reference; a caller keeping a listener unregistered must retain it.
 */
#include "engine/input/EventListener.h"

namespace engine {

namespace {

template <typename T>
T* autoreleased(T* listener) {
    listener->autorelease();
    return listener;
}

} // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    // The name has no setter, so it is fixed here, while onEvent stays public and replaceable.
    listener->eventName_ = eventName;
    listener->onEvent = std::move(callback);
    return autoreleased(listener);
}

} // namespace engine
