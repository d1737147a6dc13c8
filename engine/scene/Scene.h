#pragma once
// The root of a scene graph the director runs. Its content size is the design
// resolution (the director's win size); its anchor is the bottom-left corner.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

public:
    // Public for createAutoreleased<T>() and subclasses' two-step creation.
    Scene() = default;
};

} // namespace engine
