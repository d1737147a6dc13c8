// The between-move turns of blocks, colour changers, swapping cages and bomb gems, and
// the state changes of block groups: phases 4 to 8 of the phase chain. Each works on the
// shown window only and reaches the rest of the game through the cells (erase timers,
// objects placed or moved).
#include "match/AlgorithmGame.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Jumper.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "board/Tele.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "match/CellErase.h"
#include "match/RandomPick.h"
#include "match/RulesCache.h"
#include "match/RulesData.h"
#include "services/Kit.h"

#include <list>
#include <map>
#include <set>
#include <vector>

namespace {

// Seconds over which a block that ate a gem grows to its full size.
constexpr float kGrowTime = 0.1f;

// Makes up to `count` placements on cells drawn at random from the candidates; each drawn
// cell is tried once (`tryPlace` answers whether it took the piece), and the placements
// stop when no candidate is left.
template <typename TryPlace>
void placeOnDrawnCells(engine::RefVector<MTile> candidates, int count, TryPlace tryPlace) {
    for (int placed = 0; placed < count; ++placed) {
        bool done = false;
        while (!done && !candidates.empty()) {
            const std::size_t index = pickIndex(candidates.size());
            MTile* cell = candidates[index];
            candidates.erase(index);
            done = tryPlace(cell);
        }
        if (!done) break;
    }
}

bool isBomb(const Gem* gem) { return gem && (gem->state == "bom1" || gem->state == "bom2"); }

bool eats(const Block* block) { return block && block->getAttr<bool>("eat", false); }

// One bomb kind's entry of the rules data ("bom1", "bom2"); empty when missing.
std::map<std::string, std::string> bombEntry(const char* kind) {
    auto it = RulesData::_bombExplosive.find(kind);
    return it == RulesData::_bombExplosive.end() ? std::map<std::string, std::string>{} : it->second;
}

std::string entryText(const std::map<std::string, std::string>& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second;
}

// A bomb gem that stays under its cage becomes a plain gem of its colour; its counter
// is a bomb's and goes out of sight with the bomb.
void defuse(Gem* gem) {
    gem->state = "normal";
    gem->setFrameDefault(0);
    if (gem->label) gem->label->setVisible(false);
}

// The definition of a key drawn from a bom1 "gid" list (the caller has checked the
// list is not empty).
AttrMap drawDefinition(const std::vector<std::string>& keys) {
    const int index = Kit::randomInt(0, static_cast<int>(keys.size()) - 1);
    return Level::getdataWithGid(keys[static_cast<std::size_t>(index)]);
}

// The start point for the objects a cell receives from `from`: where the first of them
// (in key order) stood, in the receiving cell's sprite space. An object without a
// moving picture starts from the centre of the cell it left.
engine::Vec2 startPointFrom(const MTile* from, const MTile* to) {
    if (!from->tileSprite || !to->tileSprite) return {};
    static const std::set<std::string> gliding = {"block", "cage", "changetype", "enemy", "gem", "item"};
    engine::Vec2 start = fall::cellCentre();
    if (!from->children.empty() && gliding.count(from->children.begin()->first))
        start = from->getPositionTileTransform(from->children.begin()->first);
    return to->tileSprite->convertToNodeSpace(from->tileSprite->convertToWorldSpace(start));
}

// After a swap of object maps: the pictures of the objects that do not glide (slime,
// teleport, bottle, colour block, jumper, converter) go straight to the cell that now
// holds them, so nothing is left drawn in the cell they left.
void moveStillPictures(MTile* cell) {
    engine::Sprite* home = cell->tileSprite;
    if (!home) return;
    const engine::Vec2 centre = fall::cellCentre();
    if (auto* slime = cell->getChild<Slime*>(); slime && slime->sprite) {
        // A slime is drawn on the board layer, over the cell's place there.
        if (engine::Node* layer = home->getParent()) fall::reparent(slime->sprite, layer, home->getPosition());
        slime->sprite->setPosition(home->getPosition());
    }
    auto place = [&](engine::Sprite* sprite) {
        if (!sprite) return;
        fall::reparent(sprite, home, centre);
        sprite->setPosition(centre);
    };
    if (auto* tele = cell->getChild<Tele*>()) place(tele->sprite);
    if (auto* bottle = cell->getChild<Bottle*>()) place(bottle->sprite);
    if (auto* colours = cell->getChild<BlockChangeColor*>()) place(colours->sprite);
    if (auto* jumper = cell->getChild<Jumper*>()) place(jumper->sprite);
    if (auto* converter = cell->getChild<ConvertGemToBlock*>()) place(converter->sprite);
}

} // namespace

// --- phase 4: spreading blocks ---

void AlgorithmGame::matchBlockEatGem() {
    if (!level || !isNotOff(GameKey::iscanBlockEatGem) || !isNotOff(GameKey::canBlockEatGem)) return;
    bool eaterFound = false;
    engine::RefVector<MTile> candidates;
    for (MTile* cell : level->getTilesHaveObjectName("block")) {
        if (!eats(cell->getChild<Block*>())) continue;
        eaterFound = true;
        for (MTile* next : getTilesSurroundSameColumnOrRow(cell->coord)) {
            const Gem* gem = next->getChild<Gem*>();
            if (!gem || isBomb(gem) || next->getChild<Cage*>() || candidates.contains(next)) continue;
            candidates.pushBack(next);
        }
    }
    if (!eaterFound) {
        setFlag(GameKey::iscanBlockEatGem, false);
        return;
    }
    if (!candidates.empty()) {
        MTile* eaten = candidates[pickIndex(candidates.size())];
        eraseChangerWithGem(eaten, 0);
        eaten->setTypeWaittingErase("gem", 0);
        // The first eating neighbour (right, up, left, down) spreads into the cell, with
        // its kind, layers and state; once the cell holds a block the others cannot.
        for (MTile* next : getTilesSurroundSameColumnOrRow(eaten->coord)) {
            Block* eater = next->getChild<Block*>();
            if (!eats(eater)) continue;
            const AttrMap copied = eater->attrs;
            Block* grown = eaten->addChild<Block*>(copied);
            if (grown && grown->sprite) {
                grown->sprite->setScale(0);
                grown->sprite->runAction(engine::ScaleTo::create(kGrowTime, 1.0f));
            }
        }
    }
    // One gem per move, however many blocks eat.
    setFlag(GameKey::canBlockEatGem, false);
}

// --- phase 5: colour changers ---

namespace {

// The changer's next look from a key of the level's "changetype" group: the definition's
// "name" when the key is a level definition, else the key itself as the changer's name.
// A name the catalogue does not know leaves the changer as it is.
void switchChanger(ChangeType* changer, const std::string& key) {
    if (key.empty()) {
        engine::log("colour changer: the level has no \"changetype\" group to draw from; left unchanged");
        return;
    }
    const AttrMap& definition = levelDefinition(key);
    const std::string name = definition.empty() ? key : readAttr<std::string>(definition, "name", key);
    if (MTile::getParamTileByName("changetype", name).empty()) {
        engine::log("colour changer: \"%s\" names no changer; left unchanged", name.c_str());
        return;
    }
    changer->changeAttrBase(name);
}

} // namespace

void AlgorithmGame::matchChangeGemType() {
    if (!level || !isNotOff(GameKey::changeTypeGem)) return;
    bool changerFound = false;
    for (MTile* cell : level->getTilesHaveObjectName("changetype")) {
        ChangeType* changer = cell->getChild<ChangeType*>();
        if (!changer) continue;
        changerFound = true;
        // The gem takes the colour the changer showed during the move; the changer then
        // shows the next one.
        const std::string colour = changer->getAttr<std::string>("gemname", "");
        switchChanger(changer, level->randomOnlyName("changetype"));
        Gem* gem = cell->getChild<Gem*>();
        if (gem && !MTile::getParamTileByName("gem", colour).empty()) gem->changeAttrBase(colour);
    }
    if (changerFound) setFlag(GameKey::changeTypeGem, false);
}

// --- phase 6: swapping cages ---

void AlgorithmGame::matchChangeSwapChildren() {
    if (!level || !isNotOff(GameKey::iscanSwap) || !isNotOff(GameKey::canSwap)) return;
    bool swappingFound = false;
    const engine::RefVector<MTile> caged = level->getTilesHaveObjectName("cage");
    for (MTile* cell : caged) {
        const Cage* cage = cell->getChild<Cage*>();
        if (!cage || !cage->getAttr<bool>("swaprandom", false)) continue;
        swappingFound = true;
        if (!cell->getChild<Gem*>()) continue;
        engine::RefVector<MTile> candidates = getTilesSurroundSameColumnOrRow(cell->coord);
        MTile* target = nullptr;
        while (!candidates.empty()) {
            const std::size_t index = pickIndex(candidates.size());
            MTile* next = candidates[index];
            if (next->getChild<Cage*>() || !next->getChild<Gem*>() || !next->waitingErase.empty()) {
                candidates.erase(index);
                continue;
            }
            target = next;
            break;
        }
        if (!target) continue;
        const engine::Vec2 intoTarget = startPointFrom(cell, target);
        const engine::Vec2 intoCell = startPointFrom(target, cell);
        std::swap(cell->children, target->children);
        cell->updateParentChildren(intoCell);
        target->updateParentChildren(intoTarget);
        moveStillPictures(cell);
        moveStillPictures(target);
    }
    if (!swappingFound) setFlag(GameKey::iscanSwap, false);
    setFlag(GameKey::canSwap, false);
}

// --- phase 7: bomb gems ---

void AlgorithmGame::matchGemBombChildren() {
    if (!level || !isNotOff(GameKey::canMatchBomb)) return;
    engine::RefVector<MTile> ready;
    for (MTile* cell : level->getTilesHaveObjectName("gem")) {
        Gem* gem = cell->getChild<Gem*>();
        if (!isBomb(gem)) continue;
        gem->reduceBombValue();
        if (readAttr<int>(gem->attrs, "numBomb", 0) <= 0) ready.pushBack(cell);
    }
    for (MTile* cell : ready) {
        const Gem* gem = cell->getChild<Gem*>();
        if (!gem) continue;
        if (gem->state == "bom1") matchGemBomb1(cell);
        else if (gem->state == "bom2") matchGemBomb2(cell);
    }
    setFlag(GameKey::canMatchBomb, false);
}

void AlgorithmGame::matchGemBomb1(MTile* bombCell) {
    if (!level || !bombCell) return;
    const auto entry = bombEntry("bom1");
    const int count = strTo<int>(entryText(entry, "num"));
    const std::list<std::string> listed = Kit::convertJsonArrayStrToList(entryText(entry, "gid"));
    const std::vector<std::string> keys(listed.begin(), listed.end());
    if (keys.empty()) engine::log("bomb \"bom1\": its \"gid\" list is empty; it places nothing");

    if (!keys.empty())
        placeOnDrawnCells(level->tilesInScene, count, [&](MTile* cell) {
            if (cell->getChild<Cage*>()) return false;
            const Gem* gem = cell->getChild<Gem*>();
            if ((gem && gem->state == "normal") ||
                (!cell->getChild<Block*>() && cell->canAddTransformObject() && !cell->getChild<Enemy*>())) {
                addNewChildInTile(cell, drawDefinition(keys));
                return true;
            }
            // A block of the drawn kind gains a layer instead.
            const AttrMap definition = drawDefinition(keys);
            Block* block = cell->getChild<Block*>();
            if (!block || block->getAttr<std::string>("name", "") != readAttr<std::string>(definition, "name", ""))
                return false;
            block->upLevelFarm();
            return true;
        });

    Gem* own = bombCell->getChild<Gem*>();
    if (!own) return;
    if (bombCell->getChild<Cage*>()) defuse(own);
    else if (!keys.empty()) addNewChildInTile(bombCell, drawDefinition(keys));
}

void AlgorithmGame::matchGemBomb2(MTile* bombCell) {
    if (!level || !bombCell) return;
    const auto entry = bombEntry("bom2");
    const int count = strTo<int>(entryText(entry, "num"));
    const AttrMap definition = Level::getdataWithGid(entryText(entry, "gid"));

    placeOnDrawnCells(level->tilesInScene, count, [&](MTile* cell) {
        const Gem* gem = cell->getChild<Gem*>();
        if (cell->getChild<Cage*>() || !gem ||
            !(gem->state == "normal" || gem->state == "column" || gem->state == "row" || gem->isTypeGun()))
            return false;
        addNewChildInTile(cell, definition);
        return true;
    });

    Gem* own = bombCell->getChild<Gem*>();
    if (!own) return;
    if (bombCell->getChild<Cage*>()) {
        defuse(own);
        return;
    }
    eraseChangerWithGem(bombCell, 0.1f);
    bombCell->setTypeWaittingErase("gem", 0.1f);
}

void AlgorithmGame::addNewChildInTile(MTile* cell, const AttrMap& definition) {
    if (!cell) return;
    const std::string type = readAttr<std::string>(definition, "type", "");
    if (type == "block") {
        cell->addObject(definition);
        eraseChangerWithGem(cell, 0);
        if (cell->getChild<Gem*>()) cell->setTypeWaittingErase("gem", 0.05f);
    } else if (type == "cage") {
        // The cage closes over whatever the cell holds.
        cell->addObject(definition);
    }
}

// --- phase 8: block groups ---

void AlgorithmGame::updateBlock() {
    auto pending = attributes.find(GameKey::updateBlock);
    if (pending == attributes.end()) return;
    if (level && pending->second.getType() == engine::Value::Type::MAP) {
        const engine::ValueMap groups = pending->second.asValueMap();
        const engine::RefVector<MTile> blocks = level->getTilesHaveObjectName("block");
        for (const auto& [name, wholeGroup] : groups) {
            engine::RefVector<MTile> members;
            for (MTile* cell : blocks) {
                const Block* block = cell->getChild<Block*>();
                if (block && block->canChangeState() && block->getAttr<std::string>("group", "") == name)
                    members.pushBack(cell);
            }
            if (wholeGroup.asBool()) matchChangeStateBlockAllGroup(members);
            else matchChangeStateBlocksToActiveInGroup(members);
        }
    }
    attributes.erase(GameKey::updateBlock);
}

void AlgorithmGame::matchChangeStateBlockAllGroup(const engine::RefVector<MTile>& cells) {
    const engine::RefVector<MTile> members = cells;
    for (MTile* cell : members) {
        Block* block = cell->getChild<Block*>();
        if (!block) continue;
        block->changeState();
        if (!block->canThrough()) eraseMovingPieces(cell);
    }
}

void AlgorithmGame::matchChangeStateBlocksToActiveInGroup(const engine::RefVector<MTile>& cells) {
    if (cells.empty()) return;
    const engine::RefVector<MTile> members = cells;
    engine::RefVector<MTile> undrawn = members;
    while (!undrawn.empty()) {
        const std::size_t index = pickIndex(undrawn.size());
        MTile* cell = undrawn[index];
        undrawn.erase(index);
        Block* block = cell->getChild<Block*>();
        const bool advanced = block && block->canNextState();
        if (advanced) {
            block->changeState();
            if (!block->canThrough()) eraseMovingPieces(cell);
        }
        if (advanced) break;
    }
    if (!undrawn.empty()) return;
    // The group is used up: with "destroygroup" its blocks go one after another.
    const Block* first = members[0]->getChild<Block*>();
    if (!first || !first->getAttr<bool>("destroygroup", false)) return;
    const float step = RulesCache::get().normalStep;
    for (std::size_t k = 0; k < members.size(); ++k)
        members[k]->setTypeWaittingErase("block", step * static_cast<float>(k + 1));
}
