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
#include "match/LevelWindow.h"
#include "match/LineGem.h"
#include "match/RulesCache.h"
#include "services/GameConstants.h"
#include "services/Sound.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kColumnEffect = "cos/effect/clearCol.csb";
constexpr const char* kRowEffect = "cos/effect/clearRow.csb";
constexpr const char* kGunEffect = "cos/effect/clearGun.csb";
// How long a line effect stays, in seconds.
constexpr float kLineEffectLife = 1.0f;

using Window = LevelWindow;

// The cell at (c, r) when it lies in the window.
MTile* shownCell(const Level* level, const Window& w, int c, int r) {
    return w.contains(c, r) ? level->tileAt(c, r) : nullptr;
}

void addShown(engine::RefVector<MTile>& list, const Level* level, const Window& w, int c, int r) {
    if (MTile* cell = shownCell(level, w, c, r)) list.pushBack(cell);
}

enum class Axis { column, row };

// add(half, cell) for each shown cell of the column (below, above) or the row (left, right)
// through (c, r), each half from the centre outwards.
template <typename Add>
void forEachHalfCell(const Level* level, const Window& w, Axis axis, int c, int r, Add add) {
    if (axis == Axis::column) {
        for (int row = r - 1; row >= w.startRow; --row)
            if (MTile* cell = shownCell(level, w, c, row)) add(0, cell);
        for (int row = r + 1; row < w.endRow; ++row)
            if (MTile* cell = shownCell(level, w, c, row)) add(1, cell);
    } else {
        for (int column = c - 1; column >= w.startColumn; --column)
            if (MTile* cell = shownCell(level, w, column, r)) add(0, cell);
        for (int column = c + 1; column < w.endColumn; ++column)
            if (MTile* cell = shownCell(level, w, column, r)) add(1, cell);
    }
}

// add(cell) for each shown cell from (c, r) outwards by (dc, dr) until the ray leaves the window.
template <typename Add>
void forEachRayCell(const Level* level, const Window& w, const engine::Vec2& coord, int dc, int dr, Add add) {
    if (dc == 0 && dr == 0) return;
    for (int c = static_cast<int>(coord.x) + dc, r = static_cast<int>(coord.y) + dr; w.contains(c, r);
         c += dc, r += dr)
        if (MTile* cell = level->tileAt(c, r)) add(cell);
}

std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> halvesOf(const Level* level, Axis axis,
                                                                        const engine::Vec2& coord) {
    std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> halves;
    if (!level) return halves;
    forEachHalfCell(level, windowOf(level), axis, static_cast<int>(coord.x), static_cast<int>(coord.y),
                    [&halves](int half, MTile* cell) { (half == 0 ? halves.first : halves.second).pushBack(cell); });
    return halves;
}

// A ray from (c, r) outwards by (dc, dr) until it leaves the window.
engine::RefVector<MTile> ray(const Level* level, const engine::Vec2& coord, int dc, int dr) {
    engine::RefVector<MTile> cells;
    if (!level) return cells;
    const Window w = windowOf(level);
    const int longest = std::max({w.endColumn - w.startColumn, w.endRow - w.startRow, 0});
    cells.reserve(static_cast<std::size_t>(longest));
    forEachRayCell(level, w, coord, dc, dr, [&cells](MTile* cell) { cells.pushBack(cell); });
    return cells;
}

engine::Vec2 centreOf(const Level* level, const engine::Vec2& coord) {
    MTile* cell = level ? level->tileAt(coord) : nullptr;
    if (cell && cell->tileSprite) return cell->tileSprite->getPosition();
    return Level::pointForCoord(static_cast<int>(coord.x), static_cast<int>(coord.y), {0.5f, 0.5f});
}

// A row or column gem that a clear sets off: no erase pending and no cage on it.
bool readyLineGem(const MTile* cell) {
    return isLineGem(cell->getChild<Gem*>()) && cell->waitingErase.empty() && !cell->getChild<Cage*>();
}

// A gun that a clear sets off: no erase pending (a caged gun counts).
bool readyGun(const MTile* cell) {
    const Gem* gem = cell->getChild<Gem*>();
    return gem && gem->isTypeGun() && cell->waitingErase.empty();
}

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
    return halvesOf(level, Axis::column, coord);
}

std::pair<engine::RefVector<MTile>, engine::RefVector<MTile>> AlgorithmGame::getTilesAtRow(
    const engine::Vec2& coord) const {
    return halvesOf(level, Axis::row, coord);
}

engine::RefVector<MTile> AlgorithmGame::getTilesCross_TR(const engine::Vec2& coord) const { return ray(level, coord, 1, 1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_TL(const engine::Vec2& coord) const { return ray(level, coord, -1, 1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_BL(const engine::Vec2& coord) const { return ray(level, coord, -1, -1); }
engine::RefVector<MTile> AlgorithmGame::getTilesCross_BR(const engine::Vec2& coord) const { return ray(level, coord, 1, -1); }


// --- line clears ----------------------------------------------------------------------------

namespace {

// The longest line the grid holds (a column of the tallest board).
constexpr std::size_t kLongestLine = static_cast<std::size_t>(std::max(Level::kMaxColumns, Level::kMaxRows));

// The cells of one line, from the centre outwards. A clear sets off hundreds of others, so
// its lines live on the stack and hold no references: the level owns its cells, and none
// goes while a clear resolves.
struct CellLine {
    MTile* cells[kLongestLine];
    std::size_t size = 0;

    void push(MTile* cell) {
        if (cell && size < kLongestLine) cells[size++] = cell;
    }
    MTile* operator[](std::size_t k) const { return cells[k]; }
    MTile* const* begin() const { return cells; }
    MTile* const* end() const { return cells + size; }
};

enum class Diagonal { none, topLeft, topRight, bottomRight, bottomLeft };

Diagonal diagonalOf(std::string_view key) {
    if (key == "clearCross_TL") return Diagonal::topLeft;
    if (key == "clearCross_TR") return Diagonal::topRight;
    if (key == "clearCross_BR") return Diagonal::bottomRight;
    if (key == "clearCross_BL") return Diagonal::bottomLeft;
    return Diagonal::none;
}

// The diagonal a gun fires along: the one its barrel does not point to.
Diagonal diagonalOfGun(std::string_view state) {
    if (state == "gun_45") return Diagonal::topLeft;
    if (state == "gun_135") return Diagonal::topRight;
    if (state == "gun_225") return Diagonal::bottomRight;
    return Diagonal::bottomLeft;
}

// A big clear shows a hundred of these at once. Each one that has run its second goes back
// to the layout cache's spare store, so a later clear takes it again instead of building a
// new node from its layout; a spare one plays its timeline again from the start, and the
// step that hands it back is kept on the node and run again.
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
    auto* handBack = dynamic_cast<engine::Sequence*>(effect->getUserObject());
    if (!handBack || handBack->getTarget()) {
        // `layout` is one of the constant paths above, so the step keeps the pointer alone.
        auto* fresh = engine::Sequence::create(engine::DelayTime::create(kLineEffectLife),
                                               engine::CallFunc::create([effect, layout] {
                                                   Factory::addToStore(layout, effect);  // retains it first
                                                   effect->removeFromParentAndCleanup(false);
                                               }));
        // A step still finishing its last run is left to finish; the new one is kept next time.
        if (!handBack) effect->setUserObject(fresh);
        handBack = fresh;
    }
    effect->runAction(handBack);
}

// Scores a line's cells at the line's own pace, and its centre when asked.
template <typename Iterator>
void scoreLine(AlgorithmGame& rules, MTile* centre, Iterator first, Iterator last, float delay, bool scoreCentre,
               int cellScore, int centreScore) {
    const RulesCache& cache = RulesCache::get();
    float at = delay;
    for (; first != last; ++first) {
        MTile* cell = *first;
        // A cell already pending keeps its place in the line's timing but scores nothing.
        if (cell->waitingErase.empty()) {
            int score = 0;
            if (Gem* gem = cell->getChild<Gem*>(); gem && !isLineGem(gem)) score += cellScore;
            if (cell->getChild<Slime*>()) score += cache.slime;
            if (cell->getChild<Block*>()) score += cellScore + cache.block;
            if (score >= 1 && cell->tileSprite) rules.addLabelScore(score, cell->tileSprite->getPosition(), at);
        }
        at += cache.normalStep;
    }
    if (scoreCentre && centre && centre->tileSprite)
        rules.addLabelScore(centreScore, centre->tileSprite->getPosition(), delay);
}

// The cell and centre scores of a line: a cross scores as a cross, a single line by the
// endgame table once the mission is complete.
std::pair<int, int> lineScores(const AlgorithmGame& rules, bool cross) {
    const RulesCache& cache = RulesCache::get();
    if (cross) return {cache.columnAndRowChild, cache.columnAndRowMain};
    if (rules.missionComplete) return {cache.endGameCell, cache.endGameCentre};
    return {cache.columnOrRowChild, cache.columnOrRowMain};
}

// One resolution of a row, column or gun clear and every clear it sets off. The window is
// read once for all of them: the clears schedule erasures and never move it.
class LineClears {
public:
    explicit LineClears(AlgorithmGame& rules)
        : rules_(rules), level_(rules.level), window_(windowOf(rules.level)), step_(RulesCache::get().specialStep) {}

    // A column or row clear through coord: its two halves cut at a blocking cage, their
    // scores and erasures, then the specials in the way, each set off when the line reaches it.
    void straight(Axis axis, const engine::Vec2& coord, float delay, bool cross, bool scoreCentre) {
        if (!level_) return;
        CellLine halves[2];
        forEachHalfCell(level_, window_, axis, static_cast<int>(coord.x), static_cast<int>(coord.y),
                        [&halves](int half, MTile* cell) { halves[half].push(cell); });
        cutAtBlockingCage(halves[0]);
        cutAtBlockingCage(halves[1]);
        // The specials ready to fire are taken before the line schedules anything.
        bool lineGems[2][kLongestLine], guns[2][kLongestLine];
        for (int h = 0; h < 2; ++h) markReady(halves[h], lineGems[h], guns[h]);

        showLineEffect(rules_.effectNode, axis == Axis::column ? kColumnEffect : kRowEffect, centreOf(level_, coord),
                       0);
        MTile* centre = level_->tileAt(coord);
        const auto [cellScore, centreScore] = lineScores(rules_, cross);
        for (const CellLine& half : halves)
            scoreLine(rules_, centre, half.begin(), half.end(), delay, scoreCentre, cellScore, centreScore);
        for (const CellLine& half : halves) rules_.matchEraseTilesBySpecialGem(centre, half.cells, half.size, delay);
        // A column clear turns the row and column gems in its way into row clears, and a row
        // clear into column clears.
        const Axis across = axis == Axis::column ? Axis::row : Axis::column;
        for (int h = 0; h < 2; ++h) {
            for (std::size_t k = 0; k < halves[h].size; ++k) {
                MTile* cell = halves[h][k];
                const float at = delay + step_ * static_cast<float>(k);
                if (lineGems[h][k] && !cell->getChild<Cage*>()) straight(across, cell->coord, at, false, true);
                if (guns[h][k] && !cell->getChild<Cage*>()) gun(cell->coord, at);
            }
        }
    }

    void gun(const engine::Vec2& coord, float delay) {
        MTile* cell = level_ ? level_->tileAt(coord) : nullptr;
        Gem* gem = cell ? cell->getChild<Gem*>() : nullptr;
        if (!gem || !gem->isTypeGun()) return;
        showLineEffect(rules_.effectNode, kGunEffect, centreOf(level_, coord),
                       gem->sprite ? gem->sprite->getRotation() : 0);
        diagonal(diagonalOfGun(gem->state), coord, delay);
    }

    // A diagonal from coord: each row or column gem in it fires in its own direction, then
    // its cells are erased, then the guns in it fire.
    void diagonal(Diagonal direction, const engine::Vec2& coord, float delay) {
        if (!level_) return;
        CellLine cells;
        int dc = 0, dr = 0;
        switch (direction) {
        case Diagonal::topLeft: dc = -1, dr = 1; break;
        case Diagonal::topRight: dc = 1, dr = 1; break;
        case Diagonal::bottomRight: dc = 1, dr = -1; break;
        case Diagonal::bottomLeft: dc = -1, dr = -1; break;
        case Diagonal::none: break;
        }
        forEachRayCell(level_, window_, coord, dc, dr, [&cells](MTile* cell) { cells.push(cell); });
        cutAtBlockingCage(cells);
        bool lineGems[kLongestLine], guns[kLongestLine];
        markReady(cells, lineGems, guns);
        bool sounded = false;
        for (std::size_t k = 0; k < cells.size; ++k) {
            MTile* cell = cells[k];
            Gem* gem = cell->getChild<Gem*>();
            if (!lineGems[k] || cell->getChild<Cage*>() || !gem) continue;
            if (!sounded) Sound::share()->PlaySoundEffect("elec", false);
            sounded = true;
            const float at = delay + step_ * static_cast<float>(k);
            if (std::string_view(gem->state) == "row") straight(Axis::row, cell->coord, at, false, true);
            else if (std::string_view(gem->state) == "column") straight(Axis::column, cell->coord, at, false, true);
        }
        rules_.matchEraseTilesBySpecialGem(level_->tileAt(coord), cells.cells, cells.size, delay);
        for (std::size_t k = 0; k < cells.size; ++k) {
            MTile* cell = cells[k];
            if (guns[k] && !cell->getChild<Cage*>()) gun(cell->coord, delay + step_ * static_cast<float>(k));
        }
    }

private:
    // The line up to and including the first cage that stops lines.
    static void cutAtBlockingCage(CellLine& line) {
        for (std::size_t k = 0; k < line.size; ++k) {
            if (Cage* cage = line[k]->getChild<Cage*>(); cage && !cage->getAttr<bool>("through", true)) {
                line.size = k + 1;
                return;
            }
        }
    }

    static void markReady(const CellLine& line, bool* lineGems, bool* guns) {
        for (std::size_t k = 0; k < line.size; ++k) {
            lineGems[k] = readyLineGem(line[k]);
            guns[k] = readyGun(line[k]);
        }
    }

    AlgorithmGame& rules_;
    Level* level_;
    Window window_;
    float step_;
};

} // namespace

void AlgorithmGame::matchClearColumnAtCoord(const engine::Vec2& coord, const float& delay, bool cross,
                                            bool scoreCentre) {
    LineClears(*this).straight(Axis::column, coord, delay, cross, scoreCentre);
}

void AlgorithmGame::matchClearRowAtCoord(const engine::Vec2& coord, const float& delay, bool cross, bool scoreCentre) {
    LineClears(*this).straight(Axis::row, coord, delay, cross, scoreCentre);
}

void AlgorithmGame::matchClearColumnRowAtCoord(const engine::Vec2& coord, const float& delay, bool scoreCentre) {
    const float start = delay;
    LineClears clears(*this);
    clears.straight(Axis::column, coord, start, true, scoreCentre);
    clears.straight(Axis::row, coord, start, true, scoreCentre);
}

void AlgorithmGame::matchScoreClear_COR(MTile* centre, const engine::RefVector<MTile>& cells, float delay,
                                        bool scoreCentre) {
    const auto [cellScore, centreScore] = lineScores(*this, false);
    scoreLine(*this, centre, cells.begin(), cells.end(), delay, scoreCentre, cellScore, centreScore);
}

void AlgorithmGame::matchScoreClear_CAR(MTile* centre, const engine::RefVector<MTile>& cells, float delay,
                                        bool scoreCentre) {
    const auto [cellScore, centreScore] = lineScores(*this, true);
    scoreLine(*this, centre, cells.begin(), cells.end(), delay, scoreCentre, cellScore, centreScore);
}

void AlgorithmGame::matchClearByGunAtCoord(const engine::Vec2& coord, float delay) { LineClears(*this).gun(coord, delay); }

void AlgorithmGame::matchClearCross(const std::string& key, const engine::Vec2& coord, float delay) {
    LineClears(*this).diagonal(diagonalOf(key), coord, delay);
}

engine::RefVector<MTile> AlgorithmGame::getTileSpecialGemNotWaittingErease_CR(
    const engine::RefVector<MTile>& cells) const {
    engine::RefVector<MTile> found;
    found.reserve(cells.size());
    for (MTile* cell : cells)
        if (readyLineGem(cell)) found.pushBack(cell);
    return found;
}

engine::RefVector<MTile> AlgorithmGame::getTileSpecialGemNotWaittingErease_GUN(
    const engine::RefVector<MTile>& cells) const {
    engine::RefVector<MTile> found;
    found.reserve(cells.size());
    for (MTile* cell : cells)
        if (readyGun(cell)) found.pushBack(cell);
    return found;
}
