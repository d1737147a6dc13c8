// What a cell answers to the movers: may a piece enter, pass or leave, and which
// pieces leave together; as a table of cell contents.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Tele.h"

#include <gtest/gtest.h>

using boardtest::CellHandle;
using boardtest::definition;

namespace {

// One row of the table. The definitions go into a fresh cell in the order listed, the five flags
// are the answers expected from it, and moving lists the type keys that should leave together.
struct Contents {
    const char* what;
    std::vector<AttrMap> definitions;
    bool canAdd, canPass, hasMover, canLeave, canFall;
    std::vector<std::string> moving;
};

TEST(CellMoves, TestsAndMovingSetByContents) {
    const Contents cases[] = {
        {"empty", {}, true, true, false, true, true, {}},
        {"gem", {{{"type", "gem"}, {"name", "red"}, {"state", "normal"}}}, false, true, true, true, true, {"gem"}},
        {"cage holding its gem",
         {{{"type", "gem"}, {"name", "red"}, {"state", "normal"}}, {{"type", "cage"}, {"name", "cage"}}},
         false, false, true, false, false, {}},
        {"item", {{{"type", "item"}, {"name", "1"}}}, false, true, true, true, true, {"item"}},
        {"fixed item", {{{"type", "item"}, {"name", "1"}, {"transform", "no"}}}, false, true, true, true, true, {}},
        {"closed gate", {{{"type", "block"}, {"name", "gate"}, {"statethrough", "2"}}}, false, false, false, true, true, {}},
        {"open gate", {{{"type", "block"}, {"name", "gate"}, {"statethrough", "1"}}}, true, true, false, true, true, {}},
        {"falling block", {{{"type", "block"}, {"name", "wood"}, {"transform", "yes"}}}, false, true, true, true, true, {"block"}},
        {"enemy", {{{"type", "enemy"}, {"name", "slug"}, {"state", "nornal"}}}, false, false, false, true, true, {}},
        {"waiting enemy", {{{"type", "enemy"}, {"name", "slug"}, {"state", "wait"}}}, true, true, false, true, true, {}},
        {"teleport entrance", {{{"type", "tele"}, {"name", "tele"}, {"state", "in"}}}, true, true, false, true, false, {}},
        {"bottle", {{{"type", "bottle"}, {"name", "bottle"}}}, false, false, false, true, true, {}},
        {"null", {{{"type", "null"}}}, false, false, false, true, true, {}},
        {"nochild", {{{"type", "nochild"}}}, false, false, false, true, true, {}},
    };
    for (const auto& c : cases) {
        // A new cell for each row, so nothing an earlier row added can change the answers.
        CellHandle cell;
        for (const AttrMap& d : c.definitions) cell->addObject(d);
        EXPECT_EQ(cell->canAddTransformObject(), c.canAdd) << c.what;
        EXPECT_EQ(cell->isTileCanTranform(), c.canPass) << c.what;
        // Having a mover is a looser question than having something that moves now. The fixed item
        // and the cage holding its gem both answer true here, yet their moving set is empty.
        EXPECT_EQ(cell->isTileHaveChildTranform(), c.hasMover) << c.what;
        EXPECT_EQ(cell->childDynamicCanTransform(), c.canLeave) << c.what;
        EXPECT_EQ(cell->childDynamicCanFallingDown(), c.canFall) << c.what;
        std::vector<std::string> moving;
        // Only the type keys are compared, in the order the cell hands them out, so a row with two
        // movers would have to list them in that same order.
        for (const auto& entry : cell->getTilesHaveTypeTransform()) moving.push_back(entry.first);
        EXPECT_EQ(moving, c.moving) << c.what;
        EXPECT_EQ(cell->hasTypeTransform(), !c.moving.empty()) << c.what;
    }
}

// A cage keeps its gem in place until its own transform attribute says yes; then both are in the
// moving set, and a pending erase on either type can stop the departure.
TEST(CellMoves, AMovingCageLeavesWithItsGemAndAPendingEraseHoldsThemBack) {
    CellHandle cell;
    cell->addChild<Gem*>("red");
    Cage* cage = cell->addChild<Cage*>("cage");
    EXPECT_FALSE(cell->hasTypeTransform());
    // Written straight into the attributes with no setUp afterwards, so the cell has to read the
    // value at the moment it is asked.
    cage->attrs["transform"] = "yes";
    EXPECT_TRUE(cell->hasTypeTransform());
    auto moving = cell->getTilesHaveTypeTransform();
    EXPECT_EQ(moving.size(), 2u);
    EXPECT_EQ(moving.count("cage"), 1u);
    EXPECT_TRUE(cell->childDynamicCanTransform());
    // The gem stays in the cell; marking its type with a count of 1 is enough to turn the answer
    // from true to false.
    cell->setTypeWaittingErase("gem", 1);
    EXPECT_FALSE(cell->childDynamicCanTransform());
    // The resting point depends on the type key, not on the contents: a tele gets an answer
    // although this cell holds none.
    EXPECT_EQ(cell->getPositionTileTransform("cage"), engine::Vec2(40, 40));
    EXPECT_EQ(cell->getPositionTileTransform("gem"), engine::Vec2(40, 0));
    EXPECT_EQ(cell->getPositionTileTransform("tele"), engine::Vec2(0, 0));
}

TEST(CellMoves, SwappedChildrenAreReparentedFromTheStartPoint) {
    CellHandle a, b;
    a->addChild<Gem*>("red");
    Item* item = a->addChild<Item*>();
    // Swapping exchanges only the child maps. The sprites know nothing of it, so
    // updateParentChildren has to hang them under the new cell's sprite.
    std::swap(a->children, b->children);
    b->updateParentChildren({40, 120});
    Gem* gem = b->getChild<Gem*>();
    EXPECT_EQ(gem->sprite->getParent(), b->tileSprite);
    EXPECT_EQ(item->sprite->getParent(), b->tileSprite);
    // The gem begins at the point passed in rather than at its resting point (40, 0), so it counts
    // as not ready for the next turn.
    EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 120));
    EXPECT_FALSE(gem->isReadyNextTurn());
}

} // namespace
