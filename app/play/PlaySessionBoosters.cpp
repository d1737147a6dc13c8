// The play tool's boosters: granting stock and unlocking the bar (--boosters), the script's
// `booster KEY [C,R]` line, and the autoplayer's uses. Boosters of the bar are used the way a
// player uses them, by touches on the slot (and a drag onto the cell for a targeted one).
#include "app/play/PlaySession.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/input/Input.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/ItemRow.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/tutorial/TutorialUseItem.h"
#include "services/TextForms.h"
#include "services/GameConstants.h"
#include "services/UserData.h"

#include <algorithm>

namespace play {

namespace {

// Levels passed that unlock every slot of the booster bar.
constexpr int kWholeBar = 40;
// Frames between the touches of a booster drag.
constexpr int kFramesPerBoosterTouch = 2;

} // namespace

// Stock is overwritten rather than added to, so a count of 0 empties each booster. The pass count
// is only ever raised: a player at 12 levels goes to 40, while one at 55 stays at 55 and loses no
// progress.
void PlaySession::grantBoosters(int stock) {
    UserData* data = UserData::share();
    data->setLevelPassed(std::max(data->getLevelPassed(), kWholeBar));
    for (const ItemRow& row : ItemRecords::loadDataItemBooster()) data->setItem(ItemRecords::text(row, ITEM_KEY), stock);
    for (const ItemRow& row : ItemRecords::loadDataItemInGame()) data->setItem(ItemRecords::text(row, ITEM_KEY), stock);
}

// Plays one whole gesture and runs the frames it needs: 3 for a plain tap (2 held, 1 after
// release), 5 for a drag (2 on the slot, 2 over the cell, 1 after release). True means the gesture
// was played to its end, not that the booster was spent, which is why the autoplayer's callers
// check the effect for themselves.
bool PlaySession::booster(const Command& command, std::string& error) {
    Hud* hud = game_ ? game_->hud : nullptr;
    engine::Node* slot = hud ? hud->getNodeItem(command.path) : nullptr;
    if (!slot) {
        error = "no slot \"" + command.path + "\" on the booster bar (" +
                std::to_string(UserData::share()->getLevelPassed()) + " levels passed)";
        return false;
    }
    // The slot's position is read once, before any frame runs, so the node itself is not touched
    // again after `step`, when the bar may have changed.
    const engine::Vec2 from = nodeCentre(slot);
    engine::input::touchBegan(from);
    for (int f = 0; f < kFramesPerBoosterTouch; ++f) step();
    if (command.cells.empty()) {
        engine::input::touchEnded(from);
        step();
        return true;
    }
    // The cell is checked with the finger already down. The failing path therefore has to release
    // on the slot and run a frame, or the touch would still be held when the next command starts.
    if (!cellInMap(command.cells[0], error)) {
        engine::input::touchEnded(from);
        step();
        return false;
    }
    const engine::Vec2 to = cellCentre(command.cells[0]);
    // The move gets its own frames before the release, so the game sees the finger over the cell
    // before it sees it lift.
    engine::input::touchMoved(to);
    for (int f = 0; f < kFramesPerBoosterTouch; ++f) step();
    engine::input::touchEnded(to);
    step();
    return true;
}

// Bypasses the touch path and hands each stocked row straight to the rules. These boosters have no
// board cell, hence the (-1, -1) coordinate. The result counts the rows handed over.
int PlaySession::applyPreLevelBoosters() {
    int used = 0;
    for (const ItemRow& row : ItemRecords::loadDataItemBooster()) {
        if (UserData::share()->getItem(ItemRecords::text(row, ITEM_KEY)) < 1) continue;
        AlgorithmGame::getInstance()->matchItem(row, engine::Vec2(-1, -1));
        ++used;
    }
    return used;
}

// Takes the boosters in rotation, so that one with a large stock does not crowd out the rest. At
// most one is tried per call; false means none was available or the one tried was not spent.
bool PlaySession::useBarBooster(const Cell& target) {
    Hud* hud = game_ ? game_->hud : nullptr;
    if (!hud) return false;
    const std::vector<ItemRow> rows = ItemRecords::loadDataItemInGame();
    // The scan starts at `nextSlot_` and wraps. With 4 rows, `nextSlot_` 3 and no stock in row 3,
    // row 0 is chosen at `tried` 1 and `nextSlot_` becomes (3 + 1 + 1) % 4 = 1. With no rows the
    // body does not run, so the modulo never divides by zero.
    for (std::size_t tried = 0; tried < rows.size(); ++tried) {
        const ItemRow& row = rows[(nextSlot_ + tried) % rows.size()];
        const std::string key = ItemRecords::text(row, ITEM_KEY);
        const int stock = UserData::share()->getItem(key);
        if (stock < 1 || !hud->getNodeItem(key)) continue;
        // Moved on before the attempt, so a booster that fails to apply is not the first one tried
        // on the next call.
        nextSlot_ = (nextSlot_ + tried + 1) % rows.size();
        Command command;
        command.kind = CommandKind::Booster;
        command.path = key;
        if (ItemRecords::flag(row, ITEM_TARGET)) command.cells.push_back(target);
        std::string ignored;
        // A completed gesture is not enough: the use counts only if the stock fell below the
        // number read before it.
        return booster(command, ignored) && UserData::share()->getItem(key) < stock;
    }
    return false;
}

// Success is judged by the tutorial hiding itself, not by the stock. After three tries it returns
// false at once, which keeps a tutorial that will not close from holding up the run.
bool PlaySession::useTutorialBooster() {
    auto* tutorial = game_ ? dynamic_cast<TutorialUseItem*>(game_->mainGame->tutorialUseItem) : nullptr;
    if (!tutorial || !tutorial->isVisible() || tutorialBoosterTries_ >= 3) return false;
    // Counted before the step is read, so a step lacking a key or a coordinate also uses up a try.
    ++tutorialBoosterTries_;
    // `key` and `coord` point into this map. Both are last read before `booster` runs frames,
    // during which the tutorial may move to another step.
    const engine::ValueMap& step = tutorial->currentStep();
    const auto key = step.find("key");
    const auto coord = step.find("coord");
    if (key == step.end() || coord == step.end()) return false;
    Command command;
    command.kind = CommandKind::Booster;
    command.path = key->second.asString();
    if (ItemRecords::flag(ItemRecords::getDataItemByKey(command.path), ITEM_TARGET)) {
        // The step's own cell is kept when it is selectable and holds a gem. Otherwise the first
        // selectable tile in `tilesInScene` replaces it, and if there is none the step's cell is
        // used after all.
        engine::Vec2 cell = strToPoint(coord->second.asString());
        // A target without a gem takes any cell: the first gem of the shown window.
        Level* lv = level();
        MTile* tile = lv && lv->canSelectTileAtCoord(cell) ? lv->tileAt(cell) : nullptr;
        if (lv && (!tile || !tile->getChild<Gem*>()))
            for (MTile* other : lv->tilesInScene)
                if (other && other->canSelect()) {
                    cell = other->coord;
                    break;
                }
        command.cells.push_back(Cell{int(cell.x), int(cell.y)});
    }
    std::string ignored;
    return booster(command, ignored) && !tutorial->isVisible();
}

} // namespace play
