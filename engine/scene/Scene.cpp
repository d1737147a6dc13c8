/*
 * Gives a new scene its size from the director, once, during init.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0, 0});
    // The director's win size must be set before this runs.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
