/*
 * Draws the result of a spin and drives three reels towards it. For each opening, initMachine
 * builds empty reels, addItem fills them and addToLayer moves the shared machine into the layout;
 * start then sets the reels moving and stop chooses where they land. winIndex carries the result
 * to the caller and stays valid until the next start.
 */
#include "screens/slot/KVSlotMachine.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "screens/slot/KVSlot.h"

KVSlotMachine* KVSlotMachine::getInstance() {
    static KVSlotMachine* machine = [] {
        auto* created = new KVSlotMachine();
        created->init();
        return created;  // the one reference is kept for the run
    }();
    return machine;
}

KVSlot* KVSlotMachine::reel(int number) const {
    return number >= 1 && number <= 3 ? reels_[number - 1] : nullptr;
}

void KVSlotMachine::releaseReels() {
    for (KVSlot*& reel : reels_) {
        if (!reel) continue;
        // The container is reached through the reel, so it has to leave its layer before the
        // release, which may destroy the reel.
        reel->container->removeFromParentAndCleanup(true);
        reel->release();
        reel = nullptr;
    }
}

void KVSlotMachine::initMachine() {
    winDivisor = 2;
    itemCount = 0;
    // The old reels go before new ones take their slots, and itemCount restarts with them because
    // stop uses it as the range of symbol indices.
    releaseReels();
    const float x[3] = {0, 150, 300};
    for (int i = 0; i < 3; ++i) {
        KVSlot* made = KVSlot::create(slotSize_);
        made->retain();
        made->setPostion(engine::Vec2(x[i], 100));
        made->addToLayer(this);
        reels_[i] = made;
    }
}

void KVSlotMachine::addItem(const std::string& frameName) {
    // Each reel gets a sprite of its own, since a node can have only one parent.
    for (KVSlot* reel : reels_)
        if (reel) reel->addItem(engine::Sprite::createWithSpriteFrameName(frameName));
    ++itemCount;
}

void KVSlotMachine::setSlotPosition(int number, const engine::Vec2& position) {
    if (KVSlot* chosen = reel(number)) chosen->setPostion(position);
}

void KVSlotMachine::addToLayer(engine::Node* layer) {
    if (!layer) return;
    // Holds the machine while it is between two parents, when the old one has dropped its
    // reference.
    retain();
    removeFromParentAndCleanup(true);
    layer->addChild(this);
    release();
}

void KVSlotMachine::start() {
    winIndex = -1;
    for (KVSlot* reel : reels_)
        if (reel) reel->start();
    scheduleUpdate();
}

void KVSlotMachine::update(float dt) {
    for (KVSlot* reel : reels_)
        if (reel) reel->spin(dt);
}

void KVSlotMachine::stop() {
    // Both values are divisors in the remainders below, so zero must not get through.
    if (itemCount <= 0 || winDivisor <= 0) return;
    using engine::random::cRand;
    // With winDivisor 2, even draws force a win by copying t1 to all three reels. Odd draws take
    // two more numbers, which can still match by chance. The order and number of cRand calls
    // decide the result for a given seed.
    const int forced = cRand() % winDivisor;
    const int t1 = cRand() % itemCount;
    int t2 = t1;
    int t3 = t1;
    if (forced != 0) {
        t2 = cRand() % itemCount;
        t3 = cRand() % itemCount;
    }
    const int targets[3] = {t1, t2, t3};
    const float delays[3] = {0.8f, 2.0f, 3.5f};
    for (int i = 0; i < 3; ++i)
        if (reels_[i]) reels_[i]->stopAtItem(targets[i], delays[i]);

    const bool won = t1 == t2 && t2 == t3;
    if (won) winIndex = t1;
    // The result is fixed already, but this fires at 0.9 s, while the second and third reels are
    // still waiting for their 2.0 and 3.5 s delays. Callbacks must not assume that the reels stand
    // still.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.9f), engine::CallFunc::create([this, won] {
                                           if (won)
                                               rightCallBack();
                                           else
                                               wrongCallBack();
                                       }),
                                       nullptr));
}

void KVSlotMachine::rightCallBack() {
    if (right_) right_();
}

void KVSlotMachine::wrongCallBack() {
    if (wrong_) wrong_();
}
