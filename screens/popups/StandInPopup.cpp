/*
 * Provides a plain popup: a dimmed, touch-swallowing backdrop with the popup's name as its title.
 * The same name identifies it on the scene, where `haveNamed` looks for it, and `close` runs the
 * queued callbacks before removing it.
 */
#include "screens/popups/StandInPopup.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "services/VisibleRect.h"

bool StandInPopup::init() {
    if (!Layer::init()) return false;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    engine::LayerColor* backdrop = engine::LayerColor::create({0, 0, 0, 150}, visible.size.width, visible.size.height);
    backdrop->setPosition(visible.origin);
    addChild(backdrop, 0, std::string("backdrop"));
    if (engine::Label* title = engine::Label::createWithSystemFont(popupName_, "fonts/arial.ttf", 36)) {
        title->setPosition(VisibleRect::center());
        addChild(title, 1, std::string("title"));
    }
    // The board under a popup takes no touches.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch; without that the ended handler would not be called and the
    // touch would pass on.
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    swallow->onTouchEnded = [this](engine::Touch*, engine::Event*) { onBackdropTapped(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    return true;
}

void StandInPopup::addToCurrentScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // A popup that already has a parent is left where it is, so a second call adds nothing.
    if (scene && !getParent()) scene->addChild(this, 1, popupName_);
}

void StandInPopup::close() {
    // Held until the end, since a callback or the removal may drop the last reference. Callbacks
    // run from a copy, so one that adds another does not disturb the loop.
    retain();
    const std::vector<std::function<void()>> callbacks = callbacks_;
    for (const auto& callback : callbacks)
        if (callback) callback();
    if (getParent()) removeFromParent();
    release();
}

bool StandInPopup::haveNamed(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName(name);
}
