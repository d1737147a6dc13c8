// Putting objects into a cell (from level definitions, by catalogue name, or bare)
// and taking them out again (straight to the pool, or layer by layer).
#include "board/MTile.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/NullObject.h"
#include "board/Slime.h"
#include "board/Tele.h"
#include "engine/render/Sprite.h"

#include <string_view>
#include <type_traits>

// Keys are compared with views, which test the length first and need no strlen.
using namespace std::string_view_literals;

namespace {

// Places objects in a cell and takes them out, with the Factory pools at both ends. addObject
// picks an addChild by the definition's type; the gem goes through placeGem, the null marker is
// stored bare, and the other classes share placeObject. What is placed lies in children under its
// class key, which the guards, removeObject and eraseObject all depend on. removeObject pools the
// object and keeps the key, whereas eraseObject drops the key first, and for cages, slimes and
// blocks only once no layer is left.
int zOrderOf(const char* key) { return strTo<int>(MTile::getCommonParamTileByName(key, "z_other")); }

// A definition without a name gives empty text, and the catalogue is then asked for that.
std::string nameOf(const AttrMap& definition) { return readAttr<std::string>(definition, "name", ""); }

} // namespace

// Steps shared by every class but the gem and the null object: a pooled object,
// reset, its sprite at the cell centre (a slime's on the board layer), the catalogue
// entry with the definition over it, setUp and setFrame, stored under its key.
template <typename T>
T* MTile::placeObject(const AttrMap& entry, const AttrMap* overrides, bool onBoardLayer) {
    const char* key = BoardKey<T>::value;
    int z = zOrderOf(key);
    // The object may have served another cell before, so reset runs ahead of the placement and
    // attribute steps, whose results it could otherwise undo.
    T* object = Factory::getObject<T*>();
    object->reset();
    engine::Sprite* sprite = object->sprite;
    if (sprite) {
        // A node has one parent at a time, so a sprite still hanging from its last use is detached
        // before it is added again.
        if (sprite->getParent()) sprite->removeFromParent();
        if (!onBoardLayer) {
            sprite->setPosition(_tileSize.width / 2, _tileSize.height / 2);
            if (tileSprite) tileSprite->addChild(sprite, z);
        } else if (tileSprite && tileSprite->getParent()) {
            // Here the sprite becomes a sibling of the cell sprite, so it takes that sprite's
            // position in their common parent. The other classes use coordinates inside the cell,
            // for example 40, 40 in a tile of 80 by 80, and move along with the cell sprite.
            sprite->setPosition(tileSprite->getPosition());
            tileSprite->getParent()->addChild(sprite, z);
        }
    }
    // Assigned whole, not merged, so no attribute from the object's previous use survives.
    object->attrs = entry;
    // Fresh attributes hold no "speed": the piece is at rest.
    if constexpr (std::is_base_of_v<MovingPiece, T>) object->motion = fall::Motion{};
    // The definition wins key by key: a catalogue numFrame of 1 under a definition's 3 ends as 3,
    // and keys found only in the catalogue stay. The definition's type and name are copied along
    // with the rest.
    if (overrides)
        for (const auto& attr : *overrides) object->attrs[attr.first] = attr.second;
    // Runs after the last attribute is written, so setUp and setFrame work from the merged values.
    object->setUp();
    object->setFrame();
    children[key] = object;
    return object;
}

namespace {

// The gem: catalogue attributes only, the given kind, one colour id, its sprite at
// the cell's bottom centre, shown in its default look.
Gem* placeGem(MTile* tile, const std::string& name, const std::string& state) {
    AttrMap entry = MTile::getParamTileByName("gem", name);
    int z = zOrderOf("gem");
    Gem* gem = Factory::getObject<Gem*>();
    gem->reset();
    if (gem->sprite) {
        if (gem->sprite->getParent()) gem->sprite->removeFromParent();
        gem->sprite->setPosition(gem->restingPlace());
        if (tile->tileSprite) tile->tileSprite->addChild(gem->sprite, z);
    }
    gem->attrs = std::move(entry);
    gem->state = state;
    // The catalogue name is the gem's only id, so a gem named 3 matches others that carry id 3
    // until a level value gives it a list.
    gem->ids.assign(1, name);
    // Comes after the attributes, state and ids, so the look is chosen for this gem and not for
    // its previous use.
    gem->setFrameDefault(0);
    tile->children["gem"] = gem;
    return gem;
}

} // namespace

// Classes that take every definition attribute over the catalogue's.
#define PLACE_WITH_OVERRIDES(Class, boardLayer)                                                  \
    template <>                                                                                  \
    Class* MTile::addChild<Class*>(const AttrMap& definition) {                                  \
        if (getChild<Class*>()) return nullptr;                                                  \
        return placeObject<Class>(getParamTileByName(BoardKey<Class>::value, nameOf(definition)), \
                                  &definition, boardLayer);                                      \
    }
// Each of these refuses with null only when the cell already has an object of the same class.
// canAddTransformObject is not asked, so a level can stack different classes in one cell, such as
// a block and a gem.
PLACE_WITH_OVERRIDES(Block, false)
PLACE_WITH_OVERRIDES(Bottle, false)
PLACE_WITH_OVERRIDES(Item, false)
PLACE_WITH_OVERRIDES(BlockChangeColor, false)
PLACE_WITH_OVERRIDES(Enemy, false)
PLACE_WITH_OVERRIDES(Jumper, false)
PLACE_WITH_OVERRIDES(Tele, false)
PLACE_WITH_OVERRIDES(ConvertGemToBlock, false)
PLACE_WITH_OVERRIDES(Slime, true)
#undef PLACE_WITH_OVERRIDES

// Classes that take the catalogue entry only (from a definition or by name).
#define PLACE_CATALOGUE_ONLY(Class)                                                                    \
    template <>                                                                                        \
    Class* MTile::addChild<Class*>(const AttrMap& definition) {                                        \
        if (getChild<Class*>()) return nullptr;                                                        \
        return placeObject<Class>(getParamTileByName(BoardKey<Class>::value, nameOf(definition)), nullptr, \
                                  false);                                                              \
    }                                                                                                  \
    template <>                                                                                        \
    Class* MTile::addChild<Class*>(const std::string& name) {                                          \
        if (getChild<Class*>()) return nullptr;                                                        \
        return placeObject<Class>(getParamTileByName(BoardKey<Class>::value, name), nullptr, false);   \
    }
PLACE_CATALOGUE_ONLY(Cage)
PLACE_CATALOGUE_ONLY(ChangeType)
#undef PLACE_CATALOGUE_ONLY

template <>
Block* MTile::addChild<Block*>(const std::string& name) {
    // Placed by name there is no definition to lay over the entry, so the block has catalogue
    // values only.
    if (getChild<Block*>()) return nullptr;
    return placeObject<Block>(getParamTileByName("block", name), nullptr, false);
}

// A level definition may put a gem where canAddTransformObject would refuse it, for instance onto
// a block that cannot be passed; only a second gem is turned away. A definition without a state
// leaves the state empty.
template <>
Gem* MTile::addChild<Gem*>(const AttrMap& definition) {
    if (getChild<Gem*>()) return nullptr;
    return placeGem(this, nameOf(definition), readAttr<std::string>(definition, "state", ""));
}

// Stricter than the definition variant: the cell must accept a moving piece. That test already
// refuses a cell with a gem, so no separate guard is needed.
template <>
Gem* MTile::addChild<Gem*>(const std::string& name) {
    if (!canAddTransformObject()) return nullptr;
    return placeGem(this, name, "normal");
}

template <>
Item* MTile::addChild<Item*>() {
    if (getChild<Item*>()) return nullptr;
    return placeObject<Item>(getParamTileByName("item", "1"), nullptr, false);
}

template <>
NullObject* MTile::addChild<NullObject*>() {
    // A second null marker replaces the first; the first goes back to its pool so it
    // is never lost between a cell and the pool.
    if (NullObject* previous = getChild<NullObject*>()) Factory::pushObject<NullObject*>(previous);
    // The marker gets no attributes or sprite here; its presence under the null key is what makes
    // the cell refuse pieces.
    NullObject* marker = Factory::getObject<NullObject*>();
    children["null"] = marker;
    return marker;
}

// The key must not be erased here: reset calls this while looping over children and passes a
// reference to the key itself. Until the caller clears or overwrites the entry, it still points to
// the pooled object.
void MTile::removeObject(const std::string& key) {
    auto it = children.find(key);
    if (it == children.end()) return;
    engine::Ref* object = it->second;
    // The key picks the pool and objectAs confirms the class, so an object cannot enter the pool
    // of another class. Unlisted keys do nothing.
    if (key == "gem"sv) { if (auto* o = objectAs<Gem>(object)) Factory::pushObject<Gem*>(o); }
    else if (key == "slime"sv) { if (auto* o = objectAs<Slime>(object)) Factory::pushObject<Slime*>(o); }
    else if (key == "cage"sv) { if (auto* o = objectAs<Cage>(object)) Factory::pushObject<Cage*>(o); }
    else if (key == "block"sv) { if (auto* o = objectAs<Block>(object)) Factory::pushObject<Block*>(o); }
    else if (key == "null"sv) { if (auto* o = objectAs<NullObject>(object)) Factory::pushObject<NullObject*>(o); }
    else if (key == "changetype"sv) { if (auto* o = objectAs<ChangeType>(object)) Factory::pushObject<ChangeType*>(o); }
    else if (key == "bottle"sv) { if (auto* o = objectAs<Bottle>(object)) Factory::pushObject<Bottle*>(o); }
    else if (key == "item"sv) { if (auto* o = objectAs<Item>(object)) Factory::pushObject<Item*>(o); }
    else if (key == "blockchangecolor"sv) { if (auto* o = objectAs<BlockChangeColor>(object)) Factory::pushObject<BlockChangeColor*>(o); }
    else if (key == "enemy"sv) { if (auto* o = objectAs<Enemy>(object)) Factory::pushObject<Enemy*>(o); }
    else if (key == "jumper"sv) { if (auto* o = objectAs<Jumper>(object)) Factory::pushObject<Jumper*>(o); }
    else if (key == "tele"sv) { if (auto* o = objectAs<Tele>(object)) Factory::pushObject<Tele*>(o); }
    else if (key == "convertgemtoblock"sv) { if (auto* o = objectAs<ConvertGemToBlock>(object)) Factory::pushObject<ConvertGemToBlock*>(o); }
}

// Layered objects lose a layer and stay while one is left.
template <typename P>
void MTile::eraseLayered(P object, const char* key) {
    // Read after the caller's changeFarm or reduceFrame: a remaining count of 1 keeps the object
    // in the cell, while 0 or a missing attribute lets it go.
    if (readAttr<int>(object->attrs, "curentFrame", 0) > 0) return;
    // The key goes before the object is pooled, so the cell does not point to something the pool
    // may hand out again.
    children.erase(key);
    Factory::pushObject<P>(object);
}

// changeFarm runs before reduceFrame, so it meets the cage with the layer count from before this
// hit.
template <>
void MTile::eraseObject<Cage*>(Cage* cage) {
    if (!cage) return;
    cage->changeFarm();
    cage->reduceFrame();
    eraseLayered<Cage*>(cage, "cage");
}

// No reduceFrame is called for a slime or a block; the count tested is the one changeFarm leaves
// behind.
template <>
void MTile::eraseObject<Slime*>(Slime* slime) {
    if (!slime) return;
    slime->changeFarm();
    eraseLayered<Slime*>(slime, "slime");
}

template <>
void MTile::eraseObject<Block*>(Block* block) {
    if (!block) return;
    block->changeFarm();
    eraseLayered<Block*>(block, "block");
}

#define ERASE_AT_ONCE(Class)                                  \
    template <>                                               \
    void MTile::eraseObject<Class*>(Class * object) {         \
        if (!object) return;                                  \
        children.erase(BoardKey<Class>::value);               \
        Factory::pushObject<Class*>(object);                  \
    }
// These leave on the first erase, whatever their curentFrame says. The key is dropped without
// checking that it holds the object passed in, so callers must pass this cell's own child.
ERASE_AT_ONCE(Gem)
ERASE_AT_ONCE(ChangeType)
ERASE_AT_ONCE(Bottle)
ERASE_AT_ONCE(Item)
ERASE_AT_ONCE(BlockChangeColor)
ERASE_AT_ONCE(Enemy)
ERASE_AT_ONCE(Jumper)
#undef ERASE_AT_ONCE

// The dispatch on a definition's "type" (after the members it calls).
void MTile::addObject(const AttrMap& definition) {
    const std::string type = readAttr<std::string>(definition, "type", "");
    // The null marker and the flags NF and nochild use nothing of the definition but its type, and
    // the flags stay in the cell's attrs until reset. Results are not looked at: a second block
    // leaves the first in place without notice, and an unknown or missing type does nothing.
    if (type == "null") addChild<NullObject*>();
    else if (type == "slime") addChild<Slime*>(definition);
    else if (type == "block") addChild<Block*>(definition);
    else if (type == "cage") addChild<Cage*>(definition);
    else if (type == "gem") addChild<Gem*>(definition);
    else if (type == "changetype") addChild<ChangeType*>(definition);
    else if (type == "bottle") addChild<Bottle*>(definition);
    else if (type == "item") addChild<Item*>(definition);
    else if (type == "blockchangecolor") addChild<BlockChangeColor*>(definition);
    else if (type == "enemy") addChild<Enemy*>(definition);
    else if (type == "jumper") addChild<Jumper*>(definition);
    else if (type == "NF") setAttr<bool>("NF", true);
    else if (type == "nochild") setAttr<bool>("nochild", true);
    else if (type == "tele") addChild<Tele*>(definition);
    else if (type == "convertgemtoblock") addChild<ConvertGemToBlock*>(definition);
}
