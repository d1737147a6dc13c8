/*
 * Draws a node's content through a mask made by a separate stencil node. The stencil is retained
 * but not added as a child, so entering, exiting and cleanup are passed on to it by hand.
 */
#include "engine/render/ClippingNode.h"

#include "engine/scene/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, in case the old one held the last reference to
    // the new one.
    if (stencil) stencil->retain();
    if (stencil_) {
        // Must exit before the release, which may destroy it.
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_) {
        // Without a stencil nothing is masked, inverted or not.
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The stencil is placed in this node's space, as a child would be, so it moves with the
    // content.
    Transform nodeToWorld = parentToWorld * getNodeToParentTransform();
    renderer.beginClipMask(inverted_, alphaThreshold_);
    stencil_->visit(renderer, nodeToWorld);
    renderer.beginClippedContent();
    Node::visit(renderer, parentToWorld);
    renderer.endClip();
}

} // namespace engine
