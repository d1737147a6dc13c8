#pragma once
// Shows its children only where its stencil node has shapes (or, inverted, only where
// it has none). The stencil is drawn in the clipping node's own space but is not one
// of its children; it enters, exits and is cleaned up with the clipping node. Pixels
// of the stencil count when their alpha exceeds the threshold (1 = every drawn pixel
// of a filled shape; lower it for sprites with soft edges).

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_; }
    // Retained; the previous stencil is released.
    void setStencil(Node* stencil);

    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;
    using Node::visit;

protected:
    ClippingNode() = default;

private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

} // namespace engine
