// Deep copies of node trees (the widget clone's children).

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {
namespace {

// Carries over the emitter's settings one by one, not the particles in flight. A setting added to
// ParticleSystem must be added here as well, or clones will have its default.
ParticleSystem* copyParticles(const ParticleSystem& source) {
    ParticleSystem* copy = ParticleSystem::create();
    copy->setEmissionRate(source.getEmissionRate());
    copy->setTotalParticles(source.getTotalParticles());
    copy->setDuration(source.getDuration());
    copy->setLife(source.getLife());
    copy->setLifeVar(source.getLifeVar());
    copy->setAngle(source.getAngle());
    copy->setAngleVar(source.getAngleVar());
    copy->setSpeed(source.getSpeed());
    copy->setSpeedVar(source.getSpeedVar());
    copy->setGravity(source.getGravity());
    copy->setPosVar(source.getPosVar());
    copy->setStartSize(source.getStartSize());
    copy->setEndSize(source.getEndSize());
    copy->setStartColor(source.getStartColor());
    copy->setEndColor(source.getEndColor());
    copy->setTextureFile(source.getTextureFile());
    copy->setBlendFunc(source.getBlendFunc());
    copy->setAutoRemoveOnFinish(source.isAutoRemoveOnFinish());
    // Whether the system is running is not one of the settings above, so a stopped source has its
    // copy stopped explicitly.
    if (!source.isActive()) copy->stopSystem();
    return copy;
}

// A fresh node of the same kind with the kind's own state copied.
Node* copyOfKind(const Node* node) {
    // The tests run from top to bottom and the first match decides the kind. Name, position, size
    // and children are left to cloneNodeTree.
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    if (auto* sprite = dynamic_cast<const Sprite*>(node)) {
        Sprite* copy = Sprite::create();
        copy->copyPicture(*sprite);
        return copy;
    }
    if (auto* label = dynamic_cast<const Label*>(node)) {
        Label* copy = Label::create();
        copy->copyTextProperties(*label);
        return copy;
    }
    if (auto* draw = dynamic_cast<const DrawNode*>(node)) {
        DrawNode* copy = DrawNode::create();
        // The shapes are drawn again in their stored order, so later ones still cover earlier
        // ones. The draw calls take two corners instead of a size: a rect at (10, 20) that is 30
        // wide and 40 high gives the far corner (40, 60).
        for (const DrawNode::Shape& shape : draw->getShapes()) {
            Vec2 to(shape.rect.getMaxX(), shape.rect.getMaxY());
            if (shape.filled)
                copy->drawSolidRect(shape.rect.origin, to, shape.color);
            else
                copy->drawRect(shape.rect.origin, to, shape.color, shape.lineWidth);
        }
        copy->setBlendFunc(draw->getBlendFunc());
        return copy;
    }
    if (auto* particles = dynamic_cast<const ParticleSystem*>(node)) return copyParticles(*particles);
    if (auto* clipper = dynamic_cast<const ClippingNode*>(node)) {
        // The stencil is cloned with its whole subtree, so the two clippers do not share one
        // stencil node.
        ClippingNode* copy = ClippingNode::create(cloneNodeTree(clipper->getStencil()));
        copy->setInverted(clipper->isInverted());
        copy->setAlphaThreshold(clipper->getAlphaThreshold());
        return copy;
    }
    // Only the skeleton data is passed on; no animation or pose is handed over here.
    if (auto* skeleton = dynamic_cast<const SkeletonNode*>(node)) return SkeletonNode::createWithData(skeleton->getSkeletonData());
    // A kind not listed above becomes a plain Node, which keeps its place in the tree, its common
    // properties and its children but not what its own class adds.
    return Node::create();
}

} // namespace

// Copies what every node has, whatever its kind, and leaves parent and children alone.
// cloneNodeTree calls it after copyOfKind, so the source's size, colour and opacity replace those
// set while the copy was built.
void copyNodeProperties(const Node* source, Node* target) {
    target->setName(source->getName());
    target->setTag(source->getTag());
    target->setLocalZOrder(source->getLocalZOrder());
    target->setPosition(source->getPosition());
    target->setAnchorPoint(source->getAnchorPoint());
    target->setContentSize(source->getContentSize());
    target->setScale(source->getScaleX(), source->getScaleY());
    target->setRotation(source->getRotation());
    target->setVisible(source->isVisible());
    target->setOpacity(source->getOpacity());
    target->setColor(source->getColor());
    target->setCascadeOpacityEnabled(source->isCascadeOpacityEnabled());
    target->setCascadeColorEnabled(source->isCascadeColorEnabled());
}

// Copies depth first: the node, its common properties, then each child's subtree. The root comes
// back without a parent, and a null node gives null.
Node* cloneNodeTree(const Node* node) {
    if (!node) return nullptr;
    // Returning here keeps a widget's children from being added a second time by the loop below.
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();  // copies its own children
    Node* copy = copyOfKind(node);
    copyNodeProperties(node, copy);
    for (Node* child : node->getChildren()) {
        Node* childCopy = cloneNodeTree(child);
        // Children are added in the source's order with the same z, so siblings of equal z keep
        // their order.
        if (childCopy) copy->addChild(childCopy, child->getLocalZOrder());
    }
    return copy;
}

} // namespace ui
} // namespace engine
