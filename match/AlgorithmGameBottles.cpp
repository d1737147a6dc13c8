// The between-move turns of bottles, mission items, the scrolling window and the
// gem-to-block converters: phases 1, 2, 9, 13, 14 and 15 of the phase chain. They work on
// the shown window and reach the rest of the game through the cells, the HUD's "item"
// value and the level's window rows, which the board layer follows.
#include "match/AlgorithmGame.h"

#include "board/Block.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ConvertGemToBlock.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "board/Tele.h"
#include "engine/base/Log.h"
#include "match/CellErase.h"
#include "match/Hud.h"
#include "match/LevelWindow.h"
#include "match/RandomPick.h"
#include "services/GameConstants.h"
#include "services/Kit.h"

#include <algorithm>

namespace {

// The bottles of the window in turn: those after the last collector first, then those up
// to and including it (all in window order when it is not among them).
engine::RefVector<MTile> bottlesInTurn(const engine::RefVector<MTile>& bottles, const MTile* lastCollector) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < bottles.size(); ++i)
        if (bottles[i] == lastCollector) from = i + 1;
    engine::RefVector<MTile> order;
    for (std::size_t k = 0; k < bottles.size(); ++k) order.pushBack(bottles[(from + k) % bottles.size()]);
    return order;
}

} // namespace

// --- phase 1: bottles before activation ---

void AlgorithmGame::matchUpdateBottlePreActive() {
    if (!level || !isNotOff(GameKey::isupdatebottlepreactive) || !isOn(GameKey::updatebottlepreactive)) return;
    const engine::RefVector<MTile> bottles = level->getTilesHaveObjectName("bottle");
    if (bottles.empty()) {
        setFlag(GameKey::isupdatebottlepreactive, false);
        return;
    }
    for (MTile* cell : bottles)
        if (Bottle* bottle = cell->getChild<Bottle*>(); bottle && !bottle->isActive()) bottle->reduceInPreActiveState(1);
    setFlag(GameKey::updatebottlepreactive, false);
}

// --- phase 2: active bottles take the special gems of the move ---

void AlgorithmGame::matchUpdateBottleActive() {
    if (!level) return;
    // Each round hands the units out; bottles that fill burst and their units go round
    // the others in the next round, until no bottle fills. A bursting bottle's erase is
    // pending, so it never takes part again and the rounds end.
    while (isNotOff(GameKey::isupdatebottlepreactive) && isPresent(GameKey::numberGemSpecialCreate)) {
        int units = getAttr<int>(GameKey::numberGemSpecialCreate, 0);
        if (units <= 0) return;
        const engine::RefVector<MTile> order = bottlesInTurn(level->getTilesHaveObjectName("bottle"), lastBottleTile);
        engine::RefVector<MTile> full;
        bool handedOut = true;
        while (handedOut && units > 0) {
            handedOut = false;
            for (MTile* cell : order) {
                Bottle* bottle = cell->getChild<Bottle*>();
                if (!bottle || !cell->waitingErase.empty() || !cell->childReadyNextTurn() || !bottle->isActive())
                    continue;
                if (bottle->isCollectFull()) {
                    if (!full.contains(cell)) full.pushBack(cell);
                    continue;
                }
                bottle->collectInActiveState(1);
                lastBottleTile = cell;
                if (bottle->isCollectFull() && !full.contains(cell)) full.pushBack(cell);
                handedOut = true;
                if (--units == 0) break;
            }
        }
        if (full.empty()) {
            attributes[GameKey::numberGemSpecialCreate] = engine::Value(units);
            return;
        }
        for (MTile* cell : full) {
            units += cell->getChild<Bottle*>()->getAttr<int>("numcollect", 0);
            cell->setTypeWaittingErase("bottle", 0);
        }
        attributes[GameKey::numberGemSpecialCreate] = engine::Value(units);
    }
}

// --- phase 9: items reaching the bottom ---

void AlgorithmGame::matchEateItem() {
    if (!level) return;
    const LevelWindow w = windowOf(level);
    for (int row = w.startRow; row < w.endRow; ++row) {
        bool realRow = false;
        for (int column = w.startColumn; column < w.endColumn; ++column) {
            MTile* cell = level->tileAt(column, row);
            if (!cell || cell->getChild<NullObject*>() || cell->getChild<Tele*>()) continue;
            realRow = true;
            if (!cell->getChild<Item*>()) continue;
            cell->setTypeWaittingErase("item", 0.1f);
            if (!hud) continue;
            const int collected = hud->getValueAttr("item", engine::Value()) + 1;
            hud->setValueAttr("item", collected);
            auto target = level->missions.find("item");
            const int wanted = target == level->missions.end() ? 0 : target->second.asInt();
            if (collected < wanted) attributes[GameKey::addNewItemMission] = engine::Value(toStr<engine::Vec2>(cell->coord));
        }
        if (realRow) break;
    }
}

// --- phase 13: the window scrolls down ---

void AlgorithmGame::matchScrollMap() {
    if (!level || level->scrollMap.first.empty() || !isOn(GameKey::scrollMap)) return;
    const LevelWindow w = windowOf(level);
    if (w.startRow > 0) {
        // Only named blocks hold the window; any other kind scrolls as if none were left.
        const bool blockTargets = level->scrollMap.first == "block";
        auto rowHasTarget = [&](int row) {
            if (!blockTargets) return false;
            for (int column = w.startColumn; column < w.endColumn; ++column) {
                const MTile* cell = level->tileAt(column, row);
                const Block* block = cell ? cell->getChild<Block*>() : nullptr;
                if (block && block->getAttr<std::string>("name", "") == level->scrollMap.second) return true;
            }
            return false;
        };
        int topTarget = -1;
        for (int row = w.endRow - 1; row >= w.startRow && topTarget < 0; --row)
            if (rowHasTarget(row)) topTarget = row;
        if (topTarget <= w.startRow) {
            int anchor = w.startRow;
            for (int row = w.startRow - 1; row >= 0; --row)
                if (rowHasTarget(row)) {
                    anchor = row;
                    break;
                }
            // The anchor row becomes the window's second row from the bottom when targets
            // stand on its bottom row, its third otherwise.
            const int startRow = std::max(0, anchor - (topTarget == w.startRow ? 1 : 2));
            const int endRow = std::min(startRow + Level::kWindowRows, level->getAttr<int>(LEVEL_NUMBER_ROW));
            level->setAttr<int>(LEVEL_START_ROW, startRow);
            level->setAttr<int>(LEVEL_END_ROW, endRow);
            level->updateAllTilesInScene();
            // Objects coming into view take their turns again.
            for (const char* key : {GameKey::isupdateJumper, GameKey::isconvertgemtoBlock, GameKey::isupdateEnemyNextTurn,
                                    GameKey::isupdatebottlepreactive, GameKey::iscanSwap, GameKey::iscanBlockEatGem})
                setFlag(key, true);
        }
    }
    setFlag(GameKey::scrollMap, false);
}

// --- phase 14: a new mission item enters the top row ---

void AlgorithmGame::matchAddItemMission() {
    auto pending = attributes.find(GameKey::addNewItemMission);
    if (!level || pending == attributes.end()) return;
    const MTile* collectedAt = level->tileAt(strTo<engine::Vec2>(pending->second.asString()));
    if (collectedAt && collectedAt->getChild<Item*>()) return;
    const LevelWindow w = windowOf(level);
    engine::RefVector<MTile> candidates;
    for (int column = w.startColumn; column < w.endColumn; ++column) {
        MTile* cell = level->tileAt(column, w.endRow - 1);
        if (cell && cell->getChild<Gem*>() && !cell->getChild<Cage*>()) candidates.pushBack(cell);
    }
    // No room in the top row: the item waits for a later idle frame.
    if (candidates.empty()) return;
    MTile* cell = candidates[pickIndex(candidates.size())];
    eraseChangerWithGem(cell, 0.1f);
    cell->setTypeWaittingErase("gem", 0);
    cell->addChild<Item*>();
    attributes.erase(GameKey::addNewItemMission);
}

// --- phase 15: gem-to-block converters ---

void AlgorithmGame::matchConvertGemToBlock() {
    if (!level || !isNotOff(GameKey::isconvertgemtoBlock) || !isOn(GameKey::convertgemtoBlock)) return;
    const engine::RefVector<MTile> converters = level->getTilesHaveObjectName("convertgemtoblock");
    if (converters.empty()) {
        setFlag(GameKey::isconvertgemtoBlock, false);
        return;
    }
    engine::RefVector<MTile> active;
    for (MTile* cell : converters)
        if (const auto* converter = cell->getChild<ConvertGemToBlock*>();
            converter && converter->getAttr<std::string>("state", "") == "active")
            active.pushBack(cell);

    for (MTile* cell : active) {
        ConvertGemToBlock* converter = cell->getChild<ConvertGemToBlock*>();
        if (!converter) continue;
        const std::string group = converter->getAttr<std::string>("group", "");
        const int index = converter->getAttr<int>("index", 0);
        ConvertGemToBlock* next = nullptr;
        ConvertGemToBlock* first = nullptr;
        for (MTile* other : converters) {
            ConvertGemToBlock* candidate = other->getChild<ConvertGemToBlock*>();
            if (!candidate || candidate->getAttr<std::string>("group", "") != group) continue;
            const int otherIndex = candidate->getAttr<int>("index", 0);
            if (otherIndex == index + 1 && !next) next = candidate;
            if (otherIndex == 1) first = candidate;
        }
        // A converter with no one to pass the mark to keeps it.
        if (ConvertGemToBlock* successor = next ? next : first) {
            converter->attrs["state"] = "wait";
            successor->attrs["state"] = "active";
            converter->setFrame();
            successor->setFrame();
        }
        if (!cell->getChild<Gem*>() || cell->getChild<Cage*>()) continue;
        if (converter->blockDefinitions.empty()) {
            engine::log("converter at %s has no block to make; its gem stays", toStr<engine::Vec2>(cell->coord).c_str());
            continue;
        }
        eraseChangerWithGem(cell, 0.1f);
        cell->setTypeWaittingErase("gem", 0.1f);
        const int pick = Kit::randomInt(0, static_cast<int>(converter->blockDefinitions.size()) - 1);
        const AttrMap definition = converter->blockDefinitions[static_cast<std::size_t>(pick)];
        if (Block* block = cell->addChild<Block*>(definition); block && block->getAttr<bool>("eat", false))
            setFlag(GameKey::iscanBlockEatGem, true);
    }
    setFlag(GameKey::convertgemtoBlock, false);
}
