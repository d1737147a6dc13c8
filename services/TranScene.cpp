/*
 * Turns one clip of a layout into a timed sequence on the overlay itself. create() goes through
 * init() to load the layout and look up its timeline, and goIn() and goOut() then share play().
 * The clip and the sequence run side by side, tied only by the length worked out from the clip's
 * frames.
 */
#include "services/TranScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/layout/LayoutNodeCache.h"
#include "engine/layout/Timeline.h"
#include "services/VisibleRect.h"

#include <vector>

namespace {
const char* const kLayout = "cos/transcene.csb";
const float kFramesPerSecond = 60.f;
} // namespace

TranScene* TranScene::create() {
    auto* overlay = new TranScene();
    if (overlay->init()) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool TranScene::init() { return initWithLayout(kLayout); }

bool TranScene::initWithLayout(const std::string& path) {
    if (!Node::init()) return false;
    engine::Node* layout = engine::LayoutNodeCache::getNode(path, true);
    // A layout that cannot be loaded still counts as success: timeline_ stays null and play()
    // falls back to length 0.
    if (layout) {
        layout->setPosition(VisibleRect::center());
        addChild(layout);
        // The timeline is the action that carries the layout's own tag; the cast gives null for an
        // action of another type.
        timeline_ = dynamic_cast<engine::Timeline*>(layout->getActionByTag(layout->getTag()));
    }
    return true;
}

float TranScene::goIn(engine::FiniteTimeAction* callback) { return play("fadeOut", callback); }

float TranScene::goOut(engine::FiniteTimeAction* callback) { return play("fadeIn", callback); }

float TranScene::play(const char* clip, engine::FiniteTimeAction* callback) {
    float length = 0.f;
    if (timeline_) {
        const engine::AnimationInfo info = timeline_->getAnimationInfo(clip);
        // Only a clip that ends after it starts is played: frames 0 to 30 give 30 / 60 = 0.5 s.
        if (info.endIndex > info.startIndex) {
            timeline_->play(clip, false);
            length = static_cast<float>(info.endIndex - info.startIndex) / kFramesPerSecond;
        }
    }
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(length)};
    if (callback) steps.push_back(callback);
    // Removal stands last, so the callback runs while the overlay is still in place.
    steps.push_back(engine::RemoveSelf::create());
    runAction(engine::Sequence::createWithVector(steps));
    return length;
}
