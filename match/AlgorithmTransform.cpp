// The settling pass: falling (with teleport exits), refill, diagonal fill and item slides.
// The conveyor step lives in AlgorithmTransformBelts.cpp.
#include "match/AlgorithmTransform.h"

#include "board/Item.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "board/Block.h"
#include "board/Tele.h"
#include "engine/render/Sprite.h"
#include "match/LevelWindow.h"
#include "services/GameConstants.h"

#include <functional>

namespace {

bool hasMovables(const MTile* cell) { return cell->hasTypeTransform(); }

// A cell without a teleport yields an empty string, so comparing the result with "in" or "out" is
// false for ordinary cells and callers need no separate null test.
std::string teleState(const MTile* cell) {
    Tele* tele = cell->getChild<Tele*>();
    return tele ? tele->getAttr<std::string>("state", "") : "";
}

bool isTeleOut(const MTile* cell) { return teleState(cell) == "out"; }

// Ready to give its pieces away this pass.
bool readyToGive(const MTile* cell) { return cell->childDynamicCanTransform() && cell->childReadyUpdate(); }

} // namespace

AlgorithmTransform* AlgorithmTransform::getInstance() {
    static AlgorithmTransform* instance = new AlgorithmTransform();
    return instance;
}

void AlgorithmTransform::reset() { attributes.clear(); }

// Reading an absent key returns the caller's default and adds nothing to the map. Only int and
// bool have a definition: getAttr with another type compiles but does not link until a
// specialization is added.
template <>
int AlgorithmTransform::getAttr<int>(const std::string& key, const int& defaultValue) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : it->second.asInt();
}

template <>
bool AlgorithmTransform::getAttr<bool>(const std::string& key, const bool& defaultValue) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : it->second.asBool();
}

bool AlgorithmTransform::matchTransForm() {
    if (!level) return false;
    // All four steps run every pass, whatever the earlier ones did.
    bool fell = matchesFallingDown();
    // Refill comes after the fall, so a top cell that has just handed its piece down can get a new
    // one in the same pass. The diagonal steps come last and see only the room that straight
    // falling and refill left.
    bool added = matchesNewTiles();
    bool slid = matchesFallingCross();
    bool items = matchesItemFalling();
    return fell || added || slid || items;
}

// Readiness is not tested here; callers must have checked that `from` may give and `to` may
// receive. If there are no movables or either sprite is absent, both cells stay as they were.
void AlgorithmTransform::moveObjects(MTile* from, MTile* to) {
    auto movables = from->getTilesHaveTypeTransform();
    if (movables.empty() || !from->tileSprite || !to->tileSprite) return;
    // The two positions belong to different sprites, so the point goes through world space.
    // Without this the piece would jump to the same local spot in its new cell instead of starting
    // where it was drawn.
    engine::Vec2 world =
        from->tileSprite->convertToWorldSpace(from->getPositionTileTransform(movables.begin()->first));
    engine::Vec2 start = to->tileSprite->convertToNodeSpace(world);
    // `movables` is a local copy, so erasing from the cell's children does not disturb this loop.
    for (const auto& [key, object] : movables) {
        from->children.erase(key);
        to->addChild(key, object, start, false, 0);
    }
}

bool AlgorithmTransform::matchesFallingDown() {
    if (!level) return false;
    const LevelWindow w = windowOf(level);
    const engine::Vec2 exitStart(MTile::_tileSize.width / 2, MTile::_tileSize.height);
    bool moved = false;
    for (int c = w.startColumn; c < w.endColumn; ++c) {
        // Rows go from the bottom up, so one pass can shift a whole stack by one cell: with row 0
        // empty and ready pieces in rows 1 and 2, row 0 takes from row 1, then row 1, now empty,
        // takes from row 2. Going downwards, the gap would climb only one row per pass.
        for (int r = w.startRow; r < w.endRow; ++r) {
            MTile* cell = level->tileAt(c, r);
            if (!cell || !cell->canAddTransformObject()) continue;
            if (isTeleOut(cell)) {
                // An exit takes nothing from above. It is fed from the entrances of its group
                // only, and by one of them per pass: a second hand-off would replace (and pool)
                // the piece the first one brought.
                int group = cell->getChild<Tele*>()->getAttr<int>("group", 0);
                for (MTile* entrance : level->getTilesHaveObjectName("tele")) {
                    if (entrance == cell || teleState(entrance) != "in") continue;
                    if (entrance->getChild<Tele*>()->getAttr<int>("group", 0) != group) continue;
                    // A matching entrance that is not ready, or for which haveChildThrowTele is
                    // true, ends the search for this exit until the next pass. One with nothing
                    // movable is merely passed over in favour of the next entrance.
                    if (!readyToGive(entrance) || entrance->haveChildThrowTele(group)) break;
                    auto movables = entrance->getTilesHaveTypeTransform();
                    if (movables.empty()) continue;
                    for (const auto& [key, object] : movables) {
                        entrance->children.erase(key);
                        cell->addChild(key, object, exitStart, true, group);
                    }
                    moved = true;
                    break;
                }
                continue;
            }
            // The top row has no source inside the window; matchesNewTiles supplies it.
            if (r + 1 >= w.endRow) continue;
            MTile* above = level->tileAt(c, r + 1);
            // The straight fall asks childDynamicCanFallingDown, while readyToGive asks
            // childDynamicCanTransform, so that helper cannot replace this test.
            if (above && above->childDynamicCanFallingDown() && above->childReadyUpdate() && hasMovables(above)) {
                moveObjects(above, cell);
                moved = true;
            }
        }
    }
    return moved;
}

bool AlgorithmTransform::matchesNewTiles() {
    if (!level) return false;
    const LevelWindow w = windowOf(level);
    const float cellWidth = MTile::_tileSize.width;
    const float cellHeight = MTile::_tileSize.height;
    bool added = false;
    bool closed[Level::kMaxColumns] = {};
    auto addInto = [&](MTile* cell, const engine::Vec2& start) {
        // Success is judged by comparing the children before and after, so a call to addNewChild
        // that leaves the cell unchanged does not make the pass report movement.
        auto before = cell->children;
        level->addNewChild(cell, start);
        if (cell->children != before) added = true;
    };
    for (int r = w.endRow - 1; r >= w.startRow; --r) {
        for (int c = w.startColumn; c < w.endColumn; ++c) {
            // The range test comes first because `closed` has a fixed size and is indexed by
            // column.
            if (c < 0 || c >= Level::kMaxColumns || closed[c]) continue;
            MTile* cell = level->tileAt(c, r);
            if (!cell) continue;
            if (cell->getChild<NullObject*>()) {
                // New pieces drop through gaps in the board's outline, not through walls.
                if (cell->getChild<Block*>() || cell->getAttr<bool>("nochild")) closed[c] = true;
                continue;
            }
            // The first real cell from the top settles the whole column, even if it cannot take a
            // piece. With row 8 full and row 7 empty, nothing is added; the hole at row 7 is left
            // to the falling steps.
            closed[c] = true;
            if (isTeleOut(cell)) continue;  // fed by the teleport step below
            // The start lies one full cell above the middle of the target: for a height of 80, y
            // is 120 where the middle is 40.
            if (cell->canAddTransformObject()) addInto(cell, {cellWidth / 2, 1.5f * cellHeight});
        }
    }
    auto teleports = level->getTilesHaveObjectName("tele");
    for (MTile* exitCell : teleports) {
        if (!isTeleOut(exitCell) || !exitCell->canAddTransformObject()) continue;
        std::string group = exitCell->getChild<Tele*>()->getAttr<std::string>("group", "");
        // An exit that shares its group with an entrance waits for pieces from there; only an exit
        // without one is given new pieces here.
        bool fedThroughTeleport = false;
        for (MTile* other : teleports)
            if (teleState(other) == "in" && other->getChild<Tele*>()->getAttr<std::string>("group", "") == group)
                fedThroughTeleport = true;
        if (!fedThroughTeleport) addInto(exitCell, {cellWidth / 2, cellHeight});
    }
    return added;
}

bool AlgorithmTransform::haveTitleWaitingRemoveAtColumn(int column) const {
    if (!level) return false;
    const LevelWindow w = windowOf(level);
    for (int r = w.startRow; r < w.endRow; ++r)
        if (MTile* cell = level->tileAt(column, r); cell && !cell->waitingErase.empty()) return true;
    return false;
}

bool AlgorithmTransform::matchesFallingCross() {
    if (!level) return false;
    const LevelWindow w = windowOf(level);
    bool moved = false;
    // Only a cell without a movable piece can be filled: a column without one is passed over
    // at once (the common case of a settling board).
    auto hasRoom = [&](int c) {
        for (int r = w.startRow; r < w.endRow; ++r)
            if (MTile* cell = level->tileAt(c, r); cell && !cell->isTileHaveChildTranform()) return true;
        return false;
    };
    for (int c = w.startColumn; c < w.endColumn; ++c) {
        // The pending-erase test covers the receiving column only, not the neighbours that would
        // give the piece.
        if (!hasRoom(c) || haveTitleWaitingRemoveAtColumn(c)) continue;
        // Set while scanning downwards when the cells below are cut off from straight falling. For
        // example, with row 5 blocked and rows 4 and 3 empty, filling row 4 clears it, so row 3 is
        // left for the straight fall; if row 4 cannot be filled, row 3 is tried as well.
        bool blocker = false;
        for (int r = w.endRow - 1; r >= w.startRow; --r) {
            MTile* cell = level->tileAt(c, r);
            if (!cell) continue;
            if (!cell->isTileCanTranform() || !cell->childDynamicCanTransform()) {
                blocker = true;
            } else if (!blocker) {
                // Pieces reaching an entrance leave through its exit, so the cells below it count
                // as cut off too.
                if (cell->haveChildTeleIn()) blocker = true;
            } else if (cell->isTileHaveChildTranform()) {
                // This piece can itself drop into the cells below, so they need no diagonal fill.
                blocker = false;
            } else {
                // An empty cell in the shadow of a blocker: fill it from the side tried first,
                // then from the other one.
                bool fromLeft = false;
                bool filled = false;
                // `fromLeft` ends up naming the side that worked. If left is preferred but only
                // the right gives, it stays false, and the next empty cell tries the right first.
                if (preferLeftToRight) {
                    filled = fromLeft = matchesFallingCross_LR(cell);
                    if (!filled) filled = matchesFallingCross_RL(cell);
                } else {
                    filled = matchesFallingCross_RL(cell);
                    if (!filled) filled = fromLeft = matchesFallingCross_LR(cell);
                }
                if (filled) {
                    blocker = false;
                    preferLeftToRight = fromLeft;
                    moved = true;
                }
            }
        }
    }
    return moved;
}

namespace {

// The side fill of `cell` from the column `side` (-1 left, +1 right).
bool fillFromSide(Level* level, MTile* cell, int side, const std::function<void(MTile*, MTile*)>& move) {
    int c = static_cast<int>(cell->coord.x);
    int r = static_cast<int>(cell->coord.y);
    if (side < 0 && c <= 0) return false;
    // In a level of 9 columns, column 8 has no right neighbour, since 8 + 1 reaches 9.
    if (side > 0 && c + 1 >= level->getAttr<int>(LEVEL_NUMBER_COLUMN)) return false;
    MTile* beside = level->tileAt(c + side, r);
    // The cell beside the target must be ready as well, though it gives nothing: the piece comes
    // from the cell above it.
    if (!beside || !readyToGive(beside)) return false;
    MTile* source = level->tileAt(c + side, r + 1);
    if (!source) return false;
    // A piece on a teleport entrance may slide off sideways only if the cell straight above the
    // target exists and passes isTileCanTranform.
    if (source->haveChildTeleIn()) {
        MTile* above = level->tileAt(c, r + 1);
        if (!above || !above->isTileCanTranform()) return false;
    }
    if (!readyToGive(source) || !hasMovables(source)) return false;
    move(source, cell);
    return true;
}

} // namespace

bool AlgorithmTransform::matchesFallingCross_LR(MTile* cell) {
    if (!level || !cell) return false;
    return fillFromSide(level, cell, -1, [this](MTile* from, MTile* to) { moveObjects(from, to); });
}

bool AlgorithmTransform::matchesFallingCross_RL(MTile* cell) {
    if (!level || !cell) return false;
    return fillFromSide(level, cell, +1, [this](MTile* from, MTile* to) { moveObjects(from, to); });
}

// Unlike matchesFallingCross, this needs no blocker above the receiving cell and neither reads nor
// changes preferLeftToRight.
bool AlgorithmTransform::matchesItemFalling() {
    if (!level) return false;
    const LevelWindow w = windowOf(level);
    bool moved = false;
    // An item slides down past a cell under it that holds nothing movable, the left side first.
    auto itemCanSlide = [&](int column, int row) {
        MTile* itemCell = level->tileAt(column, row + 1);
        if (!itemCell || !itemCell->getChild<Item*>() || !itemCell->childReadyUpdate()) return false;
        MTile* below = level->tileAt(column, row);
        return !below || !below->isTileHaveChildTranform();
    };
    for (int c = w.startColumn; c < w.endColumn; ++c) {
        // The item comes from row r + 1, so the top row of the window is never a target.
        for (int r = w.startRow; r + 1 < w.endRow; ++r) {
            MTile* cell = level->tileAt(c, r);
            if (!cell || !cell->canAddTransformObject()) continue;
            if (c > w.startColumn && itemCanSlide(c - 1, r)) {
                // The fill is called before `|| moved`; the other way round, the first success
                // would short-circuit all later slides. When both sides offer an item, only the
                // left one is tried for this cell.
                moved = matchesFallingCross_LR(cell) || moved;
            } else if (c + 1 < w.endColumn && itemCanSlide(c + 1, r)) {
                moved = matchesFallingCross_RL(cell) || moved;
            }
        }
    }
    return moved;
}

void AlgorithmTransform::unChildenThrowTele() {
    if (!level) return;
    for (MTile* cell : level->tilesInScene) cell->unChildThrowTele();
}
