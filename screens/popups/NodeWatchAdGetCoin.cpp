#include "screens/popups/NodeWatchAdGetCoin.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

bool NodeWatchAdGetCoin::init() {
    if (!StandInPopup::init()) return false;
    auto* closer = engine::EventListenerTouchOneByOne::create();
    closer->setSwallowTouches(true);
    closer->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    closer->onTouchEnded = [this](engine::Touch*, engine::Event*) { close(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(closer, this);
    return true;
}

NodeWatchAdGetCoin* NodeWatchAdGetCoin::addToNode(engine::Node* parent, int type, int level) {
    if (!parent) return nullptr;
    auto* offer = engine::createAutoreleased<NodeWatchAdGetCoin>();
    if (!offer) return nullptr;
    offer->type = type;
    offer->level = level;
    parent->addChild(offer, kDepth, std::string("NodeWatchAdGetCoin"));
    return offer;
}
