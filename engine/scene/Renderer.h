#pragma once
// The drawing interface the scene graph talks to. Headless runs have no renderer
// (visiting does nothing); the desktop backend implements this over SDL.
//
// Coordinates handed to a renderer are node-space rectangles plus the node's
// node-to-world transform; world space is the design-resolution space with y up.
// Mapping world to the window (GLView's scale and offset) is the renderer's job.
// Every drawing call has an empty default body, so new node kinds can add calls
// here without breaking other backends.

#include "engine/base/Geometry.h"
#include "engine/scene/Transform.h"

namespace engine {

class Texture2D;

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() {}
    virtual void endFrame() {}

    // A filled rectangle given in node space.
    virtual void drawSolidRect(const Transform& nodeToWorld, const Rect& rect, const Rgba& color,
                               const BlendFunc& blend) {
        (void)nodeToWorld, (void)rect, (void)color, (void)blend;
    }

    // A region of a texture (in texture pixels; `rotated` = stored 90 degrees clockwise
    // in the sheet) drawn into a node-space quad, tinted by colour and alpha.
    virtual void drawTexture(const Transform& nodeToWorld, const Texture2D& texture, const Rect& textureRect,
                             bool rotated, const Rect& quad, const Rgba& tint, const BlendFunc& blend) {
        (void)nodeToWorld, (void)texture, (void)textureRect, (void)rotated, (void)quad, (void)tint, (void)blend;
    }

    // Clipping: beginClipMask(), then the stencil is drawn (it marks pixels whose alpha
    // exceeds the threshold), then beginClippedContent(), the content, endClip().
    // Masks nest.
    virtual void beginClipMask(bool inverted, float alphaThreshold) { (void)inverted, (void)alphaThreshold; }
    virtual void beginClippedContent() {}
    virtual void endClip() {}
};

} // namespace engine
