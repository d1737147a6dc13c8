#pragma once
// Anchor points of the visible part of the design area. The rectangle is taken
// from the engine's view on the first use after the view exists and kept for the
// rest of the run.

#include "engine/base/Geometry.h"

class VisibleRect {
public:
    static void lazyInit();
    static engine::Rect getVisibleRect();
    static float getVisibleWidth();
    static float getVisibleHeight();

    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

    static engine::Rect s_visibleRect;
};
