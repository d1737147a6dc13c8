/*
 * Bends the progress of an interval action before passing it on. A wrapper takes over the inner
 * action's duration, starts and stops it along with itself, and its update maps t through a power
 * curve and hands the result to the inner update. The inner action is not stepped here, so only
 * the wrapper's own time counts. A wrapper around null lasts 0 and does nothing.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action, float rate) {
    rate_ = rate;
    if (action) {
        action->retain();
        inner_ = action;
    }
    // The duration is read once, here; a new duration given to the inner action later is not
    // picked up.
    return initWithDuration(action ? action->getDuration() : 0);
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn* EaseIn::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

void EaseIn::update(float t) {
    if (inner_) inner_->update(std::pow(t, rate_));
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseOut* EaseOut::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

void EaseOut::update(float t) {
    // With rate 2, t 0.25 becomes 0.5. A rate of zero or less has no usable reciprocal, so t
    // passes unchanged.
    if (inner_) inner_->update(rate_ > 0 ? std::pow(t, 1 / rate_) : t);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseInOut* EaseInOut::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

void EaseInOut::update(float t) {
    if (!inner_) return;
    float u = t * 2;
    // With rate 2, t 0.25 gives 0.125 and t 0.75 gives 0.875; the halves meet at 0.5.
    float eased = u < 1 ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2 - u, rate_);
    // Past 1 the base 2 - u turns negative, and a fractional rate would make pow return NaN, so
    // the end is pinned.
    inner_->update(t >= 1 ? 1.0f : eased);
}

EaseQuadraticActionInOut* EaseQuadraticActionInOut::create(ActionInterval* action) {
    auto* ease = new EaseQuadraticActionInOut();
    ease->initWithAction(action, 2);
    ease->autorelease();
    return ease;
}

// Overridden so that the copy keeps this type; the inherited clone would return a plain EaseInOut.
EaseQuadraticActionInOut* EaseQuadraticActionInOut::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}

} // namespace engine
