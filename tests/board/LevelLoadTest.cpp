// A level built end to end from the fixture maps, and the refusals.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/NullObject.h"
#include "board/Slime.h"
#include "board/Tele.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

using boardtest::LevelHandle;

namespace {

TEST(LevelLoad, SmallMapShowsEverythingInItsWindow) {
    LevelHandle level(1);
    ASSERT_NE(level.get(), nullptr);
    EXPECT_EQ(level->getAttr<int>("levelMap"), 1);
    EXPECT_EQ(level->getAttr<std::string>("levelMap"), "1");
    EXPECT_EQ(level->getAttr<int>("numberColumn"), 7);
    EXPECT_EQ(level->getAttr<int>("endColumn"), 7);
    EXPECT_EQ(level->getAttr<int>("startRow"), 0);
    EXPECT_EQ(level->getAttr<int>("endRow"), 6);
    EXPECT_EQ(level->getAttr<int>("neverSet"), 0);
    EXPECT_EQ(level->allTiles.size(), 42u);
    EXPECT_EQ(level->tilesInScene.size(), 42u);
    EXPECT_TRUE(level->transformPaths.empty());
    EXPECT_TRUE(level->getTutGame().empty());
    EXPECT_TRUE(level->getTutUseItem().empty());
    for (MTile* cell : level->allTiles) ASSERT_NE(cell->getChild<Gem*>(), nullptr);
}

TEST(LevelLoad, TallMapWithTwoLayersValuesAndPaths) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    // Window: the top nine rows, lowest row first.
    EXPECT_EQ(level->getAttr<int>("startRow"), 11);
    EXPECT_EQ(level->getAttr<int>("endRow"), 20);
    ASSERT_EQ(level->tilesInScene.size(), 72u);
    EXPECT_EQ(level->tilesInScene.front()->coord, engine::Vec2(0, 11));
    EXPECT_EQ(level->tilesInScene.back()->coord, engine::Vec2(7, 19));

    // Layer row 0 is the top map row: a bomb gem with its counter from "value".
    MTile* top = level->tileAt(0, 19);
    ASSERT_NE(top->getChild<Gem*>(), nullptr);
    EXPECT_EQ(top->getChild<Gem*>()->state, "bom1");
    EXPECT_EQ(top->getChild<Gem*>()->attrs["numBomb"], "4");
    // The multi-colour gem gets one part per pictured colour (yellow has a picture too).
    Gem* multi = level->tileAt(1, 19)->getChild<Gem*>();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->ids, (std::vector<std::string>{"red", "blue", "green", "yellow"}));
    EXPECT_EQ(multi->subSprites.size(), 4u);
    // An unknown tile id places nothing; a flipped tile selects the unflipped definition.
    EXPECT_TRUE(level->tileAt(2, 19)->children.empty());
    ASSERT_NE(level->tileAt(3, 19)->getChild<Gem*>(), nullptr);
    EXPECT_EQ(level->tileAt(3, 19)->getChild<Gem*>()->ids.front(), "blue");
    // Flags and the null marker.
    EXPECT_TRUE(level->tileAt(0, 18)->getAttr<bool>("NF"));
    EXPECT_TRUE(level->tileAt(1, 18)->getAttr<bool>("nochild"));
    EXPECT_NE(level->tileAt(2, 18)->getChild<NullObject*>(), nullptr);
    EXPECT_NE(level->tileAt(1, 1)->getChild<Cage*>(), nullptr);

    // Two layers in one cell, the gem's first; one value object without a kind reaches both.
    MTile* caged = level->tileAt(0, 0);
    ASSERT_NE(caged->getChild<Gem*>(), nullptr);
    ASSERT_NE(caged->getChild<Cage*>(), nullptr);
    EXPECT_EQ(caged->getChild<Cage*>()->attrs["numFrame"], "3");
    EXPECT_EQ(caged->getChild<Cage*>()->attrs["curentFrame"], "3");
    EXPECT_EQ(caged->getChild<Cage*>()->attrs["destroy"], "");  // cage definitions take no overrides
    EXPECT_EQ(caged->getChild<Gem*>()->attrs["numBomb"], "3");

    // Blocks: only a block with a state cycle takes a group value.
    EXPECT_EQ(level->tileAt(3, 9)->getChild<Block*>()->attrs["group"], "2");
    EXPECT_EQ(level->tileAt(4, 9)->getChild<Block*>()->attrs["group"], "7");
    // Teleports: [3,"out"] only on an exit, [4] on either.
    EXPECT_EQ(level->tileAt(0, 14)->getChild<Tele*>()->attrs.count("group"), 0u);
    EXPECT_EQ(level->tileAt(1, 14)->getChild<Tele*>()->attrs["group"], "3");
    EXPECT_EQ(level->tileAt(2, 14)->getChild<Tele*>()->attrs["group"], "4");
    // Bottle, colour block, converters, enemy.
    Bottle* bottle = level->tileAt(0, 13)->getChild<Bottle*>();
    EXPECT_EQ(bottle->attrs["numFrame"], "5");
    EXPECT_EQ(bottle->attrs["curentFrame"], "5");
    BlockChangeColor* colours = level->tileAt(1, 13)->getChild<BlockChangeColor*>();
    EXPECT_EQ(colours->ids.size(), 3u);
    EXPECT_EQ(colours->childSprites.size(), 2u);
    ConvertGemToBlock* shortList = level->tileAt(2, 13)->getChild<ConvertGemToBlock*>();
    EXPECT_EQ(shortList->attrs["group"], "2");
    EXPECT_EQ(shortList->attrs["index"], "");
    EXPECT_TRUE(shortList->blockDefinitions.empty());
    ConvertGemToBlock* converter = level->tileAt(3, 13)->getChild<ConvertGemToBlock*>();
    EXPECT_EQ(converter->attrs["group"], "1");
    EXPECT_EQ(converter->attrs["index"], "2");
    ASSERT_EQ(converter->blockDefinitions.size(), 2u);
    EXPECT_EQ(converter->blockDefinitions[0].at("name"), "wood");
    EXPECT_TRUE(converter->blockDefinitions[1].empty());
    EXPECT_EQ(level->tileAt(4, 13)->getChild<Enemy*>()->attrs["group"], "5");
    EXPECT_NE(level->tileAt(0, 12)->getChild<Slime*>(), nullptr);
    EXPECT_NE(level->tileAt(1, 12)->getChild<Item*>(), nullptr);
    EXPECT_NE(level->tileAt(2, 12)->getChild<ChangeType*>(), nullptr);

    // Conveyor paths in map order, points outside the grid kept as (-1, -1) or column 8.
    ASSERT_EQ(level->transformPaths.size(), 2u);
    EXPECT_EQ(level->transformPaths[0], (std::vector<engine::Vec2>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(level->transformPaths[1], (std::vector<engine::Vec2>{{0, 19}, {-1, -1}, {8, 19}}));
    EXPECT_EQ(level->getTutGame().size(), 1u);
}

TEST(LevelLoad, MissingUnreadableOrOversizedMapsGiveNoLevelAndALogLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (int number : {3 /* 9 wide */, 4 /* 51 tall */, 6 /* not a map */, 404 /* no file */}) {
        lines.clear();
        Level* level = Level::create(number);
        EXPECT_EQ(level, nullptr) << "level " << number;
        if (level) level->release();
        boardtest::drain();
        bool reported = false;
        for (const auto& line : lines) reported |= line.find("level " + std::to_string(number)) != std::string::npos;
        EXPECT_TRUE(reported) << "level " << number;
    }
    engine::setLogSink([](const std::string&) {});
}

TEST(LevelLoad, UnknownDefinitionKeyReadsAsEmpty) {
    EXPECT_TRUE(Level::getdataWithGid("404").empty());
    EXPECT_TRUE(levelDefinition("404").empty());
    // Children of a definition element are ignored and a later duplicate wins whole.
    EXPECT_EQ(Level::getdataWithGid("23").at("name"), "green");
    EXPECT_EQ(Level::getdataWithGid("4").at("group"), "2");
}

TEST(LevelLoad, DestroyingALevelAndBuildingAnotherCreatesNoNewCells) {
    { LevelHandle first(2); }
    const std::size_t pooled = Factory::poolSize("tile");
    ASSERT_GE(pooled, 160u);
    {
        LevelHandle second(1);  // 42 cells, all from the pool
        ASSERT_NE(second.get(), nullptr);
        EXPECT_EQ(Factory::poolSize("tile"), pooled - 42);
        for (MTile* cell : second->allTiles) EXPECT_EQ(cell->referenceCount(), 3u);  // creation, allTiles, window
    }
    EXPECT_EQ(Factory::poolSize("tile"), pooled);
}

TEST(LevelLoad, ResetEmptiesCellsAndRefillingRestoresThem) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    std::vector<MTile*> before(level->allTiles.begin(), level->allTiles.end());
    level->setAttr<int>("startRow", 0);
    level->reset();
    EXPECT_EQ(level->getAttr<int>("startRow"), 11);
    for (MTile* cell : level->allTiles) EXPECT_TRUE(cell->children.empty());
    EXPECT_EQ(std::vector<MTile*>(level->allTiles.begin(), level->allTiles.end()), before);
    level->loadDataToTilesFormTMXTileMap();
    EXPECT_EQ(level->tileAt(0, 19)->getChild<Gem*>()->attrs["numBomb"], "4");
}

} // namespace
