/*
 * Keeps symbol sprites on a ring spaced half a window apart and moves them each frame, down at
 * running speed or, once landing is set, slowly back up. stopAtItem stores the target and stopped
 * arms it after the delay; runFree then waits for the target to cross the bottom edge and hands
 * over to land. land leaves speed at -1 when the target is centred, and start has to reset that
 * before the reel can run again.
 */
#include "screens/slot/KVSlot.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "services/Sound.h"

#include <cmath>

namespace {
constexpr int kClipperTag = 1;
}

KVSlot* KVSlot::create(const engine::Size& size) {
    auto* slot = new KVSlot();
    if (slot->init(size)) {
        slot->autorelease();
        return slot;
    }
    delete slot;
    return nullptr;
}

bool KVSlot::init(const engine::Size& size) {
    size_ = size;
    container = engine::LayerColor::create(engine::Rgba(255, 255, 255, 255), size.width, size.height);
    if (!container) return false;
    // The reel's own reference, given back in the destructor. The clipper gets none and lives only
    // as the container's child.
    container->retain();

    engine::DrawNode* window = engine::DrawNode::create();
    window->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(size.width, size.height), engine::Rgba(255, 255, 255, 255));
    clipper_ = engine::ClippingNode::create(window);
    clipper_->setContentSize(size);
    clipper_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clipper_->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    container->addChild(clipper_, 0, kClipperTag);
    return true;
}

KVSlot::~KVSlot() {
    for (engine::Sprite* item : items) item->release();
    if (container) container->release();
}

void KVSlot::setPostion(const engine::Vec2& position) { container->setPosition(position); }

void KVSlot::addToLayer(engine::Node* layer) {
    if (layer) layer->addChild(container);
}

void KVSlot::addItem(engine::Sprite* sprite) {
    if (!sprite) return;
    sprite->retain();
    items.push_back(sprite);
    const float width = sprite->getContentSize().width;
    if (width > 0) sprite->setScale(size_.width / width);
    // The size is read after the push, so the first symbol lands at 0. In a 360 high window the
    // third one gets 2 * 360 / 2 = 360.
    sprite->setPosition(engine::Vec2(size_.width / 2, (items.size() - 1) * size_.height / 2));
    clipper_->addChild(sprite);
}

// One step of the random turn: every symbol down by half a window, the one leaving the
// bottom to the top of the ring.
void KVSlot::turnRingOnce() {
    const float half = size_.height / 2;
    const float top = (items.size() - 1) * half;
    for (engine::Sprite* item : items) {
        float y = item->getPositionY() - half;
        // With 11 symbols and a half window of 180 the grid runs from 0 to 1800; the symbol at 0
        // would reach -180 and goes to 1800 instead.
        if (y <= -half) y = top;
        item->setPositionY(y);
    }
}

void KVSlot::start() {
    const float half = size_.height / 2;
    for (size_t i = 0; i < items.size(); ++i) items[i]->setPositionY(i * half);

    // The random turn: one draw dropped, then a step for as long as a fresh draw exceeds
    // the steps made. Every draw is taken, but only the last turn of the ring shows.
    engine::random::cRand();
    long steps = 0;
    while (engine::random::cRand() > steps) ++steps;
    // As many steps as there are symbols bring the ring back to where it began, so only the
    // remainder is turned: 25 steps with 11 symbols are 3 turns. The empty check also avoids a
    // remainder by zero.
    if (!items.empty())
        for (long i = 0; i < steps % static_cast<long>(items.size()); ++i) turnRingOnce();

    if (landing) {
        landing = false;
        stopDue = false;
        targetIndex = -1;
        speed = baseSpeed;
    }
}

void KVSlot::spin(float dt) {
    if (landing)
        land(dt);
    else
        runFree(dt);
}

void KVSlot::runFree(float dt) {
    const float half = size_.height / 2;
    const float ring = items.size() * half;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Sprite* item = items[i];
        float y = item->getPositionY() - speed * dt;
        // Adding the whole ring length keeps the spacing: with a ring of 1980, -190 becomes 1790.
        // One addition is enough while a frame's travel is shorter than the ring.
        if (y + half < 0) y += ring;
        item->setPositionY(y);
        // The loop goes on after landing is set, so the remaining symbols still move by the same
        // distance in this frame; land takes over on the next one.
        if (static_cast<int>(i) == targetIndex && stopDue && y < 0) {
            landing = true;
            Sound::share()->PlaySoundEffect("sfx/sounds_spin_out.mp3");
        }
    }
}

void KVSlot::land(float dt) {
    // A standing reel (speed -1) returns here every frame, and the index check keeps the access to
    // items in range.
    if (speed <= 0 || targetIndex < 0 || targetIndex >= static_cast<int>(items.size())) return;
    speed = 600;
    const float half = size_.height / 2;
    const float mid = static_cast<float>(static_cast<int>(half));
    const float top = (items.size() - 1) * half;
    engine::Sprite* target = items[targetIndex];
    if (target->getPositionY() < mid) {
        for (engine::Sprite* item : items) {
            float y = item->getPositionY() + speed * dt;
            if (y >= top) y = -half;
            item->setPositionY(y);
        }
        return;
    }
    // Arrived: the target in the middle, the others back on the half-window grid.
    target->setPositionY(mid);
    speed = -1;
    // Truncation removes the overshoot of the upward ride: with a half window of 180, a symbol at
    // 365 goes to 360.
    for (engine::Sprite* item : items)
        if (item != target) item->setPositionY(half * std::trunc(item->getPositionY() / half));
}

void KVSlot::stopAtItem(int index, float delay) {
    targetIndex = index;
    // The callback uses this reel, so the container must not keep running actions after the reel
    // is gone.
    container->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create([this] { stopped(); }), nullptr));
}

void KVSlot::stopped() { stopDue = true; }
