#include "screens/goal/TutorialBooster.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/goal/SelectBooster.h"
#include "screens/tutorial/TutorialOverlay.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const TutorialBooster::kLayout = tutorial_overlay::kMessageLayout;

namespace {

engine::Action* bobbing() {
    auto* up = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 20)));
    auto* down = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, -20)));
    return engine::RepeatForever::create(engine::Sequence::create(up, down, nullptr));
}

} // namespace

bool TutorialBooster::init() {
    if (!engine::Node::init()) return false;
    const tutorial_overlay::Parts parts = tutorial_overlay::build(this);
    clipper = parts.clipper;
    stencil = parts.stencil;
    hand = parts.hand;
    tutLayout = parts.tutLayout;
    messageText = parts.messageText;
    return true;
}

void TutorialBooster::setup() {
    atPlayStep = false;
    tutorial_overlay::setDarkOverlay(clipper, engine::Size(VisibleRect::getVisibleWidth(), VisibleRect::getVisibleHeight()));
}

engine::Vec2 TutorialBooster::placeOf(const engine::Node* target) const {
    const engine::Node* parent = target->getParent();
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
    return convertToNodeSpace(world);
}

void TutorialBooster::pointHandAt(const engine::Vec2& p) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setPosition(p + engine::Vec2(0, 30));
    hand->setVisible(true);
    hand->setRotation(0);
    hand->runAction(bobbing());
}

void TutorialBooster::showItemBoost(engine::Node* boosterButton) {
    if (!boosterButton) {
        setVisible(false);
        return;
    }
    UserData* data = UserData::share();
    data->setItem(itemKey, data->getItem(itemKey) + 1);
    if (selectBooster) selectBooster->updateUIItem(itemKey);
    setVisible(true);
    if (stencil) stencil->removeAllChildrenWithCleanup(true);
    tutorial_overlay::fadeDarkIn(clipper);
    const engine::Vec2 p = placeOf(boosterButton);
    tutorial_overlay::addHole(stencil, p, boosterButton->getContentSize());
    // The one hole, found again by the play step.
    if (stencil && !stencil->getChildren().empty()) stencil->getChildren().back()->setTag(kHoleTag);
    if (tutLayout) {
        tutLayout->setPosition(engine::Vec2(VisibleRect::bottom().x, p.y + 300));
        tutLayout->setVisible(true);
    }
    if (messageText) messageText->setString(message);
    pointHandAt(p);
}

void TutorialBooster::showPlayButton() {
    if (!playButton) {
        setVisible(false);
        return;
    }
    engine::Node* hole = stencil ? stencil->getChildByTag(kHoleTag) : nullptr;
    if (!hole) return;
    atPlayStep = true;
    setVisible(true);
    const engine::Vec2 p = placeOf(playButton);
    const engine::Size s = playButton->getContentSize();
    hole->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2f, s.width, s.height),
                                          engine::MoveTo::create(0.2f, p), nullptr));
    pointHandAt(p);
}
