#pragma once
// Easing wraps an interval action and reshapes its progress curve.
// EaseIn: t^rate; EaseOut: t^(1/rate); EaseInOut: t^rate on each half, mirrored.
// A rate of 2 gives the quadratic curves.

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    bool initWithAction(ActionInterval* action, float rate);

    ActionInterval* inner_ = nullptr;  // retained
    float rate_ = 2;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    void update(float t) override;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    void update(float t) override;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    void update(float t) override;
};

// The quadratic in-out curve, EaseInOut with rate 2.
class EaseQuadraticActionInOut : public EaseInOut {
public:
    static EaseQuadraticActionInOut* create(ActionInterval* action);
    EaseQuadraticActionInOut* clone() const override;
};

} // namespace engine
