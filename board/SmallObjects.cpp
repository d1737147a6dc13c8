// The changer's switch to another catalogue entry and the jumper's re-parenting
// (the other small objects are header-only).
#include "board/ChangeType.h"
#include "board/Enemy.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"

void ChangeType::changeAttrBase(const std::string& name) {
    AttrMap old = MTile::getParamTileByName("changetype", getAttr<std::string>("name", ""));
    // The old entry's keys go first, so none that the new entry lacks can linger; attributes
    // outside the old entry stay unless the new one overwrites them.
    for (const auto& entry : old) attrs.erase(entry.first);
    for (const auto& entry : MTile::getParamTileByName("changetype", name)) attrs[entry.first] = entry.second;
    setFrame();
}

void Jumper::updateParentNode(engine::Node* node) {
    if (!sprite || !node || sprite->getParent() == node) return;
    engine::Node* oldParent = sprite->getParent();
    // The position passes through world space, so the sprite keeps its place on screen under the
    // new parent.
    engine::Vec2 world = oldParent ? oldParent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
    fall::reparent(sprite, node, node->convertToNodeSpace(world));
    updateAcceleration();
}
