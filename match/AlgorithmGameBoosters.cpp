// Boosters: a stored one-shot help applied from the booster bar (by tap, or dropped on a
// gem) or from the goal popup before the level (no cell). A targeted booster is spent only
// when its effect acted; an untargeted one always. Applying never takes a move.
#include "match/AlgorithmGame.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "engine/base/Log.h"
#include "match/Hud.h"
#include "match/RandomPick.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/UserData.h"


namespace {

// Counts only gems that really change colour; the gem that supplies the colour is not included.
constexpr int kColorSplashMost = 10;

// Null gives false, so callers can pass a getChild result straight in. Gems in the "row" or
// "column" state still pass here; isPlain is the test that leaves them out.
bool isOrdinary(const Gem* gem) { return gem && !gem->isTypeRainbow() && !gem->isTypeConnectMultiGem(); }
bool isPlain(const Gem* gem) { return isOrdinary(gem) && gem->state == "normal"; }

std::string colourOf(const Gem* gem) { return readAttr<std::string>(gem->attrs, "name", ""); }

// Lets a single cell go through the functions that take a whole chain.
engine::RefVector<MTile> oneCell(MTile* cell) {
    engine::RefVector<MTile> list;
    list.pushBack(cell);
    return list;
}

// Draws a cell from the candidates uniformly and takes it out of them.
MTile* drawCandidate(engine::RefVector<MTile>& candidates) {
    // The list must not be empty here; both callers test that in their loop condition.
    const std::size_t index = pickIndex(candidates.size());
    MTile* cell = candidates[index];  // the level's grid keeps it alive
    candidates.erase(index);
    return cell;
}

void spendOne(Hud* hud, const std::string& key) {
    UserData::share()->setItem(key, UserData::share()->getItem(key) - 1);
    if (hud) hud->updateUIItem(key);
}

int cageReduceBonus() { return strTo<int>((*MConfig::getInstance())["cagereducebonus"]); }

} // namespace

// Targeted keys go to helpers that answer whether they acted, and that answer decides the
// spending. A targeted key that matches no branch leaves `applied` false, so it costs nothing.
void AlgorithmGame::matchItem(const ItemRow& row, const engine::Vec2& cell) {
    if (!row.count(ITEM_KEY) || !row.count(ITEM_TARGET)) {
        // An unknown booster (an empty record) can be neither applied nor spent.
        engine::log("booster record without \"key\" or \"target\": nothing applied");
        return;
    }
    const std::string key = ItemRecords::text(row, ITEM_KEY);
    if (ItemRecords::flag(row, ITEM_TARGET)) {
        if (!level || !level->canSelectTileAtCoord(cell)) {
            hideTilesShowSelected();
            return;
        }
        bool applied = false;
        if (key == "watersplash") applied = matItemWaterSplash(cell);
        else if (key == "colorburst") applied = matItemItemColorBurst(cell);
        else if (key == "rainbowjelly") applied = matItemItemRainbow(cell);
        else if (key == "crossblast") applied = matItemItemCrossBlast(cell);
        if (!applied) {
            // Nothing acted: the preview goes with its fake damage, which no erase will apply.
            hideTilesShowSelected();
            return;
        }
        spendOne(hud, key);
        // The highlights go; fake damage stays for the erases that apply it.
        matchHideTilesSelecting();
        return;
    }
    if (key == "plusthreemoves") {
        if (hud) hud->updateTypeMap(HUD_MOVES, -3);
    } else if (key == "superjellys") {
        matItemItemSuperJellys();
    } else if (key == "colorsplash") {
        matItemItemColorSplash();
    }
    spendOne(hud, key);
}

// Shows what a drop on this cell would do, without spending anything. A cell that cannot be
// selected returns before the old preview is cleared. "rainbowjelly" has no branch, so it only
// clears the earlier preview.
void AlgorithmGame::matchShowItem(const ItemRow& row, const engine::Vec2& coord) {
    if (!ItemRecords::flag(row, ITEM_TARGET) || !level || !level->canSelectTileAtCoord(coord)) return;
    hideTilesShowSelected();
    MTile* cell = level->tileAt(coord);
    if (!cell) return;
    const std::string key = ItemRecords::text(row, ITEM_KEY);
    if (key == "watersplash") {
        matchShowTilesSelecting(oneCell(cell));
    } else if (key == "colorburst") {
        // The same tests as matItemItemColorBurst, so the highlighted neighbours are the ones that
        // would be recoloured.
        if (!isOrdinary(cell->getChild<Gem*>())) return;
        for (MTile* around : getTilesSurround(coord))
            if (isOrdinary(around->getChild<Gem*>()) && around->selectSprite) around->selectSprite->setVisible(true);
    } else if (key == "crossblast") {
        if (cell->getChild<NullObject*>()) return;
        showClearColumnRowAtCoord(coord);
        if (cell->selectSprite) cell->selectSprite->setVisible(true);
        Cage* cage = cell->getChild<Cage*>();
        // A cage whose reduceFake is already 1 or more is left alone, so this preview damage does
        // not pile up.
        if (cage && cage->getAttr<int>("reduceFake", 0) <= 0) cage->reduceFrameFake(cageReduceBonus());
    }
}

bool AlgorithmGame::matItemWaterSplash(const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    if (!cell || !cell->getChild<Gem*>()) return false;
    // The cell is resolved as a chain of length 1: it is scored, its gem or cage gets an erase
    // timer and the neighbours are hit. If its gem is a line gem, its column or row is cleared
    // too.
    matchTilesSelected(oneCell(cell), false);
    return true;
}

bool AlgorithmGame::matItemItemColorBurst(const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    Gem* gem = cell ? cell->getChild<Gem*>() : nullptr;
    if (!isOrdinary(gem)) return false;
    const std::string colour = readAttr<std::string>(MTile::getParamTileByName("gem", colourOf(gem)), "name", "");
    for (MTile* around : getTilesSurround(coord)) {
        Gem* other = around->getChild<Gem*>();
        if (!isOrdinary(other)) continue;
        other->changeAttrBase(colour);
        other->setFrameDefault(0);
    }
    return true;
}

bool AlgorithmGame::matItemItemRainbow(const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    Gem* gem = cell ? cell->getChild<Gem*>() : nullptr;
    if (!isOrdinary(gem)) return false;
    // The first gem definition marked "rainbow" is used. With none defined the answer is false and
    // the booster is kept.
    for (const AttrMap& entry : MTile::getParamTileByName("gem")) {
        if (!readAttr<bool>(entry, "rainbow", false)) continue;
        gem->changeAttrBase(readAttr<std::string>(entry, "name", ""));
        // A line gem gives up its row or column state when it turns into a rainbow.
        gem->state = "normal";
        gem->setFrameDefault(0);
        return true;
    }
    return false;
}

bool AlgorithmGame::matItemItemCrossBlast(const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    // Tested before anything is resolved, so a cell where the blast cannot act is left as it was.
    if (!cell || !cell->getChild<Gem*>() || cell->getChild<NullObject*>()) return false;
    matchTilesSelected(oneCell(cell), false);
    // The chain call above clears at most one line for a single cell, so the cross is made here.
    // Both clears start at delay 0, not after the chain's normalStep.
    matchClearColumnAtCoord(coord, 0, true, false);
    matchClearRowAtCoord(coord, 0, true, false);
    Sound::share()->PlaySoundEffect("elec");
    // The cage is still in the cell, since the chain call only set an erase timer of one
    // normalStep. With reduceFake below 1 it is queued again with delay 0.
    if (Cage* cage = cell->getChild<Cage*>()) {
        cage->reduceFrame();
        if (cage->getAttr<int>("reduceFake", 0) < 1) cell->setTypeWaittingErase("cage", 0);
    }
    return true;
}

// Turns up to two random plain gems into line gems, the first "column" and the second "row". Each
// draw leaves the list, so no cell is picked twice and the loop ends; with one plain gem only the
// column gem is made.
void AlgorithmGame::matItemItemSuperJellys() {
    if (!level) return;
    engine::RefVector<MTile> candidates = level->getTilesHaveObjectName("gem");
    int changed = 0;
    while (!candidates.empty() && changed < 2) {
        Gem* gem = drawCandidate(candidates)->getChild<Gem*>();
        if (!isPlain(gem)) continue;
        gem->state = changed == 0 ? "column" : "row";
        gem->setFrameDefault(0);
        ++changed;
    }
}

// Works in two passes over one shrinking list: the first finds a plain gem to supply the colour,
// the second recolours others. Cells rejected in the first pass are not plain, so the second loses
// nothing by their absence.
void AlgorithmGame::matItemItemColorSplash() {
    if (!level) return;
    engine::RefVector<MTile> candidates = level->getTilesHaveObjectName("gem");
    std::string colour;
    while (!candidates.empty() && colour.empty()) {
        Gem* gem = drawCandidate(candidates)->getChild<Gem*>();
        if (!isPlain(gem)) continue;
        colour = colourOf(gem);
        // An empty name would look like "no colour found yet" to the loop, so the search stops
        // here with the board unchanged.
        if (colour.empty()) return;
    }
    if (colour.empty()) return;
    int changed = 0;
    while (!candidates.empty() && changed < kColorSplashMost) {
        Gem* gem = drawCandidate(candidates)->getChild<Gem*>();
        // Gems already of the colour are dropped without being counted. With 14 other plain gems,
        // 3 of them in that colour, 11 qualify and 10 change.
        if (!isPlain(gem) || colourOf(gem) == colour) continue;
        gem->changeAttrBase(colour);
        gem->setFrameDefault(0);
        ++changed;
    }
}
