/*
 * Keeps rectangles as shapes and turns them into solid fills at draw time. The two adding methods
 * pass their corners through spanned and append to shapes_, so later shapes paint over earlier
 * ones; an outline stays a single shape until draw splits it into bars.
 */
#include "engine/render/DrawNode.h"

#include "engine/scene/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

// Corners may come in any order: (5,1) and (2,4) give origin (2,1) and size 3 by 3.
Rect spanned(const Vec2& a, const Vec2& b) {
    float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return Rect(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
}

} // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->init();
    node->autorelease();
    return node;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Rgba& color) {
    shapes_.push_back(Shape{spanned(origin, destination), color, true, 0});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Rgba& color, float lineWidth) {
    shapes_.push_back(Shape{spanned(origin, destination), color, false, lineWidth});
}

void DrawNode::draw(Renderer& renderer, const Transform& nodeToWorld) {
    uint8_t opacity = getDisplayedOpacity();
    for (const Shape& shape : shapes_) {
        Rgba color = shape.color;
        // Scales a copy, so opacity never accumulates in the stored shape: 128 * 128 / 255 gives
        // 64.
        color.a = static_cast<uint8_t>(color.a * opacity / 255);
        if (shape.filled) {
            renderer.drawSolidRect(nodeToWorld, shape.rect, color, blend_);
            continue;
        }
        const Rect& r = shape.rect;
        float w = shape.lineWidth;
        renderer.drawSolidRect(nodeToWorld, Rect(r.origin.x, r.origin.y, r.size.width, w), color, blend_);
        renderer.drawSolidRect(nodeToWorld, Rect(r.origin.x, r.getMaxY() - w, r.size.width, w), color, blend_);
        renderer.drawSolidRect(nodeToWorld, Rect(r.origin.x, r.origin.y, w, r.size.height), color, blend_);
        renderer.drawSolidRect(nodeToWorld, Rect(r.getMaxX() - w, r.origin.y, w, r.size.height), color, blend_);
    }
}

} // namespace engine
