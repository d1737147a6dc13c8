/*
 * Keeps a chain of selected tiles, each joined to the one before, and shows it with a pool of line
 * sprites. connectTile appends a cell when canConnect accepts it after the chain's last one, and
 * the unSelect methods shorten or empty the chain and return cells. addLines and unLines show and
 * hide the sprites. findHint tries out chains in the same selectedTiles, so a chain in progress
 * does not survive it.
 */
#include "match/AlgorithmConnect.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/LevelWindow.h"

#include <cmath>
#include <cstdlib>

bool canConnect(MTile* a, MTile* b) {
    if (!a || !b) return false;
    Gem* gemA = a->getChild<Gem*>();
    Gem* gemB = b->getChild<Gem*>();
    if (!gemA || !gemB) return false;
    // Only the two given cells are compared, so a rainbow gem in the middle of a chain can link
    // two different kinds.
    if (!a->sameId<Gem*>(gemB) && !gemA->isTypeRainbow() && !gemB->isTypeRainbow()) return false;
    const int dc = std::abs(int(a->coord.x) - int(b->coord.x));
    const int dr = std::abs(int(a->coord.y) - int(b->coord.y));
    // Diagonal neighbours count: (2,3) and (3,4) differ by 1 and 1 and pass, while (2,3) and (4,3)
    // fail. The last term rejects a cell paired with itself.
    return dc <= 1 && dr <= 1 && (dc | dr) != 0;
}

AlgorithmConnect* AlgorithmConnect::getInstance() {
    static AlgorithmConnect* instance = new AlgorithmConnect();
    return instance;
}

AlgorithmConnect::~AlgorithmConnect() {
    selectedTiles.clear();
    lineSprites.clear();
}

bool AlgorithmConnect::connectTile(MTile* cell) {
    // Also catches the null that a coordinate lookup may hand over.
    if (!cell || !cell->canSelect() || selectedTiles.contains(cell)) return false;
    if (!selectedTiles.empty() && !canConnect(selectedTiles.back(), cell)) return false;
    selectedTiles.pushBack(cell);
    cell->setAttr<bool>("tileselect", true);
    return true;
}

bool AlgorithmConnect::connectTile(const engine::Vec2& coord) {
    if (!level) return false;
    return connectTile(level->tileAt(int(coord.x), int(coord.y)));
}

engine::RefVector<MTile> AlgorithmConnect::unSelectTilesAfter(const engine::Vec2& coord) {
    return unSelectTilesAfter(int(coord.x), int(coord.y));
}

engine::RefVector<MTile> AlgorithmConnect::unSelectTilesAfter(int column, int row) {
    engine::RefVector<MTile> removed;
    MTile* cell = level ? level->tileAt(column, row) : nullptr;
    if (!cell) return removed;
    std::size_t index = 0;
    while (index < selectedTiles.size() && selectedTiles[index] != cell) ++index;
    // Adding to index instead of subtracting from size() keeps an empty chain from wrapping
    // around. In a chain of four with the cell at index 1, the cells at 2 and 3 are returned in
    // chain order and two stay.
    if (index + 1 >= selectedTiles.size()) return removed;  // not in the chain, or its last cell
    for (std::size_t i = index + 1; i < selectedTiles.size(); ++i) {
        selectedTiles[i]->setAttr<bool>("tileselect", false);
        removed.pushBack(selectedTiles[i]);
    }
    while (selectedTiles.size() > index + 1) selectedTiles.erase(selectedTiles.size() - 1);
    return removed;
}

engine::RefVector<MTile> AlgorithmConnect::unSelectAllTiles() {
    engine::RefVector<MTile> all = selectedTiles;
    selectedTiles.clear();
    return all;
}

engine::Sprite* AlgorithmConnect::getSpriteLine(std::size_t index) {
    if (index < lineSprites.size()) {
        engine::Sprite* line = lineSprites[index];
        line->setVisible(true);
        // A pooled sprite may still hang under an earlier layer, so it is detached before it joins
        // the current one.
        if (line->getParent() != lineLayer) {
            if (line->getParent()) line->removeFromParentAndCleanup(true);
            if (lineLayer) lineLayer->addChild(line, 1);
        }
        return line;
    }
    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName(kLineFrame);
    if (!line) line = engine::Sprite::create();
    // Anchored at the middle of its left edge, so the line starts at its position and turns around
    // that point.
    line->setAnchorPoint({0, 0.5f});
    if (lineLayer) lineLayer->addChild(line, 1);
    // A new sprite goes to the end of the pool, so indices have to be requested upwards from 0, as
    // addLines does.
    lineSprites.pushBack(line);
    return line;
}

void AlgorithmConnect::addLines() {
    if (selectedTiles.size() < 2) return;
    // A chain of n cells needs n - 1 lines. Sprites left from a longer chain are not hidden here;
    // call unLines first when the chain has shrunk.
    for (std::size_t i = 0; i + 1 < selectedTiles.size(); ++i) {
        const engine::Vec2 a = selectedTiles[i]->tileSprite->getPosition();
        const engine::Vec2 b = selectedTiles[i + 1]->tileSprite->getPosition();
        engine::Sprite* line = getSpriteLine(i);
        line->setPosition(a);
        // Converts radians to degrees and flips the sign, as setRotation turns the opposite way to
        // atan2. A step of equal positive x and y gives -45.
        line->setRotation(-std::atan2(b.y - a.y, b.x - a.x) * 57.29578f);
    }
}

void AlgorithmConnect::unLines() {
    for (engine::Sprite* line : lineSprites) line->setVisible(false);
}

void AlgorithmConnect::clearScratchChain() {
    for (MTile* cell : selectedTiles) cell->setAttr<bool>("tileselect", false);
    selectedTiles.clear();
}

engine::RefVector<MTile> AlgorithmConnect::findHint() {
    engine::RefVector<MTile> found;
    if (!level) return found;
    // Read once: the search only selects cells, it never moves the window.
    const LevelWindow w = windowOf(level);
    auto offer = [&](int column, int row) {
        // The end column and row are exclusive.
        if (column >= w.startColumn && column < w.endColumn && row >= w.startRow && row < w.endRow)
            connectTile(level->tileAt(column, row));
    };
    for (int r = w.startRow; r < w.endRow; ++r)
        for (int c = w.startColumn; c < w.endColumn; ++c) {
            // Each start cell begins with an empty chain, and the flags of the previous attempt
            // are reset.
            clearScratchChain();
            if (!connectTile(level->tileAt(c, r))) continue;
            offer(c + 1, r);
            offer(c + 1, r + 1);
            offer(c, r + 1);
            // With two cells found, the 3x3 block around the last one is tried. For a last cell at
            // (3,2) that is columns 2 to 4 and rows 1 to 3; cells already in the chain are refused
            // by connectTile. Several cells may join, so a hint can be longer than three.
            if (selectedTiles.size() == 2) {
                const int lc = int(selectedTiles.back()->coord.x), lr = int(selectedTiles.back()->coord.y);
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) offer(lc + dc, lr + dr);
            }
            if (selectedTiles.size() > 2) {
                // Copied before the clearing, so the caller gets the cells while none of them
                // stays marked as selected.
                found = selectedTiles;
                clearScratchChain();
                return found;
            }
        }
    clearScratchChain();
    return found;
}
