// Board geometry over the shown window, and what row, column and gun gems do when they go
// off: each clear shows its effect and scores its line at once, schedules the erasures of
// its line spreading from the centre, and fires the special gems standing in it.
#include "match/AlgorithmGame.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "engine/actions/Actions.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "match/RulesCache.h"
#include "services/GameConstants.h"
#include "services/Sound.h"

#include <algorithm>

namespace {

constexpr const char* kColumnEffect = "cos/effect/clearCol.csb";
constexpr const char* kRowEffect = "cos/effect/clearRow.csb";
constexpr const char* kGunEffect = "cos/effect/clearGun.csb";
// How long a line effect stays, in seconds.
constexpr float kLineEffectLife = 1.0f;

struct Window {
    int startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    bool contains(int c, int r) const { return c >= startColumn && c < endColumn && r >= startRow && r < endRow; }
};

Window windowOf(const Level* level) {
    if (!level) return {};
    // Kept keys: every geometry query reads the window, and a key built per read costs more than the lookup.
    static const std::string startColumn = LEVEL_START_COLUMN, endColumn = LEVEL_END_COLUMN,
                             startRow = LEVEL_START_ROW, endRow = LEVEL_END_ROW;
    return {level->getAttr<int>(startColumn), level->getAttr<int>(endColumn), level->getAttr<int>(startRow),
            level->getAttr<int>(endRow)};
}

// The cell at (c, r) when it lies in the window.
MTile* shownCell(const Level* level, const Window& w, int c, int r) {
    return w.contains(c, r) ? level->tileAt(c, r) : nullptr;
}

void addShown(engine::RefVector<MTile>& list, const Level* level, const Window& w, int c, int r) {
    if (MTile* cell = shownCell(level, w, c, r)) list.pushBack(cell);
}

// A ray from (c, r) outwards by (dc, dr) until it leaves the window.
engine::RefVector<MTile> ray(const Level* level, const engine::Vec2& coord, int dc, int dr) {
    engine::RefVector<MTile> cells;
    const Window w = windowOf(level);
    const int longest = std::max({w.endColumn - w.startColumn, w.endRow - w.startRow, 0});
    cells.reserve(static_cast<std::size_t>(longest));
    for (int c = static_cast<int>(coord.x) + dc, r = static_cast<int>(coord.y) + dr; w.contains(c, r);
         c += dc, r += dr)
        addShown(cells, level, w, c, r);
    return cells;
}

// The line up to and including the first cage that stops lines.
engine::RefVector<MTile> cutAtBlockingCage(const engine::RefVector<MTile>& cells) {
    engine::RefVector<MTile> cut;
    cut.reserve(cells.size());
    for (MTile* cell : cells) {
        cut.pushBack(cell);
        if (Cage* cage = cell->getChild<Cage*>(); cage && !cage->getAttr<bool>("through", true)) break;
    }
    return cut;
}

engine::Vec2 centreOf(const Level* level, const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    if (cell && cell->tileSprite) return cell->tileSprite->getPosition();
    return Level::pointForCoord(static_cast<int>(coord.x), static_cast<int>(coord.y), {0.5f, 0.5f});
}

bool isLineGem(const Gem* gem) { return gem && (gem->state == "row" || gem->state == "column"); }

} // namespace

// --- geometry ------------------------------------------------------------------------------

engine::RefVector<MTile> AlgorithmGame::getTilesSurround(const int& column, const int& row) const {
    engine::RefVector<MTile> cells;
    if (!level) return cells;
    const Window w = windowOf(level);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (dc != 0 || dr != 0) addShown(cells, level, w, column + dc, row + dr);
    return cells;
}

engine::RefVector<MTile> AlgorithmGame::getTilesSurround(const engine::Vec2& coord) const {
    return getTilesSurround(static_cast<int>(coord.x), static_cast<int>(coord.y));
}

engine::RefVector<MTile> AlgorithmGame::getTilesSurroundSameColumnOrRow(const int& column, const int& row) const {
    engine::RefVector<MTile> cells;
    if (!level) return cells;
    const Window w = windowOf(level);
    addShown(cells, level, w, column + 1, row);
    addShown(cells, level, w, column, row + 1);
    addShown(cells, level, w, column - 1, row);
    addShown(cells, level, w, column, row - 1);
    return cells;
}

engine::RefVector<MTile> AlgorithmGame::getTilesSurroundSameColumnOrRow(const engine::Vec2& coord) const {
    return getTilesSurroundSameColumnOrRow(static_cast<int>(coord.x), static_cast<int>(coord.y));
}

std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> AlgorithmGame::getTilesAtColumn(
    const engine::Vec2& coord) const {
    if (!level) return {};
    const Window w = windowOf(level);
    const int c = static_cast<int>(coord.x);
    const int r = static_cast<int>(coord.y);
    std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> halves;
    for (int row = r - 1; row >= w.startRow; --row) addShown(halves.first, level, w, c, row);
    for (int row = r + 1; row < w.endRow; ++row) addShown(halves.second, level, w, c, row);
    return halves;
}

std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> AlgorithmGame::getTilesAtRow(
    const engine::Vec2& coord) const {
    if (!level) return {};
    const Window w = windowOf(level);
    const int c = static_cast<int>(coord.x);
    const int r = static_cast<int>(coord.y);
    std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> halves;
    for (int column = c - 1; column >= w.startColumn; --column) addShown(halves.first, level, w, column, r);
    for (int column = c + 1; column < w.endColumn; ++column) addShown(halves.second, level, w, column, r);
    return halves;
}

engine::RefVector<MTile> AlgorithmGame::getTilesCross_TR(const engine::Vec2& coord) const { return ray(level, coord, 1, 1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_TL(const engine::Vec2& coord) const { return ray(level, coord, -1, 1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_BL(const engine::Vec2& coord) const { return ray(level, coord, -1, -1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_BR(const engine::Vec2& coord) const { return ray(level, coord, 1, -1); }

// --- straight clears ------------------------------------------------------------------------

namespace {

// A big clear shows a hundred of these at once. Each one that has run its second goes back
// to the layout cache's spare store, so a later clear takes it again instead of building a
// new node from its layout; a spare one plays its timeline again from the start.
void showLineEffect(engine::Node* effectNode, const char* layout, const engine::Vec2& position, float rotation) {
    if (!effectNode) return;
    engine::Node* effect = Factory::getNodeCSB(layout, true);
    if (!effect) return;
    if (effect->getParent()) effect->removeFromParentAndCleanup(false);
    if (effect->getTag() != engine::Node::INVALID_TAG)
        if (auto* timeline = dynamic_cast<engine::Timeline*>(effect->getActionByTag(effect->getTag())))
            timeline->gotoFrameAndPlay(0, false);
    effect->setPosition(position);
    effect->setRotation(rotation);
    effectNode->addChild(effect);
    // `layout` is one of the constant paths above, so the step keeps the pointer alone.
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(kLineEffectLife),
                                               engine::CallFunc::create([effect, layout] {
                                                   Factory::addToStore(layout, effect);  // retains it first
                                                   effect->removeFromParentAndCleanup(false);
                                               })));
}

} // namespace

void AlgorithmGame::matchClearColumnAtCoord(const engine::Vec2& coord, const float& delay, bool cross,
                                            bool scoreCentre) {
    if (!level) return;
    const float start = delay;
    auto halves = getTilesAtColumn(coord);
    const engine::RefVector<MTile> lower = cutAtBlockingCage(halves.first);
    const engine::RefVector<MTile> upper = cutAtBlockingCage(halves.second);
    // The specials ready to fire are taken before the line schedules anything.
    const engine::RefVector<MTile> lineGems[2] = {getTileSpecialGemNotWaittingErease_CR(lower),
                                                  getTileSpecialGemNotWaittingErease_CR(upper)};
    const engine::RefVector<MTile> guns[2] = {getTileSpecialGemNotWaittingErease_GUN(lower),
                                              getTileSpecialGemNotWaittingErease_GUN(upper)};
    showLineEffect(effectNode, kColumnEffect, centreOf(level, coord), 0);
    MTile* centre = level->tileAt(coord);
    if (cross) {
        matchScoreClear_CAR(centre, lower, start, scoreCentre);
        matchScoreClear_CAR(centre, upper, start, scoreCentre);
    } else {
        matchScoreClear_COR(centre, lower, start, scoreCentre);
        matchScoreClear_COR(centre, upper, start, scoreCentre);
    }
    matchEraseTilesBySpecialGem(centre, lower, start);
    matchEraseTilesBySpecialGem(centre, upper, start);
    const float step = RulesCache::get().specialStep;
    const engine::RefVector<MTile>* parts[2] = {&lower, &upper};
    for (int h = 0; h < 2; ++h) {
        for (std::size_t k = 0; k < parts[h]->size(); ++k) {
            MTile* cell = (*parts[h])[k];
            const float at = start + step * static_cast<float>(k);
            // A column clear turns the row and column gems in its way into row clears.
            if (lineGems[h].contains(cell) && !cell->getChild<Cage*>()) matchClearRowAtCoord(cell->coord, at, false, true);
            if (guns[h].contains(cell) && !cell->getChild<Cage*>()) matchClearByGunAtCoord(cell->coord, at);
        }
    }
}

void AlgorithmGame::matchClearRowAtCoord(const engine::Vec2& coord, const float& delay, bool cross, bool scoreCentre) {
    if (!level) return;
    const float start = delay;
    auto halves = getTilesAtRow(coord);
    const engine::RefVector<MTile> left = cutAtBlockingCage(halves.first);
    const engine::RefVector<MTile> right = cutAtBlockingCage(halves.second);
    const engine::RefVector<MTile> lineGems[2] = {getTileSpecialGemNotWaittingErease_CR(left),
                                                  getTileSpecialGemNotWaittingErease_CR(right)};
    const engine::RefVector<MTile> guns[2] = {getTileSpecialGemNotWaittingErease_GUN(left),
                                              getTileSpecialGemNotWaittingErease_GUN(right)};
    showLineEffect(effectNode, kRowEffect, centreOf(level, coord), 0);
    MTile* centre = level->tileAt(coord);
    if (cross) {
        matchScoreClear_CAR(centre, left, start, scoreCentre);
        matchScoreClear_CAR(centre, right, start, scoreCentre);
    } else {
        matchScoreClear_COR(centre, left, start, scoreCentre);
        matchScoreClear_COR(centre, right, start, scoreCentre);
    }
    matchEraseTilesBySpecialGem(centre, left, start);
    matchEraseTilesBySpecialGem(centre, right, start);
    const float step = RulesCache::get().specialStep;
    const engine::RefVector<MTile>* parts[2] = {&left, &right};
    for (int h = 0; h < 2; ++h) {
        for (std::size_t k = 0; k < parts[h]->size(); ++k) {
            MTile* cell = (*parts[h])[k];
            const float at = start + step * static_cast<float>(k);
            // A row clear turns the row and column gems in its way into column clears.
            if (lineGems[h].contains(cell) && !cell->getChild<Cage*>())
                matchClearColumnAtCoord(cell->coord, at, false, true);
            if (guns[h].contains(cell) && !cell->getChild<Cage*>()) matchClearByGunAtCoord(cell->coord, at);
        }
    }
}

void AlgorithmGame::matchClearColumnRowAtCoord(const engine::Vec2& coord, const float& delay, bool scoreCentre) {
    const float start = delay;
    matchClearColumnAtCoord(coord, start, true, scoreCentre);
    matchClearRowAtCoord(coord, start, true, scoreCentre);
}

namespace {

struct LineValues {
    int cell;
    int centre;
};

void scoreLine(AlgorithmGame& rules, MTile* centre, const engine::RefVector<MTile>& cells, float delay,
               bool scoreCentre, LineValues values) {
    const RulesCache& cache = RulesCache::get();
    float at = delay;
    for (MTile* cell : cells) {
        // A cell already pending keeps its place in the line's timing but scores nothing.
        if (cell->waitingErase.empty()) {
            int score = 0;
            if (Gem* gem = cell->getChild<Gem*>(); gem && !isLineGem(gem)) score += values.cell;
            if (cell->getChild<Slime*>()) score += cache.slime;
            if (cell->getChild<Block*>()) score += values.cell + cache.block;
            if (score >= 1 && cell->tileSprite) rules.addLabelScore(score, cell->tileSprite->getPosition(), at);
        }
        at += cache.normalStep;
    }
    if (scoreCentre && centre && centre->tileSprite)
        rules.addLabelScore(values.centre, centre->tileSprite->getPosition(), delay);
}

} // namespace

void AlgorithmGame::matchScoreClear_COR(MTile* centre, const engine::RefVector<MTile>& cells, float delay,
                                        bool scoreCentre) {
    const RulesCache& cache = RulesCache::get();
    const LineValues values = missionComplete ? LineValues{cache.endGameCell, cache.endGameCentre}
                                              : LineValues{cache.columnOrRowChild, cache.columnOrRowMain};
    scoreLine(*this, centre, cells, delay, scoreCentre, values);
}

void AlgorithmGame::matchScoreClear_CAR(MTile* centre, const engine::RefVector<MTile>& cells, float delay,
                                        bool scoreCentre) {
    const RulesCache& cache = RulesCache::get();
    scoreLine(*this, centre, cells, delay, scoreCentre, {cache.columnAndRowChild, cache.columnAndRowMain});
}

// --- gun and diagonal clears --------------------------------------------------------------

void AlgorithmGame::matchClearByGunAtCoord(const engine::Vec2& coord, float delay) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    Gem* gem = cell ? cell->getChild<Gem*>() : nullptr;
    if (!gem || !gem->isTypeGun()) return;
    showLineEffect(effectNode, kGunEffect, centreOf(level, coord), gem->sprite ? gem->sprite->getRotation() : 0);
    const char* key = nullptr;
    if (gem->state == "gun_45") key = "clearCross_TL";
    else if (gem->state == "gun_135") key = "clearCross_TR";
    else if (gem->state == "gun_225") key = "clearCross_BR";
    else key = "clearCross_BL";
    matchClearCross(key, coord, delay);
}

void AlgorithmGame::matchClearCross(const std::string& key, const engine::Vec2& coord, float delay) {
    if (!level) return;
    engine::RefVector<MTile> rayCells;
    if (key == "clearCross_TL") rayCells = getTilesCross_TL(coord);
    else if (key == "clearCross_TR") rayCells = getTilesCross_TR(coord);
    else if (key == "clearCross_BR") rayCells = getTilesCross_BR(coord);
    else if (key == "clearCross_BL") rayCells = getTilesCross_BL(coord);
    const engine::RefVector<MTile> cells = cutAtBlockingCage(rayCells);
    const engine::RefVector<MTile> lineGems = getTileSpecialGemNotWaittingErease_CR(cells);
    const engine::RefVector<MTile> guns = getTileSpecialGemNotWaittingErease_GUN(cells);
    const float step = RulesCache::get().specialStep;
    bool sounded = false;
    // A diagonal fires each row or column gem in its own direction.
    for (std::size_t k = 0; k < cells.size(); ++k) {
        MTile* cell = cells[k];
        Gem* gem = cell->getChild<Gem*>();
        if (!lineGems.contains(cell) || cell->getChild<Cage*>() || !gem) continue;
        if (!sounded) Sound::share()->PlaySoundEffect("elec", false);
        sounded = true;
        const float at = delay + step * static_cast<float>(k);
        if (gem->state == "row") matchClearRowAtCoord(cell->coord, at, false, true);
        else if (gem->state == "column") matchClearColumnAtCoord(cell->coord, at, false, true);
    }
    matchEraseTilesBySpecialGem(level->tileAt(coord), cells, delay);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        MTile* cell = cells[k];
        if (guns.contains(cell) && !cell->getChild<Cage*>())
            matchClearByGunAtCoord(cell->coord, delay + step * static_cast<float>(k));
    }
}
