/*
 * Shows the colours a block still wants as child sprites and hands them out one at a time.
 * addChildNode names each sprite after its id, and eraseChild finds it by that name. The two lists
 * do not match by index, since an id without a picture gets no sprite. Call reset before filling a
 * block again, or the old sprites stay beside the new ones.
 */
#include "board/BlockChangeColor.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cstdio>

bool BlockChangeColor::init() {
    sprite = nullptr;
    return true;
}

void BlockChangeColor::reset() {
    for (engine::Sprite* child : childSprites) child->removeFromParent();
    childSprites.clear();
    ids.clear();
}

void BlockChangeColor::addChildNode() {
    if (ids.empty() || !sprite) return;
    int k = 1;
    for (const std::string& id : ids) {
        std::string frame = getAttr<std::string>("child" + id, "");
        // The position number does not advance here: if the second of three ids has no picture,
        // the third takes "pos2".
        if (frame.empty()) continue;
        char posKey[32];
        std::snprintf(posKey, sizeof posKey, "%s%d", "pos", k);
        engine::Vec2 position = getAttr<engine::Vec2>(posKey, engine::Vec2{});
        engine::Sprite* child = engine::Sprite::createWithSpriteFrameName(frame);
        // An empty sprite stands in when none could be created, so eraseChild still finds one
        // under this id.
        if (!child) child = engine::Sprite::create();
        sprite->addChild(child);
        child->setPosition(position);
        child->setName(id);
        childSprites.pushBack(child);
        ++k;
    }
}

// Duplicates go one per call. An id without a sprite is still taken off the list, though the
// result is null.
engine::Sprite* BlockChangeColor::eraseChild(const std::string& id) {
    auto idIt = std::find(ids.begin(), ids.end(), id);
    if (idIt != ids.end()) ids.erase(idIt);
    for (std::size_t i = 0; i < childSprites.size(); ++i) {
        engine::Sprite* child = childSprites[i];
        if (child->getName() != id) continue;
        // The caller takes over: keep the sprite alive past the list's release.
        child->retain();
        child->autorelease();
        childSprites.erase(i);
        return child;
    }
    return nullptr;
}
