#pragma once
// Routes events to listeners.
//
// Order: fixed-priority listeners below 0 (ascending), then node-bound listeners by
// scene-graph priority (the node drawn on top first; listeners of one node in the
// order they were added), then fixed-priority listeners of 0 and above (ascending).
// A node-bound listener hears events only while its node runs and is not paused;
// onExit pauses them, cleanup or destruction of the node removes them. Adding and
// removing listeners from inside a callback is safe: additions take part from the
// next event on.

#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed. A listener can be
    // registered once; a second registration is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) custom listener; answers it so it can be removed.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Turns all dispatch off (events are dropped) or back on.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    std::size_t getListenerCount() const;
    std::size_t getListenerCountForTarget(const Node* node) const;

private:
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    // Registered, enabled listeners of one type in dispatch order.
    std::vector<EventListener*> orderedListeners(EventListener::Type type) const;
    bool isActive(const EventListener* listener) const;
    void dispatchTouch(EventTouch* event);
    void dispatchKeyboard(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void compact();

    std::vector<EventListener*> listeners_;  // retained, registration order
    // Touch id -> listeners that claimed it (in dispatch order).
    std::map<int, std::vector<EventListener*>> claims_;
    unsigned long long nextOrder_ = 0;
    int dispatching_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
};

} // namespace engine
