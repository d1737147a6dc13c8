// The grid of cells, the shown window, the integer attributes, the queries by object
// kind and the conversions between board points and cells.
#include "board/Level.h"

#include "board/Factory.h"
#include "board/MTile.h"
#include "board/SettleFlag.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "services/GameConstants.h"

#include <cmath>

// A name that was never set reads as 0, so the loops over rows and columns run zero times until
// applyMapSize has filled the size attributes. The lookup uses find, so asking for a missing name
// adds no entry.
template <>
int Level::getAttr<int>(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? 0 : it->second.asInt();
}

template <>
float Level::getAttr<float>(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? 0.0f : it->second.asFloat();
}

template <>
std::string Level::getAttr<std::string>(const std::string& name) const {
    auto it = attributes.find(name);
    return it == attributes.end() ? std::string() : it->second.asString();
}

template <>
void Level::setAttr<int>(const std::string& name, const int& value) {
    attributes[name] = engine::Value(value);
}

// Needs the size attributes, so applyMapSize has to run first; with them unset no cell is made.
// Cells are taken row by row from the bottom, left to right, and allTiles keeps that order.
void Level::pushTiles() {
    int width = getAttr<int>(LEVEL_NUMBER_COLUMN);
    int height = getAttr<int>(LEVEL_NUMBER_ROW);
    for (int r = 0; r < height && r < kMaxRows; ++r) {
        for (int c = 0; c < width && c < kMaxColumns; ++c) {
            MTile* cell = Factory::getObject<MTile*>();
            // The cell may come from the pool, so it is emptied before use; coord is written
            // afterwards and has the last word.
            cell->reset();
            cell->coord = engine::Vec2(static_cast<float>(c), static_cast<float>(r));
            tiles[c][r] = cell;
            allTiles.pushBack(cell);
        }
    }
}

// The list is a snapshot of the window and does not follow later changes: run this again after the
// window attributes or the grid change. With 12 rows the window is rows 3 to 11; with 6 rows it
// starts at row 0. Empty slots get no entry.
void Level::updateAllTilesInScene() {
    tilesInScene.clear();
    int endRow = getAttr<int>(LEVEL_END_ROW);
    int endColumn = getAttr<int>(LEVEL_END_COLUMN);
    for (int r = getAttr<int>(LEVEL_START_ROW); r < endRow; ++r)
        for (int c = getAttr<int>(LEVEL_START_COLUMN); c < endColumn; ++c)
            if (MTile* cell = tileAt(c, r)) tilesInScene.pushBack(cell);
}

// Works on the cells the grid holds now, so a cell that addTile has displaced is not emptied here.
void Level::reset() {
    int width = getAttr<int>(LEVEL_NUMBER_COLUMN);
    int height = getAttr<int>(LEVEL_NUMBER_ROW);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (MTile* cell = tileAt(c, r)) cell->reset();
    // The window goes back to the top rows before the list is rebuilt, because
    // updateAllTilesInScene reads the attributes written here.
    applyMapSize();
    updateAllTilesInScene();
}

// Drops the grid's plain pointers without giving any cell back; the destructor does that through
// allTiles.
void Level::clearDataArray() {
    for (auto& column : tiles)
        for (auto& slot : column) slot = nullptr;
}

// Overwrites the target slot only. The slot the cell came from still points to it until another
// cell is put there, and a displaced cell stays in allTiles.
void Level::addTile(MTile* cell, const engine::Vec2& coord) {
    if (!cell) return;
    // The negated tests also catch NaN, so no such value reaches the casts to an index below.
    if (!(coord.x >= 0) || !(coord.y >= 0) || coord.x >= kMaxColumns || coord.y >= kMaxRows) {
        engine::log("Level::addTile: (%.0f, %.0f) is outside the board; ignored", coord.x, coord.y);
        return;
    }
    cell->coord = coord;
    tiles[static_cast<int>(coord.x)][static_cast<int>(coord.y)] = cell;
    board::isUpdateTransform = true;
}

// The end row and column are exclusive: with 12 rows, row 11 passes and rows 2 and 12 do not. Only
// the range is tested, not whether a cell is there.
bool Level::canSelectTileAtCoord(const engine::Vec2& coord) const {
    return coord.x >= getAttr<int>(LEVEL_START_COLUMN) && coord.x < getAttr<int>(LEVEL_END_COLUMN) &&
           coord.y >= getAttr<int>(LEVEL_START_ROW) && coord.y < getAttr<int>(LEVEL_END_ROW);
}

// Reads the grid itself, not tilesInScene, so cells moved since the last rebuild are found where
// they are now. The result is a separate list, which lets a caller change the cells' objects while
// walking it.
engine::RefVector<MTile> Level::getTilesHaveObjectName(const std::string& key) const {
    engine::RefVector<MTile> found;
    int endRow = getAttr<int>(LEVEL_END_ROW);
    int endColumn = getAttr<int>(LEVEL_END_COLUMN);
    for (int r = getAttr<int>(LEVEL_START_ROW); r < endRow; ++r)
        for (int c = getAttr<int>(LEVEL_START_COLUMN); c < endColumn; ++c)
            if (MTile* cell = tileAt(c, r); cell && cell->children.count(key)) found.pushBack(cell);
    return found;
}

// The same query over all rows of the map, including those below the window.
engine::RefVector<MTile> Level::getTilesHaveObjectName_AllMap(const std::string& key) const {
    engine::RefVector<MTile> found;
    int width = getAttr<int>(LEVEL_NUMBER_COLUMN);
    int height = getAttr<int>(LEVEL_NUMBER_ROW);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (MTile* cell = tileAt(c, r); cell && cell->children.count(key)) found.pushBack(cell);
    return found;
}

// Covers the cells in tilesInScene as last rebuilt; objects in rows outside the window stay.
void Level::removeAllObject(const std::string& key) {
    // The key leaves the cell with its object, so nothing is in a cell and a pool at once.
    for (MTile* cell : tilesInScene) {
        cell->removeObject(key);
        cell->children.erase(key);
    }
}

// Gives whole numbers as floats: with cells 70 wide and high, point (150, 75) becomes (2, 1). A
// cell size that is zero, negative or NaN, or a point off the board, gives (-1, -1).
engine::Vec2 Level::convertPointToCoord(const engine::Vec2& point, const engine::Size& cellSize) {
    const float w = cellSize.width;
    const float h = cellSize.height;
    if (!(w > 0) || !(h > 0)) return {-1, -1};
    if (!(point.x >= 0) || point.x > kMaxColumns * w || !(point.y >= 0) || point.y > kMaxRows * h) return {-1, -1};
    return {std::trunc(point.x / w), std::trunc(point.y / h)};
}

engine::Vec2 Level::convertMapPointToCoord(const engine::Vec2& point) {
    return convertPointToCoord(point, MTile::_tileTMXSize);
}

// The anchor is a fraction of the cell: with cells 70 wide, column 2 and anchor 0.5 give x = 140 +
// 35 = 175. It uses _tileSize while convertMapPointToCoord uses _tileTMXSize, so the two undo each
// other only when those sizes agree. Column and row are not range checked.
engine::Vec2 Level::pointForCoord(int column, int row, const engine::Vec2& anchor) {
    const engine::Size& s = MTile::_tileSize;
    return {s.width * column + s.width * anchor.x, s.height * row + s.height * anchor.y};
}
