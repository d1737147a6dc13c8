#pragma once
// Actions built from other actions: one after another, side by side, repeated.
// Composites retain their parts. Time that overshoots the end of one part flows into
// the next, so a sequence of a 0.5 s delay and a call fires exactly when 0.5 s have
// passed. If a part stops the target's actions (a call that removes the node), the
// rest of the composite is not run.

#include "engine/actions/Action.h"
#include "engine/base/RefVector.h"

#include <cstddef>
#include <vector>

namespace engine {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null. An empty
    // list gives an action that is done at once.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const actions[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createUntilNull(actions, sizeof...(Rest) + 1);
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithVector(const RefVector<FiniteTimeAction>& actions);
    ~Sequence() override;

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Takes the parts' durations again after one of them was given a new one, so a sequence
    // that is kept and run again need not be rebuilt. Not while it runs.
    void retime();

private:
    static Sequence* createUntilNull(FiniteTimeAction* const* actions, std::size_t count);
    // The non-null parts of the list, in order.
    static Sequence* createFrom(FiniteTimeAction* const* actions, std::size_t count);
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    struct Part {
        FiniteTimeAction* action;  // retained
        float end;                 // cumulative end time
    };
    std::vector<Part> parts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        FiniteTimeAction* const actions[] = {first, static_cast<FiniteTimeAction*>(rest)...};
        return createUntilNull(actions, sizeof...(Rest) + 1);
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    static Spawn* createUntilNull(FiniteTimeAction* const* actions, std::size_t count);
    // The non-null parts of the list, in order.
    static Spawn* createFrom(FiniteTimeAction* const* actions, std::size_t count);
    bool initWithActions(FiniteTimeAction* const* actions, std::size_t count);

    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<bool> finished_;
};

// Runs its part `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

// Restarts its part whenever it ends; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;  // retained
};

} // namespace engine
