#pragma once
// A full-screen node that can receive key events (the Android back key).
// setKeyboardEnabled(true) registers a keyboard listener bound to the layer, which
// calls onKeyPressed / onKeyReleased while the layer runs.

#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerKeyboard;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setKeyboardEnabled(bool enabled);
    // False again after a cleanup removed the layer's listeners.
    bool isKeyboardEnabled() const;

    virtual void onKeyPressed(KeyCode keyCode);
    virtual void onKeyReleased(KeyCode keyCode);

public:
    // Public for createAutoreleased<T>() and subclasses' two-step creation.
    Layer() = default;

private:
    EventListenerKeyboard* keyboardListener_ = nullptr;  // retained while enabled
};

} // namespace engine
