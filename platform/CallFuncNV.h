#pragma once
// An instant action that calls a bridge-style callback with its target node and a
// stored variant value.

#include "engine/actions/Action.h"
#include "engine/base/Value.h"
#include "platform/NDKHelper.h"

class CallFuncNV : public engine::ActionInstant {
public:
    // Autoreleased; nullptr never (an empty callback makes the action do nothing).
    static CallFuncNV* create(const NDKCallback& callback);

    void setValue(const engine::Value& value) { value_ = value; }
    const engine::Value& getValue() const { return value_; }

    // Calls the callback with (target, value).
    void execute();
    void update(float t) override;
    CallFuncNV* clone() const override;

private:
    NDKCallback callback_;
    engine::Value value_;
};
