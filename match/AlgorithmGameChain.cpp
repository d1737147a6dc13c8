// Chain resolution: a released chain becomes scores, erase timers, hits on the objects
// around it, special-gem markers and the row, column or cross clear through its last cell.
// Nothing is removed here: every object to go gets an erase timer in its cell.
#include "match/AlgorithmGame.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmTransform.h"
#include "match/CellErase.h"
#include "match/Hud.h"
#include "match/LineGem.h"
#include "match/RandomPick.h"
#include "match/RulesCache.h"
#include "match/RulesData.h"
#include "services/Kit.h"
#include "services/Sound.h"


namespace {

constexpr const char* kMarkerLayout = "cos/effect/addAtGemCanCreateSpecialGem.csb";
// Speed of a marker flying to the gem it turns special, in points per second.
constexpr float kMarkerSpeed = 800.0f;

engine::Vec2 centreOf(const MTile* cell) { return cell->tileSprite ? cell->tileSprite->getPosition() : engine::Vec2{}; }

// The "effect" attribute of a board object (every object keeps its attributes in `attrs`).
template <typename T>
std::string effectOf(const T* object) {
    return object ? readAttr<std::string>(object->attrs, "effect", "") : std::string();
}

} // namespace

std::vector<int> AlgorithmGame::getSpecialGemData() const { return RulesData::_specialGemData; }

void AlgorithmGame::matchTilesSelected(const engine::RefVector<MTile>& selected, bool quiet) {
    const engine::RefVector<MTile> cells = selected;
    for (const std::string& flag : perMoveFlags()) attributes[flag] = engine::Value(true);
    AlgorithmTransform::getInstance()->attributes["transformpath"] = engine::Value(true);
    if (cells.empty()) return;

    if (hud) hud->checkMissionConnectGem(cells);
    matchClearByGun(cells, 0);
    matchScoreConnect(cells);
    matchEraseTilesByNormalGem(cells, 0);

    const std::size_t n = cells.size();
    // The moment the chain's last gem is erased: its line starts then.
    const float lineStart = RulesCache::get().normalStep * static_cast<float>(n);

    int markers = 0;
    for (int threshold : RulesData::_specialGemData) {
        if (threshold < 1 || static_cast<std::size_t>(threshold) > n) continue;
        engine::Node* marker = Factory::getNodeCSB(kMarkerLayout, true);
        // The marker carries the special gem even when its picture is missing.
        if (!marker) marker = engine::Node::create();
        if (marker->getParent()) marker->removeFromParentAndCleanup(false);
        marker->setPosition(centreOf(cells[static_cast<std::size_t>(threshold) - 1]));
        if (effectNode) effectNode->addChild(marker);
        specialGemMarkers.pushBack(marker);
        ++markers;
    }
    attributes[GameKey::numberGemSpecialCreate] = engine::Value(markers);

    const engine::RefVector<MTile> lineGems = getTilesHaveGemClearCR(cells);
    if (lineGems.empty()) return;
    const engine::Vec2 last = cells.back()->coord;
    if (lineGems.size() >= 2 && !quiet) {
        matchClearColumnAtCoord(last, lineStart, true, false);
        matchClearRowAtCoord(last, lineStart, true, false);
        Sound::share()->PlaySoundEffect("elec", false);
        return;
    }
    Gem* first = lineGems.front()->getChild<Gem*>();
    if (first->state == "column")
        matchClearColumnAtCoord(last, lineStart, false, false);
    else
        matchClearRowAtCoord(last, lineStart, false, false);
    if (!quiet) Sound::share()->PlaySoundEffect("elec", false);
}

void AlgorithmGame::matchClearByGun(const engine::RefVector<MTile>& selected, float delay) {
    const engine::RefVector<MTile> cells = selected;
    const float step = RulesCache::get().normalStep;
    // A gun in the chain fires at the moment its own cell is erased.
    for (std::size_t k = 1; k <= cells.size(); ++k)
        matchClearByGunAtCoord(cells[k - 1]->coord, delay + step * static_cast<float>(k));
}

void AlgorithmGame::matchScoreConnect(const engine::RefVector<MTile>& selected) {
    const engine::RefVector<MTile> cells = selected;
    const RulesCache& rules = RulesCache::get();
    int lineGems = 0;
    for (MTile* cell : cells) lineGems += isLineGem(cell->getChild<Gem*>()) ? 1 : 0;
    const int bonus = lineGems >= 2 ? rules.columnAndRowBonus : 0;
    int last = 0;
    const std::size_t n = cells.size();
    for (std::size_t i = 1; i <= n; ++i) {
        MTile* cell = cells[i - 1];
        int score = cell->getChild<Slime*>() ? rules.slime : 0;
        if (lineGems > 0 && i == n) {
            // The last cell of a chain with a line gem: the line bonus plus the range score
            // the cell before it earned.
            score += rules.columnOrRowMain + last;
        } else {
            for (const auto& [range, value] : rules.rangeScores) {
                if (range.first <= static_cast<float>(i) && static_cast<float>(i) <= range.second) {
                    last = value + bonus;
                    score += last;
                    break;
                }
            }
        }
        if (score >= 1) addLabelScore(score, centreOf(cell), rules.normalStep * static_cast<float>(i - 1));
    }
}

namespace {

// What a hit does to a block: destruction, the eating rule and its state change. Answers
// whether the block is to be destroyed (the caller scores and shows it).
bool hitBlock(AlgorithmGame& rules, MTile* cell, Block* block, float delay, bool queueGroupChange) {
    bool destroyed = false;
    if (block->getAttr<bool>("destroy", false)) {
        cell->setTypeWaittingErase("block", delay);
        rules.addParticleNode(effectOf(block), "", centreOf(cell), delay, -1);
        destroyed = true;
    }
    // No block eats a gem in a turn in which an eating block was hit.
    if (block->getAttr<bool>("eat", false)) rules.attributes[GameKey::canBlockEatGem] = engine::Value(false);
    if (block->canChangeState() && block->isStateCheck()) {
        const bool wholeGroup = block->changeStateAllGroup();
        if (wholeGroup && !queueGroupChange) return destroyed;
        engine::ValueMap updates;
        auto pending = rules.attributes.find(GameKey::updateBlock);
        if (pending != rules.attributes.end()) updates = pending->second.asValueMap();
        updates[block->getAttr<std::string>("group", "")] = engine::Value(wholeGroup);
        rules.attributes[GameKey::updateBlock] = engine::Value(updates);
        if (!wholeGroup) {
            block->changeState();
            if (!block->canThrough()) eraseMovingPieces(cell);
        }
    }
    return destroyed;
}

} // namespace

void AlgorithmGame::matchEraseTilesByNormalGem(const engine::RefVector<MTile>& selected, float delay) {
    const engine::RefVector<MTile> cells = selected;
    const RulesCache& rules = RulesCache::get();
    for (std::size_t k = 1; k <= cells.size(); ++k) {
        MTile* cell = cells[k - 1];
        const float at = delay + rules.normalStep * static_cast<float>(k);
        Gem* gem = cell->getChild<Gem*>();
        if (Cage* cage = cell->getChild<Cage*>()) {
            cell->setTypeWaittingErase("cage", at);
            addParticleNode(effectOf(cage), "", centreOf(cell), at, -1);
            if (gem) gem->setFrameDefault(0);
            // A cage that stops lines also keeps the hit from its neighbours.
            if (!cage->getAttr<bool>("through", true) || !gem) continue;
        } else {
            if (!gem) continue;
            if (Slime* slime = cell->getChild<Slime*>()) {
                cell->setTypeWaittingErase("slime", at);
                addParticleNode(effectOf(slime), "", centreOf(cell), at, 100);
            }
            eraseChangerWithGem(cell, at);
            cell->setTypeWaittingErase("gem", at);
            addParticleNode(effectOf(gem), "jewel_score", centreOf(cell), at, -1);
        }
        // A neighbour next to several chain cells is hit once for each of them.
        const int column = static_cast<int>(cell->coord.x);
        const int row = static_cast<int>(cell->coord.y);
        for (MTile* neighbour : getTilesSurroundSameColumnOrRow(column, row)) {
            if (cells.contains(neighbour)) continue;
            if (Block* block = neighbour->getChild<Block*>()) {
                if (hitBlock(*this, neighbour, block, at, true)) addLabelScore(rules.block, centreOf(neighbour), at);
            }
            matchUpdateBlockChangeColor(cell, neighbour);
            matchStunEnemy(neighbour);
            matchJumperRun(neighbour);
        }
    }
}

void AlgorithmGame::matchEraseTilesBySpecialGem(MTile* centre, const engine::RefVector<MTile>& hit, float delay) {
    // A copy, so the list stays whole whatever the hits do to the caller's.
    const engine::RefVector<MTile> cells = hit;
    if (!cells.empty()) matchEraseTilesBySpecialGem(centre, &*cells.begin(), cells.size(), delay);
}

void AlgorithmGame::matchEraseTilesBySpecialGem(MTile* centre, MTile* const* cells, std::size_t count, float delay) {
    const RulesCache& rules = RulesCache::get();
    for (std::size_t k = 1; k <= count; ++k) {
        MTile* cell = cells[k - 1];
        const float at = delay + rules.specialStep * static_cast<float>(k);
        Gem* gem = cell->getChild<Gem*>();
        if (Cage* cage = cell->getChild<Cage*>()) {
            cell->setTypeWaittingErase("cage", at);
            addParticleNode(effectOf(cage), "", centreOf(cell), at, -1);
            if (gem) gem->setFrameDefault(0);
        } else if (gem) {
            if (Slime* slime = cell->getChild<Slime*>()) {
                cell->setTypeWaittingErase("slime", at);
                addParticleNode(effectOf(slime), "", centreOf(cell), at, -1);
            }
            eraseChangerWithGem(cell, at);
            cell->setTypeWaittingErase("gem", at);
            gem->setEreaseBySpecialGem(true);
        }
        // The clears score their cells themselves; a special gem never queues a group change.
        if (Block* block = cell->getChild<Block*>()) hitBlock(*this, cell, block, at, false);
        matchUpdateBlockChangeColor(centre, cell);
        matchStunEnemy(cell);
        matchJumperRun(cell);
    }
}

engine::RefVector<MTile> AlgorithmGame::getTilesHaveGemClearCR(const engine::RefVector<MTile>& cells) const {
    engine::RefVector<MTile> found;
    for (MTile* cell : cells)
        if (isLineGem(cell->getChild<Gem*>())) found.pushBack(cell);
    return found;
}

void AlgorithmGame::matchAddSpecialGem() {
    if (specialGemMarkers.empty()) return;
    engine::RefVector<MTile> candidates;
    if (level) candidates = level->getTilesHaveObjectName("gem");
    const engine::RefVector<engine::Node> markers = specialGemMarkers;
    for (engine::Node* marker : markers) {
        MTile* picked = nullptr;
        while (!candidates.empty()) {
            const std::size_t index = pickIndex(candidates.size());
            MTile* cell = candidates[index];
            Gem* gem = cell->getChild<Gem*>();
            if (!gem || gem->state != "normal" || cell->getChild<Cage*>() || cell->getChild<ChangeType*>()) {
                candidates.erase(index);
                continue;
            }
            picked = cell;
            break;
        }
        if (!picked) {
            marker->removeFromParent();
            continue;
        }
        Gem* gem = picked->getChild<Gem*>();
        gem->state = Kit::randomInt(0, 1) == 1 ? "row" : "column";
        const engine::Vec2 target = centreOf(picked);
        const float flight = marker->getPosition().distance(target) / kMarkerSpeed;
        marker->runAction(engine::Sequence::create(engine::MoveTo::create(flight, target), engine::RemoveSelf::create()));
        gem->setFrameDefault(flight);
    }
    attributes.erase(GameKey::numberGemSpecialCreate);
    specialGemMarkers.clear();
}
