// Movement and colour switching of the small board objects (changer, item, enemy,
// jumper).
#include "board/ChangeType.h"
#include "board/Enemy.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"

void ChangeType::changeAttrBase(const std::string& name) {
    AttrMap old = MTile::getParamTileByName("changetype", getAttr<std::string>("name", ""));
    for (const auto& entry : old) attrs.erase(entry.first);
    for (const auto& entry : MTile::getParamTileByName("changetype", name)) attrs[entry.first] = entry.second;
    setFrame();
}

void ChangeType::updateParentNode(engine::Node* node, const engine::Vec2& position) {
    if (fall::reparent(sprite, node, position)) updateAcceleration();
}
void ChangeType::updateAcceleration() {
    if (falls()) fall::start(sprite, attrs, fall::cellCentre());
}
void ChangeType::update() {
    if (falls()) fall::step(sprite, attrs, fall::cellCentre());
}

void Item::updateParentNode(engine::Node* node, const engine::Vec2& position) {
    if (fall::reparent(sprite, node, position)) updateAcceleration();
}
void Item::updateAcceleration() {
    if (falls()) fall::start(sprite, attrs, fall::cellCentre());
}
void Item::update() {
    if (falls()) fall::step(sprite, attrs, fall::cellCentre());
}

void Enemy::updateParentNode(engine::Node* node, const engine::Vec2& position) {
    if (fall::reparent(sprite, node, position)) updateAcceleration();
}
void Enemy::updateAcceleration() {
    if (falls()) fall::start(sprite, attrs, fall::cellCentre());
}
void Enemy::update() {
    if (falls()) fall::step(sprite, attrs, fall::cellCentre());
}

void Jumper::updateParentNode(engine::Node* node) {
    if (!sprite || !node || sprite->getParent() == node) return;
    engine::Node* oldParent = sprite->getParent();
    engine::Vec2 world = oldParent ? oldParent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
    fall::reparent(sprite, node, node->convertToNodeSpace(world));
    updateAcceleration();
}
void Jumper::updateAcceleration() {
    if (falls()) fall::start(sprite, attrs, fall::cellCentre());
}
void Jumper::update() {
    if (falls()) fall::step(sprite, attrs, fall::cellCentre());
}
