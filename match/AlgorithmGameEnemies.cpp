// Colour-collecting blocks, enemies and jumpers: how each answers a hit while a chain or a
// special gem is resolved, and its turn between moves (phases 10 to 12 of the phase chain).
// A hit only records what is to happen (attributes keys, `colourSprites`, erase timers);
// the turns act on the next settled frame.
#include "match/AlgorithmGame.h"

#include "board/BlockChangeColor.h"
#include "board/Cage.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Jumper.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/CellErase.h"
#include "match/RandomPick.h"

#include <algorithm>
#include <set>

namespace {

// Seconds after the hit at which a colour block that lost its last colour, and a stunned
// enemy hit again, disappear.
constexpr float kColourBlockEraseDelay = 0.2f;
constexpr float kEnemyEraseDelay = 0.1f;
// Seconds after the last landing at which the last jumper of the map disappears.
constexpr float kLastJumperEraseDelay = 0.2f;

std::string pointText(const MTile* cell) { return toStr<engine::Vec2>(cell->coord); }

// The text-keyed map under an attributes key (empty when absent or of another kind).
engine::ValueMap mapAt(const engine::ValueMap& attributes, const char* key) {
    auto it = attributes.find(key);
    if (it == attributes.end() || it->second.getType() != engine::Value::Type::MAP) return {};
    return it->second.asValueMap();
}

bool hasKey(const engine::ValueMap& attributes, const char* key, const std::string& entry) {
    auto it = attributes.find(key);
    return it != attributes.end() && it->second.getType() == engine::Value::Type::MAP &&
           it->second.asValueMap().count(entry) != 0;
}

std::string stateOf(const Enemy* enemy) { return enemy->getAttr<std::string>("state", ""); }

void setEnemyState(Enemy* enemy, const char* state) {
    enemy->attrs["state"] = state;
    enemy->setFrame();
}

// The kinds of gem an enemy may land on.
bool enemyCanLandOn(const Gem* gem) {
    return gem && (gem->state == "normal" || gem->state == "column" || gem->state == "row" || gem->isTypeGun());
}

// A gem of colour c becomes a plain piece of the catalogue's c, keeping its kind. A bomb
// also keeps its countdown: the catalogue entry knows nothing of it, and a bomb that lost
// it would go off on the very next move.
void recolourGem(Gem* gem, const std::string& colour) {
    const std::string state = gem->state;
    const bool bomb = state == "bom1" || state == "bom2";
    auto counter = gem->attrs.find("numBomb");
    const bool keepCounter = bomb && counter != gem->attrs.end();
    const std::string countdown = keepCounter ? counter->second : std::string();
    gem->reset();
    gem->attrs = MTile::getParamTileByName("gem", colour);
    if (keepCounter) gem->attrs["numBomb"] = countdown;
    gem->ids.assign(1, colour);
    gem->state = state;
    gem->setFrameDefault(0);
    gem->setup();
}

} // namespace

// --- reactions to a hit ---

void AlgorithmGame::matchUpdateBlockChangeColor(MTile* from, MTile* cell) {
    if (!from || !cell) return;
    BlockChangeColor* block = cell->getChild<BlockChangeColor*>();
    if (!block || block->ids.empty()) return;
    const Gem* gem = from->getChild<Gem*>();
    if (!gem) return;
    const std::vector<std::string> colours = gem->ids;
    for (const std::string& colour : colours) {
        // One entry per colour the gem carries, and only while the block still asks for it.
        if (std::find(block->ids.begin(), block->ids.end(), colour) == block->ids.end()) continue;
        engine::Sprite* knocked = block->eraseChild(colour);
        // The colour travels on its sprite; one without a picture still carries its name.
        if (!knocked) {
            knocked = engine::Sprite::create();
            knocked->setName(colour);
        }
        if (knocked->getParent()) knocked->removeFromParent();
        colourSprites.pushBack(knocked);
        if (!block->ids.empty()) continue;

        cell->setTypeWaittingErase("blockchangecolor", kColourBlockEraseDelay);
        engine::ValueMap recolour = mapAt(attributes, GameKey::blockChangeColor);
        for (MTile* around : getTilesSurround(cell->coord)) recolour[pointText(around)] = engine::Value(colour);
        recolour[pointText(cell)] = engine::Value(colour);
        attributes[GameKey::blockChangeColor] = engine::Value(recolour);
        break;
    }
}

void AlgorithmGame::matchStunEnemy(MTile* cell) {
    if (!cell) return;
    Enemy* enemy = cell->getChild<Enemy*>();
    if (!enemy) return;
    const std::string key = pointText(cell);
    // Each enemy reacts once per move.
    if (hasKey(attributes, GameKey::enemyCoordUpdated, key) || hasKey(attributes, GameKey::enemyCoordDestroy, key))
        return;
    const std::string state = stateOf(enemy);
    const engine::Value group(enemy->getAttr<std::string>("group", ""));
    if (state == "stun") {
        engine::ValueMap destroyed = mapAt(attributes, GameKey::enemyCoordDestroy);
        destroyed[key] = group;
        attributes[GameKey::enemyCoordDestroy] = engine::Value(destroyed);
        cell->setTypeWaittingErase("enemy", kEnemyEraseDelay);
    } else if (state == "nornal") {
        engine::ValueMap stunned = mapAt(attributes, GameKey::enemyCoordUpdated);
        stunned[key] = group;
        attributes[GameKey::enemyCoordUpdated] = engine::Value(stunned);
        setEnemyState(enemy, "stun");
    }
}

void AlgorithmGame::matchJumperRun(MTile* cell) {
    if (!level || !cell) return;
    // Every hit cell asks, and most hold no jumper: that is looked at first.
    const Jumper* jumper = cell->getChild<Jumper*>();
    if (!jumper || isPresent(GameKey::updateJumper) || jumper->getAttr<std::string>("state", "") != "active") return;
    engine::RefVector<MTile> others = level->getTilesHaveObjectName("jumper");
    others.eraseObject(cell);
    if (others.empty()) return;
    MTile* next = others[pickIndex(others.size())];
    cell->setTypeWaittingErase("jumper", 0);
    if (Jumper* landing = next->getChild<Jumper*>()) {
        landing->attrs["state"] = "active";
        landing->setFrame();
    }
    attributes[GameKey::updateJumper] = engine::Value(pointText(next));
}

// --- phase 10: colour-collecting blocks ---

void AlgorithmGame::matchBlockChangeColor() {
    if (isPresent(GameKey::blockChangeColor)) {
        const engine::ValueMap recolour = mapAt(attributes, GameKey::blockChangeColor);
        for (const auto& [point, colourValue] : recolour) {
            MTile* cell = level ? level->tileAt(strTo<engine::Vec2>(point)) : nullptr;
            if (!cell) continue;
            const std::string colour = colourValue.asString();
            if (Gem* gem = cell->getChild<Gem*>()) recolourGem(gem, colour);
            else if (cell->canAddTransformObject()) cell->addChild<Gem*>(colour);
        }
        attributes.erase(GameKey::blockChangeColor);
    }
    if (colourSprites.empty()) return;
    // Every knocked-off colour turns one plain gem of another colour; the candidates are
    // shared by the whole pass, so no gem is turned twice.
    engine::RefVector<MTile> candidates;
    if (level) candidates = level->tilesInScene;
    const engine::RefVector<engine::Sprite> sprites = colourSprites;
    for (engine::Sprite* sprite : sprites) {
        const std::string colour = sprite->getName();
        while (!candidates.empty()) {
            const std::size_t index = pickIndex(candidates.size());
            MTile* cell = candidates[index];
            candidates.erase(index);
            Gem* gem = cell->getChild<Gem*>();
            if (!gem || gem->state != "normal" || readAttr<std::string>(gem->attrs, "name", "") == colour) continue;
            recolourGem(gem, colour);
            break;
        }
        if (sprite->getParent()) sprite->removeFromParent();
    }
    colourSprites.clear();
}

// --- phase 11: enemies ---

void AlgorithmGame::updateEnemy() {
    if (!isNotOff(GameKey::isupdateEnemyNextTurn) || !isOn(GameKey::updateEnemyNextTurn)) return;
    matchChangeStateStunToNormalEnemy();
    matchChangeStateWaitToNormalEnemy();
    matchEnemyJump();
    setFlag(GameKey::updateEnemyNextTurn, false);
}

void AlgorithmGame::matchChangeStateStunToNormalEnemy() {
    const engine::RefVector<MTile> enemies = level ? level->getTilesHaveObjectName("enemy") : engine::RefVector<MTile>();
    if (enemies.empty()) {
        setFlag(GameKey::isupdateEnemyNextTurn, false);
        return;
    }
    // Enemies stunned by this move keep still until the next one.
    for (MTile* cell : enemies) {
        Enemy* enemy = cell->getChild<Enemy*>();
        if (enemy && stateOf(enemy) == "stun" && !hasKey(attributes, GameKey::enemyCoordUpdated, pointText(cell)))
            setEnemyState(enemy, "nornal");
    }
    attributes.erase(GameKey::enemyCoordUpdated);
}

void AlgorithmGame::matchChangeStateWaitToNormalEnemy() {
    const engine::ValueMap destroyed = mapAt(attributes, GameKey::enemyCoordDestroy);
    for (const auto& entry : destroyed) {
        const std::string group = entry.second.asString();
        engine::RefVector<MTile> candidates;
        if (level)
            for (MTile* cell : level->getTilesHaveObjectName("enemy")) {
                const Enemy* enemy = cell->getChild<Enemy*>();
                if (enemy && enemy->getAttr<std::string>("group", "") == group) candidates.pushBack(cell);
            }
        // One waiting enemy of the group wakes for each one destroyed, and clears its cell.
        while (!candidates.empty()) {
            const std::size_t index = pickIndex(candidates.size());
            MTile* cell = candidates[index];
            Enemy* enemy = cell->getChild<Enemy*>();
            if (stateOf(enemy) != "wait") {
                candidates.erase(index);
                continue;
            }
            setEnemyState(enemy, "nornal");
            eraseMovingPieces(cell);
            break;
        }
    }
    attributes.erase(GameKey::enemyCoordDestroy);
}

void AlgorithmGame::matchEnemyJump() {
    if (!level) return;
    const engine::RefVector<MTile> enemies = level->getTilesHaveObjectName("enemy");
    const engine::RefVector<MTile> gems = level->getTilesHaveObjectName("gem");
    // A cell takes one enemy: two landing together, or one landing on a waiting enemy,
    // would push the other out of the board.
    std::set<const MTile*> taken;
    for (MTile* cell : enemies) {
        Enemy* enemy = cell->getChild<Enemy*>();
        if (!enemy || stateOf(enemy) != "nornal") continue;
        engine::RefVector<MTile> landings;
        for (MTile* target : gems) {
            if (taken.count(target) || target->getChild<Enemy*>() || target->getChild<Cage*>()) continue;
            if (enemyCanLandOn(target->getChild<Gem*>())) landings.pushBack(target);
        }
        if (landings.empty()) continue;
        MTile* target = landings[pickIndex(landings.size())];
        taken.insert(target);
        eraseMovingPieces(target);
        engine::Vec2 start;
        if (enemy->sprite && cell->tileSprite && target->tileSprite)
            start = target->tileSprite->convertToNodeSpace(cell->tileSprite->convertToWorldSpace(enemy->sprite->getPosition()));
        // The enemy leaves its cell without going back to its pool; gravity refills the cell.
        cell->children.erase("enemy");
        target->addChild("enemy", enemy, start, false, 0);
    }
}

// --- phase 12: jumpers ---

void AlgorithmGame::matchUpdateJumper() {
    if (!isNotOff(GameKey::isupdateJumper) || !isPresent(GameKey::updateJumper)) return;
    const engine::Value& landing = attributes[GameKey::updateJumper];
    const engine::Vec2 coord =
        strTo<engine::Vec2>(landing.getType() == engine::Value::Type::STRING ? landing.asString() : std::string());
    for (const char* ray : {"clearCross_TL", "clearCross_TR", "clearCross_BR", "clearCross_BL"})
        matchClearCross(ray, coord, 0);
    const engine::RefVector<MTile> shown = level ? level->getTilesHaveObjectName("jumper") : engine::RefVector<MTile>();
    if (shown.empty()) {
        setFlag(GameKey::isupdateJumper, false);
        return;
    }
    // The last jumper of the map disappears after its last landing.
    if (shown.size() == 1 && level->getTilesHaveObjectName_AllMap("jumper").size() == 1)
        shown[0]->setTypeWaittingErase("jumper", kLastJumperEraseDelay);
    attributes.erase(GameKey::updateJumper);
}
