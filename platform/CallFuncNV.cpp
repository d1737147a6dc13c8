#include "platform/CallFuncNV.h"

CallFuncNV* CallFuncNV::create(const NDKCallback& callback) {
    auto* action = new CallFuncNV();
    action->callback_ = callback;
    action->autorelease();
    return action;
}

void CallFuncNV::execute() {
    if (!callback_) return;
    // Copies: the callback may stop this action and so release its storage.
    NDKCallback callback = callback_;
    const engine::Value value = value_;
    callback(target_, value);
}

void CallFuncNV::update(float /*t*/) { execute(); }

CallFuncNV* CallFuncNV::clone() const {
    CallFuncNV* copy = create(callback_);
    copy->value_ = value_;
    copy->tag_ = tag_;
    return copy;
}
