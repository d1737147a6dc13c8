/*
 * Answers points and sizes from one cached rectangle. The getters call lazyInit() before they read
 * it, and the nine anchor points go through at(), which scales the size by two fractions and adds
 * the origin.
 */
#include "services/VisibleRect.h"

#include "services/ScreenMetrics.h"

// It is public, so code reading it directly has to call lazyInit() first.
engine::Rect VisibleRect::s_visibleRect;

void VisibleRect::lazyInit() {
    // Fetched once: an empty cache (right edge at 0) means "not yet".
    if (s_visibleRect.getMaxX() == 0.f) s_visibleRect = screen_metrics::visibleRect();
}

engine::Rect VisibleRect::getVisibleRect() {
    lazyInit();
    return s_visibleRect;
}

float VisibleRect::getVisibleWidth() {
    lazyInit();
    return s_visibleRect.size.width;
}

float VisibleRect::getVisibleHeight() {
    lazyInit();
    return s_visibleRect.size.height;
}

namespace {
// Point at fractions (fx, fy) of the cached rectangle.
engine::Vec2 at(float fx, float fy) {
    VisibleRect::lazyInit();
    const engine::Rect& r = VisibleRect::s_visibleRect;
    // With origin (0, 100) and size 720 x 1080, the fractions (0.5, 0.5) give (360, 640).
    return {r.origin.x + r.size.width * fx, r.origin.y + r.size.height * fy};
}
} // namespace

engine::Vec2 VisibleRect::left() { return at(0.f, 0.5f); }
engine::Vec2 VisibleRect::right() { return at(1.f, 0.5f); }
engine::Vec2 VisibleRect::top() { return at(0.5f, 1.f); }
engine::Vec2 VisibleRect::bottom() { return at(0.5f, 0.f); }
engine::Vec2 VisibleRect::center() { return at(0.5f, 0.5f); }
engine::Vec2 VisibleRect::leftTop() { return at(0.f, 1.f); }
engine::Vec2 VisibleRect::rightTop() { return at(1.f, 1.f); }
engine::Vec2 VisibleRect::leftBottom() { return at(0.f, 0.f); }
engine::Vec2 VisibleRect::rightBottom() { return at(1.f, 0.f); }
