/*
 * Teaches the use of a booster, one queued step at a time. loadTut stores map objects as small
 * text maps, and show takes the front one into currentStep_, gives the player one booster and
 * opens a hole over its HUD slot. If the target cell can be selected, it gets a hole too and the
 * hand travels to it. The checkItemInTutorial overloads compare the player's choice with
 * currentStep_, one by booster key, the other by cell. setup supplies the HUD, without which show
 * gives the step up.
 */
#include "screens/tutorial/TutorialUseItem.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "match/Hud.h"
#include "screens/tutorial/MapObjectFields.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

namespace {

using map_object::numberIn;
using map_object::textIn;

constexpr float kHandSpeed = 480;  // points per second from the slot to the cell

} // namespace

bool TutorialUseItem::init() {
    if (!Node::init()) return false;
    parts_ = tutorial_overlay::build(this);
    return true;
}

void TutorialUseItem::setup(Level* level, Hud* hud) {
    level_ = level;
    hud_ = hud;
    // The overlay is sized to the visible screen, not to the board, because it also has to cover
    // the HUD around the slot.
    tutorial_overlay::setDarkOverlay(parts_.clipper,
                                     engine::Size(VisibleRect::getVisibleWidth(), VisibleRect::getVisibleHeight()));
}

void TutorialUseItem::loadTut(const engine::ValueVector& objects) {
    for (const engine::Value& entry : objects) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = entry.asValueMap();
        const engine::Vec2 cell = Level::convertMapPointToCoord({numberIn(object, "x"), numberIn(object, "y")});
        engine::ValueMap step;
        // In these objects "type" carries the message and "name" the booster's key. The cell is
        // kept as text and read back with strToPoint.
        step["text"] = engine::Value(textIn(object, "type"));
        step["key"] = engine::Value(textIn(object, "name"));
        step["coord"] = engine::Value(toStr(cell));
        steps_.push_back(std::move(step));
    }
}

std::string TutorialUseItem::stepValue(const char* key) const { return textIn(currentStep_, key); }

bool TutorialUseItem::show() {
    if (steps_.empty()) {
        hide();
        return false;
    }
    setVisible(true);
    parts_.stencil->removeAllChildren();
    tutorial_overlay::fadeDarkIn(parts_.clipper);
    // The copy must precede the erase, and it outlives show because the later checks read it.
    currentStep_ = steps_.front();
    steps_.erase(steps_.begin());
    const engine::Vec2 target = strToPoint(stepValue("coord"));
    const std::string key = stepValue("key");

    engine::Node* slot = hud_ ? hud_->getNodeItem(key) : nullptr;
    // This exit comes before the gift, so no booster is given for a slot that cannot be shown. The
    // step has already left the queue, and the next show goes on with the one after it.
    if (!slot || !slot->getParent()) {
        hide();
        return false;
    }
    UserData* user = UserData::share();
    // One booster is added so that the player has one to use: a stock of 0 becomes 1. The slot is
    // updated afterwards to show the new count.
    user->setItem(key, user->getItem(key) + 1);
    hud_->updateUIItem(key);

    const engine::Vec2 q = tutorial_overlay::placeIn(this, slot);
    tutorial_overlay::addHole(parts_.stencil, q, slot->getContentSize());

    engine::Sprite* hand = parts_.hand;
    // Ends the endless movement of the step before, which would otherwise fight with the one
    // started below.
    hand->stopAllActions();
    hand->setPosition(q);
    hand->setVisible(true);

    float baseY = 0;
    if (level_ && boardNode_ && level_->canSelectTileAtCoord(target)) {
        const engine::Vec2 onBoard = Level::pointForCoord(static_cast<int>(target.x), static_cast<int>(target.y),
                                                          engine::Vec2(0.5f, 0.5f));
        // The cell's centre goes from board to world to this node's space, so hole and hand land
        // where the board stands at this moment.
        const engine::Vec2 t = convertToNodeSpace(boardNode_->convertToWorldSpace(onBoard));
        tutorial_overlay::addHole(parts_.stencil, t, MTile::_tileSize);
        hand->setRotation(45);
        // The hand glides to the cell, rests, then jumps back to the slot: 240 points take 240 /
        // 480 = 0.5 s, plus the 0.3 s rest.
        hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(q.distance(t) / kHandSpeed, t), engine::DelayTime::create(0.3f),
            engine::Place::create(q), nullptr)));
        baseY = t.y;
    } else {
        // No cell to point at: the hand bobs on the slot.
        baseY = convertToNodeSpace(VisibleRect::center()).y;
        hand->setRotation(0);
        hand->runAction(tutorial_overlay::handBob());
    }

    if (parts_.tutLayout) {
        parts_.tutLayout->setPosition(engine::Vec2(VisibleRect::bottom().x, static_cast<int>(baseY) + 200));
        parts_.tutLayout->setVisible(true);
    }
    if (parts_.messageText) parts_.messageText->setString(stepValue("text"));
    return true;
}

bool TutorialUseItem::checkItemInTutorial(const std::string& key) { return key == stepValue("key"); }

bool TutorialUseItem::checkItemInTutorial(const engine::Vec2& cell) {
    const engine::Vec2 target = strToPoint(stepValue("coord"));
    // A target that cannot take the booster (outside the shown window, or holding no gem)
    // would leave the booster without a cell and the board refusing chains for good: then
    // any cell will do.
    const MTile* tile = level_ && level_->canSelectTileAtCoord(target) ? level_->tileAt(target) : nullptr;
    if (!tile || !tile->getChild<Gem*>()) return true;
    // A distance of 0 means both coordinates match exactly, so a neighbouring cell is refused.
    return cell.distance(target) == 0;
}
