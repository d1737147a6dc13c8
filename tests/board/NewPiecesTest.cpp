// New pieces by weight, the start-of-level fill and the reshuffle; bad tables end.
#include "BoardTestSupport.h"

#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Gem.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using boardtest::LevelHandle;

namespace {

// A repeatable C generator for the draws.
class SeededDraws : public ::testing::Test {
protected:
    // Drops any source set earlier and then seeds with 7, so each test starts from the same
    // sequence and a failure can be repeated.
    void SetUp() override {
        engine::random::setCRandSource(nullptr);
        engine::random::cSeed(7);
    }
    // The source is set through a free function and outlives the fixture, so it is cleared again
    // for whichever test runs next.
    void TearDown() override { engine::random::setCRandSource(nullptr); }
};

// The fill adds gems only where a cell is free and allows one. The gem at (0, 19) must still be
// the same object afterwards, while the cells emptied here must each receive a new one.
TEST_F(SeededDraws, FillSkipsFlaggedAndOccupiedCellsAndUsesOnlyNormalGems) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    Gem* kept = level->tileAt(0, 19)->getChild<Gem*>();
    level->tileAt(5, 5)->reset();
    level->tileAt(6, 5)->reset();
    level->shuffleAllGem();
    EXPECT_EQ(level->tileAt(0, 19)->getChild<Gem*>(), kept);
    EXPECT_EQ(level->tileAt(0, 18)->getChild<Gem*>(), nullptr);  // NF
    EXPECT_EQ(level->tileAt(1, 18)->getChild<Gem*>(), nullptr);  // nochild
    EXPECT_EQ(level->tileAt(2, 18)->getChild<Gem*>(), nullptr);  // null cell
    for (const engine::Vec2 at : {engine::Vec2(5, 5), engine::Vec2(6, 5), engine::Vec2(2, 19)}) {
        Gem* gem = level->tileAt(at)->getChild<Gem*>();
        ASSERT_NE(gem, nullptr);
        EXPECT_EQ(gem->state, "normal");
        // Either colour is accepted, so the check does not depend on what the seed happens to
        // draw.
        EXPECT_TRUE(gem->ids.front() == "red" || gem->ids.front() == "blue");
        EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 0));
        EXPECT_FALSE(gem->isReadyNextTurn());  // "falling" for one tick, already in place
        gem->update();
        EXPECT_TRUE(gem->isReadyNextTurn());
    }
}

// The fill accepts only normal gems, so a group without one could keep it drawing for ever.
// Reaching the checks at all is part of the result; the cells must then simply stay without a gem.
TEST_F(SeededDraws, AGroupWithoutANormalGemEndsAndLeavesTheCellsEmpty) {
    LevelHandle level(5);  // "gem" holds a bomb and a row gem only
    ASSERT_NE(level.get(), nullptr);
    level->shuffleAllGem();
    for (MTile* cell : level->allTiles) EXPECT_EQ(cell->getChild<Gem*>(), nullptr);
    // Only the table is emptied and totalRandom keeps its old value, so the missing entries alone
    // must end the draw, with empty names as the answer.
    level->randomTable.clear();
    level->shuffleAllGem();
    EXPECT_EQ(level->randomOnlyName("gem"), "");
    EXPECT_EQ(level->randomChild(), std::make_pair(std::string(), std::string()));
}

// The range gives its larger end first, 5 then 2, and still has to mean the counters 2 to 5 with
// both ends included.
TEST_F(SeededDraws, NewBombCountersStayInsideARangeWrittenHighLow) {
    LevelHandle level(2);  // "bombInfo" 5x2
    ASSERT_NE(level.get(), nullptr);
    // A single entry covers the whole range 0 to 10 and the total is 10, so each draw picks the
    // same bomb and only its counter varies.
    level->randomTable = {{"gem", {{"3", {0, 10}}}}};
    level->totalRandom = 10;
    std::set<int> seen;
    MTile* cell = level->tileAt(3, 3);
    // If the four counters are equally likely, 200 draws miss one of them with a chance of about 4
    // x 0.75^200, which is practically zero.
    for (int i = 0; i < 200; ++i) {
        // Without the reset the cell would keep its gem, the refill would change nothing, and the
        // same counter would be read each time.
        cell->reset();
        level->addNewChild(cell, {40, 400});
        Gem* gem = cell->getChild<Gem*>();
        ASSERT_NE(gem, nullptr);
        ASSERT_EQ(gem->state, "bom1");
        int counter = std::stoi(gem->attrs["numBomb"]);
        ASSERT_GE(counter, 2);
        ASSERT_LE(counter, 5);
        seen.insert(counter);
        EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 400));
        EXPECT_EQ(gem->attrs["speed"], "10.00");
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));

    // Ends beyond any counter, or not numbers at all, still give a counter.
    for (const engine::Vec2 range : {engine::Vec2(1e20f, 1e20f), engine::Vec2(NAN, NAN)}) {
        // Converting 1e20 or NaN directly to int is undefined in C++, so the test asks only that
        // some counter text comes out, not which one.
        level->bombInfo = range;
        cell->reset();
        level->addNewChild(cell, {40, 400});
        ASSERT_NE(cell->getChild<Gem*>(), nullptr);
        EXPECT_FALSE(cell->getChild<Gem*>()->attrs["numBomb"].empty());
    }
}

// Refilling an occupied cell must leave the resting gem alone: same object, still at (40, 0)
// instead of the start point (40, 400), and still ready for the next turn.
TEST_F(SeededDraws, ARefillIntoACellThatKeepsItsGemMovesNothing) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    level->randomTable = {{"gem", {{"1", {0, 10}}}}};
    level->totalRandom = 10;
    MTile* cell = level->tileAt(3, 3);
    Gem* resting = cell->getChild<Gem*>();
    ASSERT_NE(resting, nullptr);
    level->addNewChild(cell, {40, 400});
    EXPECT_EQ(cell->getChild<Gem*>(), resting);
    EXPECT_EQ(resting->sprite->getPosition(), engine::Vec2(40, 0));
    EXPECT_TRUE(resting->isReadyNextTurn());
}

TEST_F(SeededDraws, AColourChangerRefillBringsAGemOfTheDrawnChangersColour) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    // The ranges lie end to end, 0 to 5 and 5 to 6. The two entries name different colours, so the
    // checks can tell the gem's colour from the changer's name.
    level->randomTable = {{"blockchangecolor", {{"cc_red", {0, 5}}}}, {"changetype", {{"cc_blue", {5, 6}}}}};
    level->totalRandom = 5;
    MTile* cell = level->tileAt(3, 3);
    cell->reset();
    level->addNewChild(cell, {40, 300});
    Gem* gem = cell->getChild<Gem*>();
    ChangeType* changer = cell->getChild<ChangeType*>();
    ASSERT_NE(gem, nullptr);
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(gem->ids.front(), "blue");
    EXPECT_EQ(changer->attrs["name"], "cc_red");
    // Both pieces enter at the same start point, so they come in together.
    EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 300));
    EXPECT_EQ(changer->sprite->getPosition(), engine::Vec2(40, 300));
}

TEST_F(SeededDraws, ReshuffleRecoloursPlainBombAndDiagonalGemsOnly) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    // Each entry owns half of the total of 20. Entry 3 is the one the counter test draws as a
    // bomb, yet both recoloured gems below are expected to be green.
    level->randomTable = {{"gem", {{"21", {0, 10}}, {"3", {10, 20}}}}};
    level->totalRandom = 20;
    Gem* bomb = level->tileAt(0, 19)->getChild<Gem*>();
    Gem* caged = level->tileAt(4, 16)->getChild<Gem*>();
    // The cage is what protects this gem; its state is not touched here.
    level->tileAt(4, 16)->addChild<Cage*>("cage");
    Gem* row = level->tileAt(5, 16)->getChild<Gem*>();
    row->state = "row";
    Gem* diagonal = level->tileAt(6, 16)->getChild<Gem*>();
    diagonal->state = "gun_225";
    // Copied before the reshuffle, because it changes the ids inside the same gem objects and the
    // old colours could not be read afterwards.
    const std::string cagedColour = caged->ids.front(), rowColour = row->ids.front();
    Gem* below = level->tileAt(0, 5)->getChild<Gem*>();
    const std::string belowColour = below->ids.front();
    level->shuffleGemOnScene();
    EXPECT_EQ(bomb->ids.front(), "green");
    // Recolouring replaces the colour only: the bomb stays a bomb and the diagonal gem keeps its
    // direction.
    EXPECT_EQ(bomb->state, "bom1");
    EXPECT_EQ(diagonal->ids.front(), "green");
    EXPECT_EQ(diagonal->state, "gun_225");
    EXPECT_EQ(caged->ids.front(), cagedColour);
    EXPECT_EQ(row->ids.front(), rowColour);
    EXPECT_EQ(below->ids.front(), belowColour);  // outside the window
}

} // namespace
