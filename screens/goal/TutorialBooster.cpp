#include "screens/goal/TutorialBooster.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/common/PopupParts.h"
#include "screens/goal/SelectBooster.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const TutorialBooster::kLayout = "cos/game_ui/layer_tutorial_tut.csb";

namespace {

constexpr const char* kHandFrame = "handTutItem.png";
constexpr const char* kBlack = "black.png";

engine::Action* bobbing() {
    auto* up = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 20)));
    auto* down = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, -20)));
    return engine::RepeatForever::create(engine::Sequence::create(up, down, nullptr));
}

} // namespace

bool TutorialBooster::init() {
    if (!engine::Node::init()) return false;
    clipper = engine::ClippingNode::create();
    addChild(clipper);
    stencil = engine::Node::create();
    clipper->setStencil(stencil);
    clipper->setInverted(true);
    hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (!hand) hand = engine::Sprite::create();
    hand->setAnchorPoint(engine::Vec2(0.5f, 0));
    hand->setVisible(false);
    addChild(hand, 10);
    tutLayout = popup_parts::takeLayout(kLayout);
    if (tutLayout) {
        addChild(tutLayout, 2);
        messageText = popup_parts::findAs<engine::ui::Text>(tutLayout, "mainNode/_text_message", kLayout);
    }
    return true;
}

void TutorialBooster::setup() {
    atPlayStep = false;
    if (!clipper) return;
    engine::Sprite* overlay = engine::Sprite::create(kBlack);
    if (!overlay) return;
    overlay->setPosition(engine::Vec2(0, 0));
    overlay->setAnchorPoint(engine::Vec2(0, 0));
    overlay->setScaleX(VisibleRect::getVisibleWidth());
    overlay->setScaleY(VisibleRect::getVisibleHeight());
    overlay->setOpacity(150);
    clipper->addChild(overlay, 0, kOverlayTag);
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
    if (engine::Node* overlay = clipper ? clipper->getChildByTag(kOverlayTag) : nullptr) {
        overlay->setOpacity(0);
        overlay->runAction(engine::FadeTo::create(0.3f, 200));
    }
    const engine::Vec2 p = placeOf(boosterButton);
    const engine::Size s = boosterButton->getContentSize();
    if (stencil) {
        if (engine::Sprite* hole = engine::Sprite::create(kBlack)) {
            hole->setScaleX(s.width);
            hole->setScaleY(s.height);
            hole->setPosition(p);
            stencil->addChild(hole, 0, kHoleTag);
        }
    }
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
