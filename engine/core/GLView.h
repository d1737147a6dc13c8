#pragma once
// The view: the device frame in pixels and the design resolution the game draws in.
//
// The resolution policy decides the scale from design points to frame pixels; the
// design rectangle is centred in the frame, and the visible rectangle is the part of
// design space the frame shows. FIXED_WIDTH: scale = frame width / design width, so a
// 1080x2340 frame with a 720x1280 design shows 720x1560 points from y = -140.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,    // stretch both axes: visible = design
    NO_BORDER,    // larger scale, crop: visible inside design
    SHOW_ALL,     // smaller scale, letterbox: visible = design
    FIXED_HEIGHT, // scale by height, width follows the frame
    FIXED_WIDTH,  // scale by width, height follows the frame
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return viewName_; }

    // Device pixels. Changing it re-applies the design resolution.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;
    // Frame pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The design rectangle placed in the frame, in pixels (origin bottom left).
    const Rect& getViewportRect() const { return viewport_; }

    // A frame pixel (origin top left, y down, as windows report) to a world point.
    Vec2 framePointToWorld(const Vec2& pixel) const;
    Vec2 worldToFramePoint(const Vec2& world) const;

protected:
    GLView() = default;

private:
    void updateDesignResolution();

    std::string viewName_;
    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1;
    float scaleY_ = 1;
    Rect viewport_{0, 0, 720, 1280};
};

} // namespace engine
