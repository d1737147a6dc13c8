// Scrolling the level map: a drag moves the page with the finger, clamped to the visible
// edges, and leaves a velocity (three times the last allowed move) that decays by 0.95
// each frame and stops once its length is 0.01 or less. The glide counts frames, not time.

#include "screens/map/LayerSelectLevel.h"

#include "engine/input/Touch.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/popups/LayerBuyLive.h"
#include "screens/slot/LayerSlotMachine.h"
#include "services/VisibleRect.h"

#include <algorithm>

using engine::Vec2;

Vec2 LayerSelectLevel::ScrollTouchInfo::fitPosition(const Vec2& point) const {
    if (!target) return point;
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const float w = target->getContentSize().width * target->getScaleX();
    const float h = target->getContentSize().height * target->getScaleY();
    float x = std::min(point.x, visible.getMinX());
    x = std::max(x, visible.getMaxX() - w);
    float y = std::min(point.y, visible.getMinY());
    y = std::max(y, visible.getMaxY() - h);
    return Vec2(x, y);
}

void LayerSelectLevel::scrollBegan(engine::Touch* touch) {
    if (!touch) return;
    dragState->target = mapNode;
    dragState->startPosition = mapNode->getPosition();
    dragState->startTouch = touch->getLocation();
    touching = true;
}

void LayerSelectLevel::scrollMoved(engine::Touch* touch) {
    if (!touch || !dragState->target) return;
    const Vec2 wanted = dragState->startPosition + (touch->getLocation() - dragState->startTouch);
    const Vec2 fitted = dragState->fitPosition(wanted);
    velocity = (fitted - mapNode->getPosition()) * 3.0f;
    mapNode->setPosition(fitted);
}

void LayerSelectLevel::scrollEnded() { touching = false; }

void LayerSelectLevel::update(float) {
    if (LayerMissionInfo::have() || LayerBuyLive::have() || LayerSlotMachine::have()) return;
    if (touching || !dragState->target) return;
    velocity = velocity * 0.95f;
    if (velocity.length() > 0.01f)
        mapNode->setPosition(dragState->fitPosition(mapNode->getPosition() + velocity));
    else
        velocity = Vec2(0, 0);
}
