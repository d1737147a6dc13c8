#include "screens/popups/NodeWatchAdGetCoin.h"

NodeWatchAdGetCoin* NodeWatchAdGetCoin::addToNode(engine::Node* parent, int type, int level) {
    if (!parent) return nullptr;
    auto* offer = engine::createAutoreleased<NodeWatchAdGetCoin>();
    if (!offer) return nullptr;
    offer->type = type;
    offer->level = level;
    parent->addChild(offer, kDepth, std::string("NodeWatchAdGetCoin"));
    return offer;
}
