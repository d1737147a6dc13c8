/*
 * Maps between design points and device pixels. Both size setters recompute a cached scale and
 * viewport, which the two point conversions use, while the visible size and origin are worked out
 * afresh from the frame, design size and policy on each call.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace engine {

GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView();
    view->viewName_ = viewName;
    view->autorelease();
    return view;
}

// Only the size of rect is used; its origin is ignored.
GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    GLView* view = create(viewName);
    view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateDesignResolution();
}

// A size that is not positive leaves the old design size and policy both in place.
void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 || frameSize_.height <= 0) {
        // Scale 1 keeps the divisions in framePointToWorld finite while the frame has no area.
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, designSize_.width, designSize_.height);
        return;
    }
    float sx = frameSize_.width / designSize_.width;
    float sy = frameSize_.height / designSize_.height;
    // For a 1080x2340 frame and a 720x1280 design, sx is 1.5 and sy about 1.83: SHOW_ALL and
    // FIXED_WIDTH take 1.5, NO_BORDER and FIXED_HEIGHT 1.83.
    switch (policy_) {
    case ResolutionPolicy::EXACT_FIT: scaleX_ = sx, scaleY_ = sy; break;
    case ResolutionPolicy::NO_BORDER: scaleX_ = scaleY_ = std::max(sx, sy); break;
    case ResolutionPolicy::SHOW_ALL: scaleX_ = scaleY_ = std::min(sx, sy); break;
    case ResolutionPolicy::FIXED_HEIGHT: scaleX_ = scaleY_ = sy; break;
    case ResolutionPolicy::FIXED_WIDTH: scaleX_ = scaleY_ = sx; break;
    }
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    // Centring gives bars or cropping: at scale 1.5 the 1080x1920 viewport starts at y = 210,
    // while at 1.83 it is wider than the frame and x is about -118.
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return designSize_;
    // Ratios in double so exact sizes stay exact (2048 * 720 / 1536 = 960, not 959.99994).
    double fw = frameSize_.width, fh = frameSize_.height;
    double dw = designSize_.width, dh = designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::FIXED_WIDTH: return {designSize_.width, static_cast<float>(fh * dw / fw)};
    case ResolutionPolicy::FIXED_HEIGHT: return {static_cast<float>(fw * dh / fh), designSize_.height};
    case ResolutionPolicy::NO_BORDER: {
        // The axis with the larger ratio shows its full design length and the other is cropped,
        // here to about 591x1280.
        double scale = std::max(fw / dw, fh / dh);
        return {static_cast<float>(fw / scale), static_cast<float>(fh / scale)};
    }
    // EXACT_FIT and SHOW_ALL both show the whole design.
    default: return designSize_;
    }
}

Vec2 GLView::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// Flips y first, as the viewport is measured from the bottom. With FIXED_WIDTH in the frame above,
// pixel (0, 0) gives (2340 - 210) / 1.5 = 1420, the top of the visible rectangle.
Vec2 GLView::framePointToWorld(const Vec2& pixel) const {
    float fromBottom = frameSize_.height - pixel.y;
    return {(pixel.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_};
}

// Exact inverse of framePointToWorld apart from rounding: scale, shift, then flip y.
Vec2 GLView::worldToFramePoint(const Vec2& world) const {
    float x = world.x * scaleX_ + viewport_.origin.x;
    float fromBottom = world.y * scaleY_ + viewport_.origin.y;
    return {x, frameSize_.height - fromBottom};
}

} // namespace engine
