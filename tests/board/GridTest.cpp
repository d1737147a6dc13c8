// Board coordinates, the map-object cell rule and the checked grid access.
#include "BoardTestSupport.h"

#include "board/SettleFlag.h"

#include <gtest/gtest.h>

#include <cmath>

using boardtest::LevelHandle;

namespace {

// Checks how points become board coordinates and how a level answers for cells inside and outside
// its grid. A coordinate is a Vec2 holding column and row, and (-1, -1) means that there is no
// cell. The conversions work with fixed limits of 8 columns and 50 rows and include the far edge,
// so they can return column 8 or row 50; the lookups must therefore refuse such coordinates
// themselves. The later tests load a level and also cover the visible window of rows, which
// follows the level's startRow and endRow attributes.
struct PointCase {
    float x, y;
    float column, row;
};

TEST(Coordinates, TouchPointsByCellSizeIncludingTheFarEdges) {
    const engine::Size cell{80, 80};
    // The far edges are 8 * 80 = 640 and 50 * 80 = 4000. A point exactly on one still converts, so
    // x = 640 gives column 8, while 641 gives no cell.
    const PointCase cases[] = {
        {0, 0, 0, 0},        {639.9f, 100, 7, 1},  {640, 100, 8, 1},     {641, 100, -1, -1},
        {-0.1f, 5, -1, -1},  {100, 4000, 1, 50},   {100, 4000.5f, -1, -1}, {79.99f, 79.99f, 0, 0},
    };
    for (const auto& c : cases) {
        engine::Vec2 coord = Level::convertPointToCoord({c.x, c.y}, cell);
        EXPECT_EQ(coord, engine::Vec2(c.column, c.row)) << "point (" << c.x << ", " << c.y << ")";
    }
    // A cell size of zero would otherwise mean a division by zero.
    EXPECT_EQ(Level::convertPointToCoord({10, 10}, engine::Size{0, 0}), engine::Vec2(-1, -1));
    // Ordered comparisons with NaN are false, so a test for being below zero or above the limit
    // would not stop it.
    EXPECT_EQ(Level::convertPointToCoord({NAN, 10}, cell), engine::Vec2(-1, -1));
}

TEST(Coordinates, MapObjectsUseTheMapTileSizeNotTheCellSize) {
    // The fixture's map tile is 64 by 64 while a cell on screen is 80 by 80.
    const PointCase cases[] = {
        {32, 32, 0, 0}, {511.9f, 3199, 7, 49}, {512, 100, 8, 1}, {513, 100, -1, -1}, {-1, 10, -1, -1},
        {100, 3200, 1, 50}, {100, 3200.5f, -1, -1},
    };
    // The edges here are 8 * 64 = 512 and 50 * 64 = 3200. Dividing by the screen size of 80 would
    // put x = 512 in column 6 instead of 8.
    for (const auto& c : cases)
        EXPECT_EQ(Level::convertMapPointToCoord({c.x, c.y}), engine::Vec2(c.column, c.row))
            << "point (" << c.x << ", " << c.y << ")";
}

TEST(Coordinates, PointForCoordIsCellSizeTimesColumnPlusAnchor) {
    // (2 + 0.5) * 80 = 200 and (3 + 0.5) * 80 = 280, the middle of the cell.
    EXPECT_EQ(Level::pointForCoord(2, 3, {0.5f, 0.5f}), engine::Vec2(200, 280));
    EXPECT_EQ(Level::pointForCoord(0, 0, {0.5f, 0.0f}), engine::Vec2(40, 0));
    EXPECT_EQ(Level::pointForCoord(7, 49, {1, 1}), engine::Vec2(640, 4000));
}

TEST(Grid, EveryLookupOutsideTheGridAnswersNoCell) {
    LevelHandle level(1);  // 7 x 6
    ASSERT_NE(level.get(), nullptr);
    EXPECT_NE(level->tileAt(engine::Vec2(6, 5)), nullptr);
    // The first two lie one step past this 7 by 6 map. -0.5 would become column 0 if it were cut
    // to an integer before the check, and NaN, 1e10 and 3e9 do not fit a 32-bit int, so the range
    // check has to come before the conversion.
    const engine::Vec2 outside[] = {{7, 0}, {0, 6}, {8, 1}, {1, 50}, {-1, -1}, {-0.5f, 0}, {NAN, 0}, {1e10f, 0}, {0, 3e9f}};
    for (const auto& coord : outside) EXPECT_EQ(level->tileAt(coord), nullptr) << coord.x << "," << coord.y;
    EXPECT_EQ(level->tileAt(8, 0), nullptr);
    EXPECT_EQ(level->tileAt(0, 50), nullptr);
}

TEST(Grid, AddTileOutsideTheGridIsIgnoredInsideItMovesTheCellAndRaisesTheFlag) {
    LevelHandle level(1);
    ASSERT_NE(level.get(), nullptr);
    MTile* cell = level->tileAt(0, 0);
    for (const engine::Vec2& bad : {engine::Vec2(-1, -1), engine::Vec2(8, 0), engine::Vec2(0, 50)}) {
        // The flag is global and stays raised from earlier work, so it is lowered before each call
        // to show that a refused call leaves it alone.
        board::isUpdateTransform = false;
        level->addTile(cell, bad);
        EXPECT_FALSE(board::isUpdateTransform);
        EXPECT_EQ(cell->coord, engine::Vec2(0, 0));
    }
    MTile* other = level->tileAt(3, 2);
    // Swapping two cells takes one addTile() call for each of them.
    level->addTile(other, {0, 0});
    level->addTile(cell, {3, 2});
    EXPECT_TRUE(board::isUpdateTransform);
    EXPECT_EQ(level->tileAt(0, 0), other);
    EXPECT_EQ(level->tileAt(3, 2), cell);
    EXPECT_EQ(cell->coord, engine::Vec2(3, 2));
}

TEST(Grid, WindowSelectionFollowsTheBoundsAndScrolling) {
    LevelHandle level(2);  // 8 x 20: window rows 11..19
    ASSERT_NE(level.get(), nullptr);
    EXPECT_FALSE(level->canSelectTileAtCoord({8, 1}));
    EXPECT_FALSE(level->canSelectTileAtCoord({-1, -1}));
    EXPECT_FALSE(level->canSelectTileAtCoord({3, 10}));
    EXPECT_TRUE(level->canSelectTileAtCoord({3, 11}));
    level->setAttr<int>("startRow", 2);
    // endRow is exclusive: 2 to 11 shows rows 2 to 10, which is why row 10 becomes selectable.
    level->setAttr<int>("endRow", 11);
    // Rebuilds tilesInScene after the bounds change; the size and front checks below read that
    // list.
    level->updateAllTilesInScene();
    EXPECT_TRUE(level->canSelectTileAtCoord({3, 10}));
    // Nine rows of eight columns.
    EXPECT_EQ(level->tilesInScene.size(), 72u);
    EXPECT_EQ(level->tilesInScene.front()->coord, engine::Vec2(0, 2));
}

TEST(Grid, ObjectQueriesCoverTheWindowOrTheWholeMapInRowOrder) {
    LevelHandle level(2);  // 8 x 20, window rows 11..19; cages at (0, 0) and (1, 1) below it
    ASSERT_NE(level.get(), nullptr);
    std::vector<engine::Vec2> inWindow, everywhere;
    for (MTile* cell : level->getTilesHaveObjectName("cage")) inWindow.push_back(cell->coord);
    for (MTile* cell : level->getTilesHaveObjectName_AllMap("cage")) everywhere.push_back(cell->coord);
    for (const auto& coord : inWindow) EXPECT_GE(coord.y, 11) << coord.x << "," << coord.y;
    ASSERT_GE(everywhere.size(), 2u);
    EXPECT_EQ(everywhere[0], engine::Vec2(0, 0));
    EXPECT_EQ(everywhere[1], engine::Vec2(1, 1));
    // The two cages below the window are the whole difference between the queries.
    EXPECT_EQ(everywhere.size(), inWindow.size() + 2);
    // Each result holds a reference on the cells it lists.
    const unsigned before = level->tileAt(0, 0)->referenceCount();
    {
        // The inner scope destroys the result, so the count must be back at its old value after
        // the brace.
        engine::RefVector<MTile> found = level->getTilesHaveObjectName_AllMap("cage");
        EXPECT_EQ(level->tileAt(0, 0)->referenceCount(), before + 1);
    }
    EXPECT_EQ(level->tileAt(0, 0)->referenceCount(), before);
}

} // namespace
