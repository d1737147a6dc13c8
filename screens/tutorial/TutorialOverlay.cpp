/*
 * Supplies the nodes and animations of the tutorial overlays. build makes the clipper, its
 * stencil, the hand and the message panel once for an owner; the other functions keep no state and
 * work on the nodes passed to them. The dark sprite is found again by its tag, so setDarkOverlay
 * must have run before fadeDarkIn has anything to fade.
 */
#include "screens/tutorial/TutorialOverlay.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/common/PopupParts.h"

namespace tutorial_overlay {

const char* const kMessageLayout = "cos/game_ui/layer_tutorial_tut.csb";

namespace {

// "black.png" stretched to `size` (the picture is a one-point square, but any size works).
engine::Sprite* blackOfSize(const engine::Size& size) {
    engine::Sprite* black = engine::Sprite::create("black.png");
    if (!black) return nullptr;
    const engine::Size own = black->getContentSize();
    // The scale is wanted size over own size: 80 points from a 10-point picture gives 8. A picture
    // reporting no size is treated as one point, which avoids dividing by zero.
    black->setScale(own.width > 0 ? size.width / own.width : size.width,
                    own.height > 0 ? size.height / own.height : size.height);
    return black;
}

} // namespace

Parts build(engine::Node* owner) {
    Parts parts;
    parts.clipper = engine::ClippingNode::create();
    owner->addChild(parts.clipper, 0);
    parts.stencil = engine::Node::create();
    parts.clipper->setStencil(parts.stencil);
    // Inverted, the clipper draws its children only outside the stencil, which is what turns
    // stencil sprites into holes.
    parts.clipper->setInverted(true);

    parts.hand = engine::Sprite::createWithSpriteFrameName("handTutItem.png");
    // An empty sprite stands in for a missing frame, so parts.hand can be moved and animated
    // either way.
    if (!parts.hand) parts.hand = engine::Sprite::create();
    parts.hand->setAnchorPoint(engine::Vec2(0.5f, 0));
    parts.hand->setVisible(false);
    owner->addChild(parts.hand, 10);

    parts.tutLayout = popup_parts::takeLayout(kMessageLayout);
    if (parts.tutLayout) {
        owner->addChild(parts.tutLayout, 2);
        parts.messageText = popup_parts::findAs<engine::ui::Text>(parts.tutLayout, "mainNode/_text_message", kMessageLayout);
    }
    return parts;
}

engine::Sprite* setDarkOverlay(engine::ClippingNode* clipper, const engine::Size& size) {
    if (!clipper) return nullptr;
    // Without this a second call would lay two dark sprites over each other under the same tag.
    clipper->removeChildByTag(kDarkTag);
    engine::Sprite* dark = blackOfSize(size);
    if (!dark) return nullptr;
    dark->setAnchorPoint(engine::Vec2(0, 0));
    dark->setPosition(engine::Vec2(0, 0));
    dark->setOpacity(150);
    clipper->addChild(dark, 0, kDarkTag);
    return dark;
}

void fadeDarkIn(engine::ClippingNode* clipper) {
    engine::Node* dark = clipper ? clipper->getChildByTag(kDarkTag) : nullptr;
    if (!dark) return;
    // A fade still running would go on changing the opacity against the new one.
    dark->stopAllActions();
    dark->setOpacity(0);
    dark->runAction(engine::FadeTo::create(0.3f, 200));
}

engine::Action* handBob() {
    auto* up = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, 20)));
    auto* down = engine::EaseQuadraticActionInOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0, -20)));
    // The two moves are relative and cancel out, +20 then -20, so the hand does not drift however
    // often they repeat.
    return engine::RepeatForever::create(engine::Sequence::create(up, down, nullptr));
}

engine::Vec2 placeIn(const engine::Node* owner, const engine::Node* target) {
    const engine::Node* parent = target->getParent();
    // A position is given in the parent's space; with no parent it is taken as a world position
    // already.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
    return owner->convertToNodeSpace(world);
}

void addHole(engine::Node* stencil, const engine::Vec2& position, const engine::Size& size) {
    engine::Sprite* hole = stencil ? blackOfSize(size) : nullptr;
    if (!hole) return;
    hole->setPosition(position);
    stencil->addChild(hole);
}

} // namespace tutorial_overlay
