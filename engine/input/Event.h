/*
 * Carries one occurrence from its sender through the dispatcher to the listeners. The base class
 * holds the type tag that the dispatcher switches on, plus the stop flag and current target, which
 * change during dispatch. Subclasses fix their own tag and add the payload.
 */
#pragma once
// Events the dispatcher hands to listeners.

#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    // The dispatcher static_casts on this tag, so it must match the concrete subclass.
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // Ends dispatch of this event after the current listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    // Nothing sets this back to false, so a stopped event object stays stopped if dispatched
    // again.
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}
    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    // Raw pointers, not retained here: the sender keeps the touches alive until dispatch returns.
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name, void* data = nullptr)
        : Event(Type::CUSTOM), name_(name), data_(data) {}
    const std::string& getEventName() const { return name_; }
    void setUserData(void* data) { data_ = data; }
    void* getUserData() const { return data_; }

private:
    std::string name_;
    // Not owned or freed here; sender and listeners must agree on what it points to.
    void* data_;
};

} // namespace engine
