/*
 * Supplies the shared life cycle of actions: start and stop set and clear the target, and step()
 * turns time into a call of update(t). Stopping leaves originalTarget_ set.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Reset here so the same action can run again, as in a repeat.
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // With duration 2, a first step of 0.5 gives 0.25; a zero duration gives 1 at once.
    double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    update(static_cast<float>(std::max(0.0, t)));
}

} // namespace engine
