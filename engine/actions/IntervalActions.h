/*
 * Declares actions that share one life cycle: create fixes the settings, startWithTarget captures
 * the node's state, and update turns progress into an absolute value. The settings stay as they
 * were created, while the start fields are overwritten by each start, so an action can be run
 * again from wherever the node then is. For the same reason one object should not drive two nodes
 * at once; give each its own clone.
 */
#pragma once
// Actions that run over a duration: delay, move, scale, rotate, fade, tint.
// The "To" forms read the start value when they start; the "By" forms add a change
// to the start value.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

// Touches no property of the node; its use is to take up time, for example between two parts of a
// Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

// Reaches the same position wherever the node stood at the start; only the path and speed depend
// on it.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    // Meaningful only after startWithTarget; the same holds for the start fields of the other
    // classes.
    Vec2 start_;
};

// Run twice in a row, it moves the node twice by the change, since the second start reads the
// position the first run reached.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    // Uses the one factor for both axes.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Absolute scales, not factors: a goal of 2 gives 2 even if the node starts at 3.
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the start scale.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Factors on the start scale: 1 leaves an axis as it is, and 0.5 halves it.
    float byX_ = 1, byY_ = 1;
    float startX_ = 1, startY_ = 1;
};

// Turns the shorter way round to the angle (degrees, clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
    // Signed turn from start_, worked out at each start; its sign decides the direction.
    float diff_ = 0;
};

// Turns by the full signed amount, including more than one turn, and does not look for a shorter
// way.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Protected because FadeIn and FadeOut set the goal in their factories and inherit the start
    // and update steps unchanged.
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

// To opacity 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// To opacity 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Moves the node's colour to the goal channel by channel; opacity is left to the fade actions.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Rgb& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Rgb end_;
    Rgb start_;
};

} // namespace engine
