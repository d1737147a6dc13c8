// What a cell answers to the movers of the match engine: may a piece enter, pass or
// leave, which pieces leave together, the hand-over of a piece from another cell,
// teleport marks, and the glide of the cell sprite back to its centre.
#include "board/MTile.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Enemy.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/Level.h"
#include "board/NullObject.h"
#include "board/Tele.h"
#include "engine/render/Sprite.h"
#include "services/MConfig.h"

#include <string_view>

// Keys are compared with views, which test the length first and need no strlen.
using namespace std::string_view_literals;

// Answers the movers' questions about a cell and carries out the hand-over of pieces.
// canAddTransformObject judges the cell as a destination, while isTileCanTranform and the
// childDynamic methods judge whether its contents may move. Pieces that leave together are
// collected under their keys and arrive through addChild, which pools what they replace,
// re-parents the sprite and records the teleport passed. haveChildThrowTele reads that record
// until unChildThrowTele clears it. Separately, transform brings the cell sprite itself home, one
// step per call.
bool MTile::s_glideSpeedRead = false;
float MTile::s_glideSpeed = 0;

namespace {

bool enemyWaits(const Enemy* enemy) { return enemy->getAttr<std::string>("state", "") == "wait"; }

} // namespace

// The order of the tests matters. A gem, bottle, item and the like refuse at once; after that a
// block decides alone through canThrough, so an enemy in the same cell is not asked. Only without
// a block does the enemy decide, and it lets a piece in while its state is wait.
bool MTile::canAddTransformObject() const {
    if (getChild<NullObject*>() || getChild<Gem*>() || getChild<Bottle*>()) return false;
    if (getAttr<bool>("nochild")) return false;
    if (getChild<Item*>() || getChild<BlockChangeColor*>() || getChild<Jumper*>()) return false;
    if (Block* block = getChild<Block*>()) return block->canThrough();
    if (Enemy* enemy = getChild<Enemy*>()) return enemyWaits(enemy);
    return true;
}

// Unlike canAddTransformObject, this does not refuse for a gem or an item, since those may be the
// pieces to move. A block refuses only when it neither has transform set nor can be passed
// through.
bool MTile::isTileCanTranform() const {
    if (getChild<NullObject*>()) return false;
    if (getAttr<bool>("nochild")) return false;
    if (getChild<Bottle*>() || getChild<BlockChangeColor*>() || getChild<Jumper*>()) return false;
    if (Cage* cage = getChild<Cage*>(); cage && !cage->getAttr<bool>("transform", false)) return false;
    if (Block* block = getChild<Block*>(); block && !block->getAttr<bool>("transform", false) && !block->canThrough())
        return false;
    if (Enemy* enemy = getChild<Enemy*>()) return enemyWaits(enemy);
    return true;
}

// Tells only whether a movable piece is present. A gem under a fixed cage still gives true; the
// cage is judged by childDynamicCanTransform.
bool MTile::isTileHaveChildTranform() const {
    if (getChild<Gem*>() || getChild<Item*>()) return true;
    Block* block = getChild<Block*>();
    return block && block->getAttr<bool>("transform", false);
}

// One pending erase timer holds the whole cell, whichever object it belongs to. Without timers
// only a cage can refuse, and a cage lacking the transform attribute does.
bool MTile::childDynamicCanTransform() const {
    if (!waitingErase.empty()) return false;
    if (Cage* cage = getChild<Cage*>()) return cage->getAttr<bool>("transform", false);
    return true;
}

bool MTile::childDynamicCanFallingDown() const { return childDynamicCanTransform() && !haveChildTeleIn(); }

bool MTile::haveChildTeleIn() const {
    Tele* tele = getChild<Tele*>();
    return tele && tele->getAttr<std::string>("state", "") == "in";
}

// Mark and group must both agree: a gem that passed group 2 answers true for 2 and false for 3.
bool MTile::haveChildThrowTele(int group) const {
    if (Gem* gem = getChild<Gem*>(); gem && gem->passedTele && gem->teleGroup == group) return true;
    if (Item* item = getChild<Item*>(); item && item->passedTele && item->teleGroup == group) return true;
    if (Block* block = getChild<Block*>(); block && block->passedTele && block->teleGroup == group) return true;
    return false;
}

// The result uses the same keys as children, so each entry can be handed to the receiving cell's
// addChild. A fixed cage yields an empty map because it pins everything with it. A gem needs no
// attribute, an item moves unless transform says otherwise, and the others move only when it is
// true. A gem in a movable cage gives two entries, gem and cage.
std::map<std::string, engine::Ref*> MTile::getTilesHaveTypeTransform() const {
    std::map<std::string, engine::Ref*> moving;
    Cage* cage = getChild<Cage*>();
    if (cage && !cage->getAttr<bool>("transform", false)) return moving;
    if (Gem* gem = getChild<Gem*>()) moving["gem"] = gem;
    if (Block* block = getChild<Block*>(); block && block->getAttr<bool>("transform", false)) moving["block"] = block;
    if (ChangeType* changer = getChild<ChangeType*>(); changer && changer->getAttr<bool>("transform", false))
        moving["changetype"] = changer;
    if (Item* item = getChild<Item*>(); item && item->getAttr<bool>("transform", true)) moving["item"] = item;
    if (cage) moving["cage"] = cage;
    return moving;
}

// Must agree with getTilesHaveTypeTransform, down to the item's default of true, so a change to
// either belongs in both.
bool MTile::hasTypeTransform() const {
    // A cage leaves with the rest only when it moves itself, and then it is among them.
    if (Cage* cage = getChild<Cage*>()) return cage->getAttr<bool>("transform", false);
    if (getChild<Gem*>()) return true;
    if (Block* block = getChild<Block*>(); block && block->getAttr<bool>("transform", false)) return true;
    if (ChangeType* changer = getChild<ChangeType*>(); changer && changer->getAttr<bool>("transform", false))
        return true;
    Item* item = getChild<Item*>();
    return item && item->getAttr<bool>("transform", true);
}

namespace {

engine::Sprite* spriteOfMovable(const std::string& key, engine::Ref* object) {
    if (key == "gem"sv) if (auto* o = objectAs<Gem>(object)) return o->sprite;
    if (key == "cage"sv) if (auto* o = objectAs<Cage>(object)) return o->sprite;
    if (key == "block"sv) if (auto* o = objectAs<Block>(object)) return o->sprite;
    if (key == "changetype"sv) if (auto* o = objectAs<ChangeType>(object)) return o->sprite;
    if (key == "item"sv) if (auto* o = objectAs<Item>(object)) return o->sprite;
    if (key == "enemy"sv) if (auto* o = objectAs<Enemy>(object)) return o->sprite;
    return nullptr;
}

// Re-parents the sprite of a movable object (gem, cage, block, changer, item, enemy)
// under `node` at `start`, starting its fall; other keys are left alone.
void moveUnder(const std::string& key, engine::Ref* object, engine::Node* node, const engine::Vec2& start) {
    if (key == "gem"sv) { if (auto* o = objectAs<Gem>(object)) o->updateParentNode(node, start); }
    else if (key == "cage"sv) { if (auto* o = objectAs<Cage>(object)) o->updateParentNode(node, start); }
    else if (key == "block"sv) { if (auto* o = objectAs<Block>(object)) o->updateParentNode(node, start); }
    else if (key == "changetype"sv) { if (auto* o = objectAs<ChangeType>(object)) o->updateParentNode(node, start); }
    else if (key == "item"sv) { if (auto* o = objectAs<Item>(object)) o->updateParentNode(node, start); }
    else if (key == "enemy"sv) { if (auto* o = objectAs<Enemy>(object)) o->updateParentNode(node, start); }
}

} // namespace

// An absent key and a key without a movable sprite, such as bottle, both give the zero vector, so
// the result cannot be told from a sprite standing at the origin.
engine::Vec2 MTile::getPositionTileTransform(const std::string& key) const {
    auto it = children.find(key);
    if (it == children.end()) return {};
    engine::Sprite* sprite = spriteOfMovable(key, it->second);
    return sprite ? sprite->getPosition() : engine::Vec2{};
}

// The cell the object comes from is not touched here. The caller has to drop its key there, or two
// cells would hold one object and resetting both would pool it twice.
void MTile::addChild(const std::string& key, engine::Ref* object, const engine::Vec2& start, bool passedTele,
                     int teleGroup) {
    if (!object) return;
    auto it = children.find(key);
    // Pool what the arriving object replaces, but never the arriving object itself:
    // it would then sit in this cell and in its pool at once.
    if (it != children.end() && it->second != object) removeObject(key);
    // removeObject leaves the key in place, so this assignment is what replaces the pointer to the
    // pooled object.
    children[key] = object;
    moveUnder(key, object, tileSprite, start);
    // The marks are written even when passedTele is false, so an ordinary move wipes the mark of
    // an earlier teleport.
    if (key == "gem"sv) {
        if (auto* gem = objectAs<Gem>(object)) { gem->passedTele = passedTele; gem->teleGroup = teleGroup; }
    } else if (key == "block"sv) {
        if (auto* block = objectAs<Block>(object)) { block->passedTele = passedTele; block->teleGroup = teleGroup; }
    } else if (key == "item"sv) {
        if (auto* item = objectAs<Item>(object)) { item->passedTele = passedTele; item->teleGroup = teleGroup; }
    }
}

// teleGroup keeps its last value, which haveChildThrowTele ignores while the flag is false.
void MTile::unChildThrowTele() {
    if (Gem* gem = getChild<Gem*>()) gem->passedTele = false;
    if (Item* item = getChild<Item*>()) item->passedTele = false;
    if (Block* block = getChild<Block*>()) block->passedTele = false;
}

void MTile::updateParentChildren(const engine::Vec2& start) {
    for (const auto& child : children) moveUnder(child.first, child.second, tileSprite, start);
}

void MTile::transform() {
    // The separate flag is needed because 0 is a possible speed; testing the value itself would
    // read the configuration again on each call.
    if (!s_glideSpeedRead) {
        s_glideSpeed = strTo<float>((*MConfig::getInstance())["speedTileTramsform"]);
        s_glideSpeedRead = true;
    }
    if (!tileSprite) return;
    engine::Vec2 target = Level::pointForCoord(static_cast<int>(coord.x), static_cast<int>(coord.y), {0.5f, 0.5f});
    engine::Vec2 position = tileSprite->getPosition();
    engine::Vec2 toTarget = target - position;
    // The speed is a distance per call, not per second. At speed 10 a sprite 25 away moves to 15,
    // then to 5, and is then set on the target because 5 is less than 10. With a positive speed a
    // distance of 0 also takes that branch, so the division below never sees it.
    float distance = toTarget.length();
    // A non-positive glide speed would never bring the sprite home: place it at once.
    if (distance < s_glideSpeed || s_glideSpeed <= 0)
        tileSprite->setPosition(target);
    else
        tileSprite->setPosition(position + toTarget / distance * s_glideSpeed);
}
