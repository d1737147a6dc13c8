#pragma once
// One reel of the slot machine: a white window of the reel size that clips a ring of
// symbol sprites half a window apart. It runs down at its base speed, and once its stop
// delay is over it lands on its target the next time the target passes the window's
// bottom edge, easing back up until the target sits in the middle.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
class ClippingNode;
class LayerColor;
class Node;
class Sprite;
} // namespace engine

class KVSlot : public engine::Ref {
public:
    static KVSlot* create(const engine::Size& size);
    ~KVSlot() override;

    // The container's position in the layer it is added to.
    void setPostion(const engine::Vec2& position);
    void addToLayer(engine::Node* layer);
    // Appends a symbol at the top of the ring, scaled to the reel width.
    void addItem(engine::Sprite* sprite);
    // Gives the ring a random turn and sets a landed reel running again.
    void start();
    // One frame of motion (seconds).
    void spin(float dt);
    // Targets the symbol now; the reel may land once `delay` seconds have passed.
    void stopAtItem(int index, float delay);
    // The stop delay is over.
    void stopped();

    engine::LayerColor* container = nullptr;  // held
    std::vector<engine::Sprite*> items;        // held, children of the clipping node
    int targetIndex = -1;
    float baseSpeed = 2000;
    float speed = 2000;
    bool landing = false;
    bool stopDue = false;

    // The reel stands still (its target in the middle).
    bool standing() const { return speed < 0; }
    engine::ClippingNode* clipper() const { return clipper_; }

private:
    bool init(const engine::Size& size);
    void turnRingOnce();
    void runFree(float dt);
    void land(float dt);

    engine::Size size_;
    engine::ClippingNode* clipper_ = nullptr;  // child of the container
};
