/*
 * Changes one property of a node over time. A factory stores the goal or the change,
 * startWithTarget records the node's present value, and update computes the value for progress t
 * from that record. Because update does not build on the previous frame, rounding errors do not
 * pile up, but changes made to the same property by others during the run are overwritten. The
 * start call must come before the first update and needs a non-null target.
 */
#include "engine/actions/IntervalActions.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {

template <typename T>
T* make(float duration) {
    auto* action = new T();
    // A negative duration counts as 0.
    action->setDuration(duration < 0 ? 0 : duration);
    action->autorelease();
    return action;
}

// Rounds to the nearest step instead of cutting off: from 0 to 255 at t 0.5 is 127.5, which gives
// 128. Expects t between 0 and 1, since beyond that the result may not fit a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

} // namespace

DelayTime* DelayTime::create(float duration) { return make<DelayTime>(duration); }

DelayTime* DelayTime::clone() const { return create(duration_); }

// --- move --------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = make<MoveTo>(duration);
    action->end_ = position;
    return action;
}

// Only the settings are copied; the clone reads its own start position when it is started.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // At the end the stored goal is used directly, because start plus difference can miss it by a
    // rounding error.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = make<MoveBy>(duration);
    action->delta_ = delta;
    return action;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // From x 10 with a change of 30, t 0.5 gives 25. There is no special case for the end, as the
    // goal is defined only by this sum.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// --- scale -------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = make<ScaleTo>(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return action;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the exact goal, so that a scale of 1 really ends as 1 and not as a value close to it.
    if (t >= 1) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = make<ScaleBy>(duration);
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    return action;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, byX_, byY_); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor is turned into a goal first: start 2 with factor 1.5 aims at 3 and stands at 2.5
    // halfway. A start scale of 0 stays 0 whatever the factor.
    float endX = startX_ * byX_;
    float endY = startY_ * byY_;
    target_->setScale(startX_ + (endX - startX_) * t, startY_ + (endY - startY_) * t);
}

// --- rotate ------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = make<RotateTo>(duration);
    action->end_ = degrees;
    return action;
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns but keeps the sign, so the start lies between -360 and 360. The first
    // update writes this reduced angle to the node: 725 becomes 5, which looks the same.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    // From 350 to 10 the difference is -340, which becomes 20, a short turn forward instead of a
    // long one back. The node then ends at 370, not 10, so code that compares angles must allow
    // for whole turns. A difference of exactly 180 or -180 keeps its direction.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    RotateBy* action = make<RotateBy>(duration);
    action->delta_ = deltaDegrees;
    return action;
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Unlike in RotateTo, the angle is not reduced and the change is not shortened, so a change of
    // 720 makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fade and tint -----------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = make<FadeTo>(duration);
    action->end_ = opacity;
    return action;
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = make<FadeIn>(duration);
    // Only the goal is set. The fade begins at the opacity the node has when started, so a node
    // already at 255 shows no change; hide it first to see it appear.
    action->end_ = 255;
    return action;
}

FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = make<FadeOut>(duration);
    action->end_ = 0;
    return action;
}

// Goes through this class's own factory, so the copy stays a FadeOut and the fixed goal need not
// be passed.
FadeOut* FadeOut::clone() const { return create(duration_); }

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    TintTo* action = make<TintTo>(duration);
    action->end_ = Rgb(red, green, blue);
    return action;
}

TintTo* TintTo::create(float duration, const Rgb& color) { return create(duration, color.r, color.g, color.b); }

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Each channel is mixed and rounded on its own, and all three go to the node in one call.
    target_->setColor(Rgb(lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)));
}

} // namespace engine
