#include "engine/desktop/SceneDrawer.h"

#include "engine/desktop/ParticleDrawer.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/desktop/TextDrawer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace desktop {

namespace {

void drawSelf(Node* node, const Transform& nodeToWorld, SdlRenderer& renderer, TextDrawer& text) {
    if (auto* label = dynamic_cast<Label*>(node)) {
        text.draw(*label, nodeToWorld, renderer);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
        drawParticles(*particles, nodeToWorld, renderer);
    } else if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        // A widget draws its own part (a panel's backdrop colour, a loading bar's share
        // of its picture), then its pictures and texts: internal nodes outside the tree
        // that take the widget's displayed colour and opacity (as Widget::draw does).
        widget->drawOwn(renderer, nodeToWorld);
        for (Node* part : widget->getRendererNodes()) {
            if (!part || !part->isVisible()) continue;
            part->setColor(widget->getDisplayedColor());
            part->setOpacity(widget->getDisplayedOpacity());
            drawNode(part, nodeToWorld, renderer, text);
        }
    } else {
        node->draw(renderer, nodeToWorld);
    }
}

void drawChildrenAndSelf(Node* node, const Transform& nodeToWorld, SdlRenderer& renderer, TextDrawer& text) {
    // A copy: drawing never changes the tree, but a node's draw may be user code.
    const std::vector<Node*> children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        drawNode(children[i], nodeToWorld, renderer, text);
    drawSelf(node, nodeToWorld, renderer, text);
    for (; i < children.size(); ++i) drawNode(children[i], nodeToWorld, renderer, text);
}

} // namespace

void drawNode(Node* node, const Transform& parentToWorld, SdlRenderer& renderer, TextDrawer& text) {
    if (!node || !node->isVisible()) return;
    const Transform nodeToWorld = parentToWorld * node->getNodeToParentTransform();
    auto* clipper = dynamic_cast<ClippingNode*>(node);
    auto* panel = dynamic_cast<ui::Layout*>(node);
    if (panel && panel->isClippingEnabled()) {
        // A clipping panel shows its backdrop and children only inside its rectangle.
        renderer.beginClipMask(false, 0);
        renderer.drawSolidRect(nodeToWorld, Rect(Vec2(), node->getContentSize()), Rgba(255, 255, 255, 255),
                               BlendFunc::alphaNonPremultiplied());
        renderer.beginClippedContent();
        drawChildrenAndSelf(node, nodeToWorld, renderer, text);
        renderer.endClip();
        return;
    }
    if (clipper && clipper->getStencil()) {
        renderer.beginClipMask(clipper->isInverted(), clipper->getAlphaThreshold());
        drawNode(clipper->getStencil(), nodeToWorld, renderer, text);
        renderer.beginClippedContent();
        drawChildrenAndSelf(node, nodeToWorld, renderer, text);
        renderer.endClip();
        return;
    }
    drawChildrenAndSelf(node, nodeToWorld, renderer, text);
}

void drawFrame(Node* root, SdlRenderer& renderer, TextDrawer& text) {
    renderer.beginFrame();
    if (root) drawNode(root, Transform::identity(), renderer, text);
    renderer.endFrame();
}

} // namespace desktop
} // namespace engine
