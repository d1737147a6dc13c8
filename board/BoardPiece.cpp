/*
 * Changes a piece's picture and moves its sprite through a fall. fall::start works out the speed
 * and acceleration and keeps them both as attribute text and as numbers in Motion. fall::step then
 * moves by the numbers alone, one stride per call, until it lands and clears the falling flag. The
 * target is passed in each time, so it may change during a fall.
 */
#include "board/BoardPiece.h"

#include "board/MTile.h"
#include "engine/render/Sprite.h"

void BoardPiece::showFrame(const std::string& frameName) {
    if (sprite && !frameName.empty()) sprite->setSpriteFrame(frameName);
}

void BoardPiece::showFrameOf(const std::string& key) {
    auto it = attrs.find(key);
    if (it != attrs.end()) showFrame(it->second);
}

namespace fall {

engine::Vec2 cellCentre() { return {MTile::_tileSize.width / 2, MTile::_tileSize.height / 2}; }

void start(engine::Sprite* sprite, AttrMap& attrs, Motion& motion, const engine::Vec2& target) {
    if (!sprite) return;
    auto speed = attrs.find("speed");
    // A speed already present is kept, so restarting an unfinished fall does not change it.
    // Landing erases it, and the next fall takes the configured value.
    if (speed == attrs.end()) speed = attrs.emplace("speed", toStr<float>(MTile::_tileSpeedFalling)).first;
    float distance = sprite->getPosition().distance(target);
    float cellHeight = MTile::_tileSize.height;
    // Acceleration grows with the distance in cells: a fall of two cell heights gets twice the
    // configured value. A cell height of zero gives none, which avoids a division by zero.
    float acceleration = cellHeight > 0 ? MTile::_tileAccelerationFalling * (distance / cellHeight) : 0.0f;
    std::string& accelerationText = attrs["acceleration"];
    accelerationText = toStr<float>(acceleration);
    // The numbers the texts read back: the fall moves by the rounded values.
    motion.falling = true;
    motion.speed = strTo<float>(speed->second);
    motion.acceleration = strTo<float>(accelerationText);
}

void step(engine::Sprite* sprite, AttrMap& attrs, Motion& motion, const engine::Vec2& target) {
    if (!sprite || !motion.falling) return;
    const float speed = motion.speed, acceleration = motion.acceleration;
    engine::Vec2 position = sprite->getPosition();
    engine::Vec2 toTarget = target - position;
    float distance = toTarget.length();
    // Lands exactly on the target when the next stride would pass it: with speed 5 and
    // acceleration 2, a distance of 6 is closed at once. A speed of zero or less also lands, so
    // the fall cannot hang.
    if (speed <= 0 || distance < speed + acceleration) {
        sprite->setPosition(position + toTarget);
        attrs.erase("speed");
        motion.falling = false;
        return;
    }
    engine::Vec2 unit = distance > 0 ? toTarget / distance : engine::Vec2{};
    // The stride stays the same throughout the fall, because neither number is changed between
    // calls.
    sprite->setPosition(position + unit * (speed + acceleration));
}

bool closeEnough(engine::Sprite* sprite, const Motion& motion, const engine::Vec2& target) {
    if (!motion.falling || !sprite) return true;
    // Near means within twice the speed, so at speed 5 the last 10 units count as arrived.
    return sprite->getPosition().distance(target) <= 2 * motion.speed;
}

bool reparent(engine::Sprite* sprite, engine::Node* node, const engine::Vec2& position) {
    if (!sprite || sprite->getParent() == node) return false;
    // The parent may hold the last reference, so this one keeps the sprite alive between the two
    // nodes. With a null node the sprite is only detached and positioned.
    sprite->retain();
    int z = sprite->getLocalZOrder();
    sprite->removeFromParent();
    if (node) node->addChild(sprite, z);
    sprite->setPosition(position);
    sprite->release();
    return true;
}

} // namespace fall
