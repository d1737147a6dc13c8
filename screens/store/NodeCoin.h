#pragma once
// The coin counter in the booster store's corner: the coin balance, refreshed whenever
// "refreshEvent" is dispatched (every coin display listens to it). It plays "in" when
// built and "out" when its store leaves.

#include "engine/scene/Node.h"

namespace engine {
class Timeline;
}

class NodeCoin : public engine::Node {
public:
    static const char* const kLayout;

    bool init() override;

    // Shows the current coin balance; the event is not read.
    void refreshEvent(void* event = nullptr);
    void in();
    void out();

    engine::Node* layout = nullptr;        // a child, "rootNode"
    engine::Timeline* timeline = nullptr;  // runs on `layout`
};
