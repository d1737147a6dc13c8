// The chain preview: the hit test that lets a finger cross a corner diagonally, and the
// highlights of what the chain being drawn would clear. The preview is more than a look:
// the damage it shows on a counter cage ("reduceFake") is what the cage's next erase
// applies, so every counter cage that a previewed line or ray reaches is charged once.
#include "match/AlgorithmGame.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "engine/render/Sprite.h"
#include "match/LineGem.h"
#include "services/MConfig.h"
#include "services/TextForms.h"

namespace {

constexpr float kTouchInset = 15.0f;

// Read at every use: the configuration may change between two previews.
int cageReduceBonus() {
    const MConfig& config = *MConfig::getInstance();
    auto it = config.find("cagereducebonus");
    return it == config.end() ? 0 : strTo<int>(it->second);
}

bool isHighlighted(const MTile* cell) { return cell->selectSprite && cell->selectSprite->isVisible(); }

void highlight(MTile* cell) {
    if (cell->selectSprite && !cell->getChild<NullObject*>()) cell->selectSprite->setVisible(true);
}

// A cage reached by a line or a ray shows the bonus damage, unless an earlier line, ray or
// the chain itself already charged it.
void chargeOnce(MTile* cell) {
    Cage* cage = cell->getChild<Cage*>();
    if (cage && cage->getAttr<int>("reduceFake", 0) < 1) cage->reduceFrameFake(cageReduceBonus());
}

// The half up to and including the first cage that stops lines, as the clears cut it.
void appendCut(engine::RefVector<MTile>& line, const engine::RefVector<MTile>& half) {
    for (MTile* cell : half) {
        line.pushBack(cell);
        if (Cage* cage = cell->getChild<Cage*>(); cage && !cage->getAttr<bool>("through", true)) break;
    }
}


} // namespace

bool AlgorithmGame::touchInTile(const engine::Vec2& coord, const engine::Vec2& point) const {
    return touchInTile(level ? level->tileAt(coord) : nullptr, point);
}

bool AlgorithmGame::touchInTile(const MTile* cell, const engine::Vec2& point) const {
    if (!cell || !cell->tileSprite) return false;
    const engine::Rect box = cell->tileSprite->getBoundingBox();
    const engine::Rect inner(box.origin.x + kTouchInset, box.origin.y + kTouchInset, box.size.width - 2 * kTouchInset,
                             box.size.height - 2 * kTouchInset);
    return inner.containsPoint(point);
}

void AlgorithmGame::matchShowTilesSelecting(const engine::RefVector<MTile>& selected) {
    const engine::RefVector<MTile> chain = selected;
    hideTilesShowSelected();
    if (chain.empty()) return;
    const engine::RefVector<MTile> lineGems = getTilesHaveGemClearCR(chain);
    MTile* last = chain.back();
    // A caged last cell previews no line, although the release fires one from it.
    if (!last->getChild<Cage*>() && !lineGems.empty()) {
        if (lineGems.size() >= 2) {
            showClearColumnRowAtCoord(last->coord);
        } else if (lineGems.front()->getChild<Gem*>()->state == "column") {
            showClearColumnAtCoord(last->coord);
        } else {
            showClearRowAtCoord(last->coord);
        }
        highlight(last);
    }
    matchShowGun(chain);
    // The chain's own cages take the chain's damage, whatever a line or ray left on them.
    const int length = static_cast<int>(chain.size());
    const int damage = lineGems.empty() ? length : cageReduceBonus() + length;
    for (MTile* cell : chain)
        if (Cage* cage = cell->getChild<Cage*>()) cage->reduceFrameFake(damage);
}

namespace {

enum class Line { column, row };

// One body for both lines; the crossing line of a row or column gem met on the way is
// the other one, as the clears fire it.
void showLine(AlgorithmGame& rules, Line line, const engine::Vec2& coord) {
    auto halves = line == Line::column ? rules.getTilesAtColumn(coord) : rules.getTilesAtRow(coord);
    engine::RefVector<MTile> cells;
    appendCut(cells, halves.first);
    appendCut(cells, halves.second);
    // Taken before this line highlights anything: only these are followed, so no cell is
    // followed twice and the recursion ends.
    const engine::RefVector<MTile> unmarked = rules.getTileUnSelect(cells);
    for (MTile* cell : cells) {
        highlight(cell);
        chargeOnce(cell);
    }
    for (MTile* cell : unmarked) {
        Gem* gem = cell->getChild<Gem*>();
        if (!gem || cell->getChild<Cage*>()) continue;
        if (isLineGem(gem)) {
            if (line == Line::column) rules.showClearRowAtCoord(cell->coord);
            else rules.showClearColumnAtCoord(cell->coord);
        } else if (gem->isTypeGun()) {
            rules.showGunAtCoord(cell->coord);
        }
    }
}

} // namespace

void AlgorithmGame::showClearColumnAtCoord(const engine::Vec2& coord) {
    if (level) showLine(*this, Line::column, coord);
}

void AlgorithmGame::showClearRowAtCoord(const engine::Vec2& coord) {
    if (level) showLine(*this, Line::row, coord);
}

void AlgorithmGame::showClearColumnRowAtCoord(const engine::Vec2& coord) {
    showClearColumnAtCoord(coord);
    showClearRowAtCoord(coord);
}

void AlgorithmGame::showGunAtCoord(const engine::Vec2& coord) {
    MTile* origin = level ? level->tileAt(coord) : nullptr;
    Gem* gun = origin ? origin->getChild<Gem*>() : nullptr;
    if (!gun || !gun->isTypeGun()) return;
    engine::RefVector<MTile> ray;
    if (gun->state == "gun_45") ray = getTilesCross_TL(coord);
    else if (gun->state == "gun_135") ray = getTilesCross_TR(coord);
    else if (gun->state == "gun_225") ray = getTilesCross_BR(coord);
    else ray = getTilesCross_BL(coord);
    // The ray stops where the diagonal clear stops: at the first cage that stops lines.
    engine::RefVector<MTile> cells;
    appendCut(cells, ray);
    engine::RefVector<MTile> guns;
    for (MTile* cell : cells) {
        if (cell->getAttr<bool>("tileselect") || isHighlighted(cell)) continue;
        Gem* gem = cell->getChild<Gem*>();
        // A caged special is not fired by the clear, so it previews nothing of its own.
        if (gem && !cell->getChild<Cage*>()) {
            if (gem->state == "column") showClearColumnAtCoord(cell->coord);
            else if (gem->state == "row") showClearRowAtCoord(cell->coord);
            else if (gem->isTypeGun()) guns.pushBack(cell);
        }
        chargeOnce(cell);
        highlight(cell);
    }
    for (MTile* cell : guns) showGunAtCoord(cell->coord);
}

void AlgorithmGame::matchShowGun(const engine::RefVector<MTile>& selected) {
    const engine::RefVector<MTile> cells = selected;
    for (MTile* cell : cells) showGunAtCoord(cell->coord);
}

engine::RefVector<MTile> AlgorithmGame::getTileUnSelect(const engine::RefVector<MTile>& cells) const {
    engine::RefVector<MTile> found;
    for (MTile* cell : cells)
        if (!isHighlighted(cell) && !cell->getAttr<bool>("tileselect")) found.pushBack(cell);
    return found;
}

void AlgorithmGame::hideTilesShowSelected() {
    if (!level) return;
    for (MTile* cell : level->tilesInScene) {
        if (cell->selectSprite) cell->selectSprite->setVisible(false);
        if (Cage* cage = cell->getChild<Cage*>()) cage->reduceFrameFake(0);
    }
}

void AlgorithmGame::matchHideTilesSelecting() {
    if (!level) return;
    for (MTile* cell : level->tilesInScene)
        if (cell->selectSprite) cell->selectSprite->setVisible(false);
}
