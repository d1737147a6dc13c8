#pragma once
// Actions change a node over time. The action manager steps every running action
// once per frame with the frame's dt (from the first frame after runAction: a 0.5 s
// delay at dt = 1/64 completes on the 32nd frame).
//
// Protocol: startWithTarget(node), then step(dt) each frame until isDone(), then
// stop(). Interval actions turn elapsed time into progress t in [0, 1] and call
// update(t); composites and eases drive their inner actions through update(t).
// create() and clone() answer autoreleased objects.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Detaches from the target; stopping twice is harmless.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (seconds; 0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

// Does its work in one go on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool done_ = false;
};

// Runs for a duration: progress = elapsed / duration. Elapsed time is summed in
// double, so whole-frame durations at 1/60 s end on their frame (1 s = 60 frames;
// summed in float, 60 steps of 1/60 fall short of 1).
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

    double elapsed_ = 0;
};

} // namespace engine
