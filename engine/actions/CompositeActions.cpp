/*
 * Builds actions out of other actions: in order, side by side, or repeated. Sequence, Spawn and
 * Repeat let the inherited step() turn time into t and drive their inner actions through
 * update(t); RepeatForever passes dt on to its inner action's step(). Inner actions are retained
 * at creation and released in the destructors. An inner update can stop the whole composite, which
 * clears target_, so the loops test target_ before they go on.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

// The parts up to the first null.
std::size_t countUntilNull(FiniteTimeAction* const* actions, std::size_t count) {
    std::size_t n = 0;
    while (n < count && actions[n]) ++n;
    return n;
}

// The non-null parts, retained, into `out` (sized once).
void keepParts(FiniteTimeAction* const* actions, std::size_t count, std::vector<FiniteTimeAction*>& out) {
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) continue;
        actions[i]->retain();
        out.push_back(actions[i]);
    }
}

// The clones are autoreleased; the composite built from this list retains them, so the list owns
// nothing.
std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    list.reserve(actions.size());
    for (FiniteTimeAction* a : actions) list.push_back(a->clone());
    return list;
}

} // namespace

// --- Sequence ----------------------------------------------------------------------------

Sequence* Sequence::createUntilNull(FiniteTimeAction* const* actions, std::size_t count) {
    return createFrom(actions, countUntilNull(actions, count));
}

Sequence* Sequence::createFrom(FiniteTimeAction* const* actions, std::size_t count) {
    auto* sequence = new Sequence();
    sequence->initWithActions(actions, count);
    sequence->autorelease();
    return sequence;
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

Sequence* Sequence::createWithVector(const RefVector<FiniteTimeAction>& actions) {
    return createWithVector(actions.data());
}

// Each part stores the running total as its end: durations 0.5, 0 and 1 give ends 0.5, 0.5 and
// 1.5. Null entries are skipped here, whereas createUntilNull cuts the list at the first one.
bool Sequence::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    parts_.reserve(count);
    float total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!actions[i]) continue;
        actions[i]->retain();
        total += actions[i]->getDuration();
        parts_.push_back(Part{actions[i], total});
    }
    return initWithDuration(total);
}

// Recomputes the ends from the parts' present durations. initWithDuration also sets the elapsed
// time back to 0.
void Sequence::retime() {
    float total = 0;
    for (Part& part : parts_) {
        total += part.action->getDuration();
        part.end = total;
    }
    initWithDuration(total);
}

Sequence::~Sequence() {
    for (Part& part : parts_) part.action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const Part& part : parts_) copies.push_back(part.action->clone());
    return createWithVector(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started yet: each starts in update() when its turn comes, from the node as the
    // earlier parts left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current part can be running, since update() stops each part as it finishes.
    if (current_ < parts_.size() && currentStarted_) parts_[current_].action->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Progress arrives as a float fraction; turned back into seconds it can land an ulp
// short of a part's end, so the ends are compared with a tolerance far below a frame.
static float timeTolerance(float duration) { return duration * 1e-6f + 1e-7f; }

// With parts of 0.5 and 1 second, t = 0.5 means 0.75 s: the first part gets update(1) and is
// stopped, then the second starts and gets (0.75 - 0.5) / 1 = 0.25. One large step can thus finish
// several parts.
void Sequence::update(float t) {
    float time = t * duration_ + timeTolerance(duration_);
    Node* target = target_;
    // Parts run strictly in order: every part whose end the time has reached finishes
    // (instant ones fire), then the part holding the time gets its share.
    while (current_ < parts_.size() && target_) {
        FiniteTimeAction* part = parts_[current_].action;
        float start = current_ == 0 ? 0.0f : parts_[current_ - 1].end;
        float end = parts_[current_].end;
        // At t = 1 every remaining part counts as reached, whatever rounding did to the ends, so
        // none is left unfinished.
        bool reached = t >= 1 || time >= end;
        // Applies when t moves backwards past the current part's start; finished parts are not
        // replayed.
        if (!reached && time < start) break;
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        if (!reached) {
            float local = part->getDuration() > 0 ? (t * duration_ - start) / part->getDuration() : 1.0f;
            part->update(std::max(0.0f, std::min(1.0f, local)));
            break;
        }
        part->update(1);
        // The part may have stopped this sequence (by removing the node with cleanup).
        if (!target_) break;
        // If the sequence was stopped during the update, its stop() has already stopped this part,
        // so this line runs only while it is still attached.
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

// --- Spawn -------------------------------------------------------------------------------

Spawn* Spawn::createUntilNull(FiniteTimeAction* const* actions, std::size_t count) {
    return createFrom(actions, countUntilNull(actions, count));
}

Spawn* Spawn::createFrom(FiniteTimeAction* const* actions, std::size_t count) {
    auto* spawn = new Spawn();
    spawn->initWithActions(actions, count);
    spawn->autorelease();
    return spawn;
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createFrom(actions.data(), actions.size());
}

bool Spawn::initWithActions(FiniteTimeAction* const* actions, std::size_t count) {
    keepParts(actions, count, actions_);
    float longest = 0;
    // The longest part sets the duration: parts of 0.5 and 2 seconds give 2.
    for (FiniteTimeAction* a : actions_) longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const { return createWithVector(clones(actions_)); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag per part, cleared on each start so that a spawn can run again.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // The size test covers a spawn stopped before its first start, when there are no flags
        // yet. Finished parts were stopped in update().
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    ActionInterval::stop();
}

// With parts of 0.5 and 2 seconds, t = 0.25 means 0.5 s: the short part reaches 1 and is stopped,
// while the long one gets 0.25. A part without duration gets 1 on the first update and is then
// skipped.
void Spawn::update(float t) {
    float time = t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i];
        float d = part->getDuration();
        float local = (d > 0 && t < 1) ? std::min(1.0f, time / d) : 1.0f;
        part->update(local);
        // If the update stopped the spawn, Spawn::stop() has already stopped this part, whose flag
        // was still false.
        if (local >= 1 && target_) {
            part->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat ------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->times_ = times;
    if (action) {
        action->retain();
        repeat->inner_ = action;
        repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    } else {
        // Without an action there are no rounds and no duration, so update() has nothing to do.
        repeat->times_ = 0;
        repeat->initWithDuration(0);
    }
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // Only the first round starts here; update() starts each later one when the round before it
    // ends.
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action is already stopped.
    if (inner_ && completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // With a 0.5 s action run 3 times, t = 0.5 means 0.75 s of 1.5: one round is due and is
    // finished, then the second gets (0.75 - 0.5) / 0.5 = 0.5. An inner action without duration
    // has all its rounds due on the first update.
    if (!inner_ || times_ == 0) return;
    Node* target = target_;
    float d = inner_->getDuration();
    float time = t * duration_;
    // Rounds handed out so far must all finish before the current one moves.
    unsigned due = (t >= 1 || d <= 0)
                       ? times_
                       : std::min(times_, static_cast<unsigned>(std::floor((time + timeTolerance(duration_)) / d)));
    while (completed_ < due && target_) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // No restart after the last round, so the inner action stays stopped.
        if (completed_ < times_) inner_->startWithTarget(target);
    }
    if (completed_ < times_ && target_ && d > 0)
        inner_->update(std::max(0.0f, std::min(1.0f, (time - completed_ * d) / d)));
}

// --- RepeatForever -----------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    if (action) {
        action->retain();
        repeat->inner_ = action;
    }
    repeat->autorelease();
    return repeat;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    Node* target = target_;
    inner_->step(dt);
    // A round that ends hands its overshoot to the next one. A round with no duration
    // runs once per frame.
    while (target_ && inner_->isDone()) {
        // For a 0.5 s round, a step of 1.2 leaves 0.7, which ends the next round as well and
        // leaves 0.2 for the third. Carrying the rest over keeps the rounds from drifting later.
        // It must be read before the restart, which sets the elapsed time to 0.
        double overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        // Without this exit, a round with no duration would be done again at once and the loop
        // would not end.
        if (inner_->getDuration() <= 0 || overshoot <= 0) break;
        inner_->step(static_cast<float>(overshoot));
    }
}

} // namespace engine
