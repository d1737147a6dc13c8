/*
 * Asks the director for its current view on every call, so a replaced view is picked up at once
 * and a missing one gives a default value.
 */
#include "services/ScreenMetrics.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace screen_metrics {

engine::Size designResolution() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getDesignResolutionSize() : engine::Size();
}

engine::Rect visibleRect() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getVisibleRect() : engine::Rect();
}

} // namespace screen_metrics
