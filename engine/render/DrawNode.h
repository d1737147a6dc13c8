#pragma once
// A node that holds simple filled and outlined rectangles in its own space, drawn in the
// order they were added (the usual stencil of a clipping node).

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class DrawNode : public Node {
public:
    struct Shape {
        Rect rect;
        Rgba color;
        bool filled = true;
        float lineWidth = 1;
    };

    static DrawNode* create();

    // The rectangle spanned by two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Rgba& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Rgba& color, float lineWidth = 1);
    void clear() { shapes_.clear(); }
    const std::vector<Shape>& getShapes() const { return shapes_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Filled rectangles are drawn; outlines as four thin filled rectangles.
    void draw(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    DrawNode() = default;

private:
    std::vector<Shape> shapes_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
};

} // namespace engine
