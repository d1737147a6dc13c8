/*
 * Applies a whole effect in a single update call and ignores the progress value, so a second call
 * applies the effect again. The factories hand out autoreleased objects, which a caller must
 * retain to keep. A clone is built through the same factory from the settings alone and carries no
 * target over.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

} // namespace

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}

// Copies the function object: values it captured are duplicated, while captured pointers and
// references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) {
    if (function_) {
        // Copy: the function may stop this action (and so release its own storage).
        auto function = function_;
        function();
    }
}

Hide* Hide::create() { return autoreleased(new Hide()); }

Hide* Hide::clone() const { return create(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Show* Show::create() { return autoreleased(new Show()); }

Show* Show::clone() const { return create(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    // Keep this the last statement: with cleanup, the removal also stops this action, so no member
    // should be used afterwards.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return autoreleased(action);
}

Place* Place::clone() const { return create(position_); }

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

} // namespace engine
