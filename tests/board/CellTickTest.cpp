// The cell tick: erase timers (the gem's two steps), and the falling movement frame by
// frame. Frame times are exact binary fractions so timers fall due on known frames.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/SettleFlag.h"

#include <gtest/gtest.h>

using boardtest::CellHandle;
using boardtest::definition;

namespace {

// With 1/64 s a frame, 0.25 s is 16 frames and 0.0625 s is 4, with no rounding left over to shift
// a timer by a frame.
constexpr float kDt = 1.0f / 64;

class CellTick : public ::testing::Test {
protected:
    // The flag is a global that outlives a test; cleared here, a true value seen later was raised
    // by the test itself.
    void SetUp() override { board::isUpdateTransform = false; }
    Gem* addGem(const std::string& name = "red") { return cell->addChild<Gem*>(name); }
    CellHandle cell;
};

// Erasing a gem takes two delays. When the first runs out the gem is hidden and marked but stays
// in the cell; when the second runs out it leaves the cell, goes back to its pool and raises the
// settle flag.
TEST_F(CellTick, GemIsHiddenFirstAndErasedAfterTheSecondDelay) {
    struct Case {
        bool special;
        int hiddenFrame, erasedFrame;
    };
    // Scheduled with 0.25 s (16 frames); second delay 0.125 s (8 frames), or 0.25 s when
    // cleared by a special gem.
    for (const Case c : {Case{false, 16, 24}, Case{true, 16, 32}}) {
        // A cell of its own for each case, so the second run starts without timers or a gem from
        // the first.
        CellHandle local;
        Gem* gem = local->addChild<Gem*>("red");
        ASSERT_NE(gem, nullptr);
        gem->setEreaseBySpecialGem(c.special);
        local->setTypeWaittingErase("gem", 0.25f);
        // Had this call replaced the timer, the gem would be hidden at frame 4 instead of 16.
        local->setTypeWaittingErase("gem", 0.0625f);  // ignored: the first timer keeps running
        int hidden = -1, erased = -1;
        // The first case ends with the flag raised, so it is lowered again before the second.
        board::isUpdateTransform = false;
        for (int frame = 1; frame <= 40 && erased < 0; ++frame) {
            local->update(kDt);
            if (hidden < 0 && gem->getReadyRemove()) {
                hidden = frame;
                EXPECT_FALSE(gem->sprite->isVisible());
                EXPECT_FALSE(board::isUpdateTransform) << "hiding alone does not make the board settle";
                EXPECT_EQ(local->getChild<Gem*>(), gem);
            }
            if (!local->getChild<Gem*>()) erased = frame;
        }
        EXPECT_EQ(hidden, c.hiddenFrame);
        EXPECT_EQ(erased, c.erasedFrame);
        EXPECT_TRUE(board::isUpdateTransform);
        EXPECT_TRUE(local->waitingErase.empty());
        EXPECT_TRUE(Factory::isPooled("gem", gem));
    }
}

// Timers at 0 and -1 are both due and the one at 5 is not. The order comes from the type's key,
// neither from which timer is further overdue nor from which was set first.
TEST_F(CellTick, DueTypesComeInKeyOrderBlockBeforeGem) {
    Gem* gem = addGem();
    cell->addChild<Block*>(definition({{"name", "wood"}}));
    // Marks the gem as past its hiding step, so that its due timer stands for the erase itself.
    gem->setReadyRemove(true);
    cell->setTypeWaittingErase("gem", 0);
    cell->setTypeWaittingErase("block", -1);
    cell->setTypeWaittingErase("cage", 5);
    EXPECT_EQ(cell->getObjectsEraseReady(), (std::vector<std::string>{"block", "gem"}));
}

// One erase takes one layer: the frame attribute moves to "1" and the block stays in its cell. The
// timer must go all the same, or the next tick would take another layer.
TEST_F(CellTick, ALayeredBlockLosesALayerAndItsTimerAndStillRaisesTheFlag) {
    Block* block = cell->addChild<Block*>(definition({{"name", "wood"}}));
    // The timer equals one frame, so a single update brings it to exactly 0, which already counts
    // as due.
    cell->setTypeWaittingErase("block", kDt);
    cell->update(kDt);
    EXPECT_EQ(cell->getChild<Block*>(), block);
    EXPECT_EQ(block->attrs["curentFrame"], "1");
    EXPECT_TRUE(cell->waitingErase.empty());
    EXPECT_TRUE(board::isUpdateTransform);
}

// The cell holds neither an item nor a gem. Timers left behind here would keep the cell pending
// for good, and childReadyNextTurn() would hold up the turn.
TEST_F(CellTick, ATimerWithoutItsObjectIsDroppedAndStillRaisesTheFlag) {
    cell->setTypeWaittingErase("item", 0.0625f);
    cell->setTypeWaittingErase("gem", 0.0625f);
    cell->update(0.5f);  // a long frame: the timers go below zero
    EXPECT_TRUE(cell->waitingErase.empty());
    EXPECT_TRUE(board::isUpdateTransform);
    EXPECT_TRUE(cell->childReadyNextTurn());
}

// The gem has been given its speed and would fall, but the cage's timer holds the whole cell: four
// frames use up 0.0625 s of its 1 s. Until it runs out the cell also refuses selection and does
// not count as ready.
TEST_F(CellTick, NothingMovesWhileAnEraseIsPending) {
    Gem* gem = addGem();
    cell->addChild<Cage*>("cage");
    gem->sprite->setPosition(40, 160);
    gem->updateAcceleration();
    cell->setTypeWaittingErase("cage", 1.0f);
    for (int i = 0; i < 4; ++i) cell->update(kDt);
    EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 160));
    EXPECT_FALSE(cell->childReadyUpdate());
    EXPECT_FALSE(cell->childReadyNextTurn());
    EXPECT_FALSE(cell->canSelect());
}

// The step is speed plus acceleration, 10 + 6 = 16 points a frame, and does not grow during the
// fall: 240 / 16 = 15 frames to arrive. Landing is noticed by the update after that, which finds
// no distance left.
TEST_F(CellTick, GemFallsAConstantStepAndLandsTheFrameAfterArriving) {
    Gem* gem = addGem();
    gem->sprite->setPosition(40, 240);  // three cells above its resting place (40, 0)
    // The acceleration grows with the distance: 240 points are three cells of 80, at 2 a cell,
    // hence "6.00".
    gem->updateAcceleration();
    EXPECT_EQ(gem->attrs["speed"], "10.00");
    EXPECT_EQ(gem->attrs["acceleration"], "6.00");
    int arrived = -1, landed = -1, nearlyThere = -1;
    for (int frame = 1; frame <= 20 && landed < 0; ++frame) {
        cell->update(kDt);
        float y = gem->sprite->getPosition().y;
        if (frame < 15) {
            EXPECT_FLOAT_EQ(y, 240 - 16.0f * frame);
        }
        if (arrived < 0 && y == 0) arrived = frame;
        if (nearlyThere < 0 && gem->isReadyUpdateTransform()) nearlyThere = frame;
        if (gem->isReadyNextTurn()) landed = frame;
    }
    // One frame earlier 32 points are left, still more than 2 x 10.
    EXPECT_EQ(nearlyThere, 14);  // 16 points left, within twice the speed
    EXPECT_EQ(arrived, 15);
    EXPECT_EQ(landed, 16);
    // The "speed" attribute is what marks a piece as falling, so landing has to remove it.
    EXPECT_EQ(gem->attrs.count("speed"), 0u);
    EXPECT_TRUE(cell->childReadyNextTurn());
}

// The step is made of the values the texts hold (two decimals), not of the unrounded
// measures: 10.004 is written "10.00", 2 x 1/3 cell is "0.67".
TEST_F(CellTick, TheFallMovesByItsRoundedTexts) {
    // These are static values shared by all cells, so they are put back at the end for the tests
    // that follow.
    const float savedSpeed = MTile::_tileSpeedFalling, savedAcceleration = MTile::_tileAccelerationFalling;
    MTile::_tileSpeedFalling = 10.004f;
    MTile::_tileAccelerationFalling = 2;
    Gem* gem = addGem();
    gem->sprite->setPosition(40, 80.0f / 3);  // a third of a cell above its resting place
    gem->updateAcceleration();
    EXPECT_EQ(gem->attrs["speed"], "10.00");
    EXPECT_EQ(gem->attrs["acceleration"], "0.67");
    cell->update(kDt);
    EXPECT_FLOAT_EQ(gem->sprite->getPosition().y, 80.0f / 3 - 10.67f);
    MTile::_tileSpeedFalling = savedSpeed;
    MTile::_tileAccelerationFalling = savedAcceleration;
}

// A fall moved on to another cell keeps its speed and takes the new distance's
// acceleration; a piece erased mid-fall and placed again from its pool is at rest.
TEST_F(CellTick, ARestartedFallKeepsItsSpeedAndAPlacedPieceStartsAtRest) {
    // An item rests at its cell's centre, y = 40, so from 280 it falls 240 points and starts with
    // speed 10 and acceleration 6.
    Item* item = cell->addChild<Item*>();
    item->sprite->setPosition(40, 280);
    item->updateAcceleration();
    item->update();
    CellHandle below;
    const float savedSpeed = MTile::_tileSpeedFalling;
    MTile::_tileSpeedFalling = 25;  // a later fall would start with this speed
    // The new start, y = 120, is 80 points or one cell above the centre, so the acceleration drops
    // to 2 while the speed stays 10, not 25. The next step is 12 and leads to 108.
    item->updateParentNode(below->tileSprite, {40, 120});
    EXPECT_EQ(item->attrs["speed"], "10.00");
    EXPECT_EQ(item->attrs["acceleration"], "2.00");
    item->update();
    EXPECT_FLOAT_EQ(item->sprite->getPosition().y, 108);
    MTile::_tileSpeedFalling = savedSpeed;
    // The sprite now hangs under the other cell's node while the item is still a child of the
    // first cell, so it is detached before the two are emptied.
    item->sprite->removeFromParent();

    CellHandle first;
    Gem* gem = first->addChild<Gem*>("red");
    ASSERT_NE(gem, nullptr);
    gem->sprite->setPosition(40, 400);
    gem->updateAcceleration();
    // A timer of 0 and the ready mark together make the next update erase the gem at once, in the
    // middle of its fall.
    first->setTypeWaittingErase("gem", 0);
    gem->setReadyRemove(true);
    first->update(kDt);  // erased while still falling
    ASSERT_TRUE(Factory::isPooled("gem", gem));
    CellHandle again;
    Gem* reused = nullptr;
    // The pool may hand out other gems first, so pieces are drawn until the erased one comes back,
    // 64 tries at most. A wrong one is removed and its key erased before the next draw.
    for (int i = 0; i < 64 && reused != gem; ++i) {
        reused = again->addChild<Gem*>("blue");
        if (reused != gem) again->removeObject("gem"), again->children.erase("gem");
    }
    ASSERT_EQ(reused, gem);
    EXPECT_TRUE(gem->isReadyNextTurn());
    const engine::Vec2 rest = gem->sprite->getPosition();
    // A speed left over from the interrupted fall would move the gem in this update.
    again->update(kDt);
    EXPECT_EQ(gem->sprite->getPosition(), rest);
}

TEST_F(CellTick, ObjectsFallToTheCellCentreAndTransformGatesTheMove) {
    const float savedAcceleration = MTile::_tileAccelerationFalling;
    MTile::_tileAccelerationFalling = 6;
    Item* item = cell->addChild<Item*>();  // "transform" absent: items fall
    // 280 is 240 points above the centre at y = 40: three cells at 6 each give 18, and with speed
    // 10 a step of 28.
    item->sprite->setPosition(40, 280);
    item->updateAcceleration();
    EXPECT_EQ(item->attrs["acceleration"], "18.00");
    int landed = -1;
    for (int frame = 1; frame <= 12 && landed < 0; ++frame) {
        item->update();
        if (!hasAttr(item->attrs, "speed")) landed = frame;
    }
    EXPECT_EQ(landed, 9);  // 8 x 28 = 224, then 16 < 28 lands
    EXPECT_EQ(item->sprite->getPosition(), engine::Vec2(40, 40));

    Block* block = cell->addChild<Block*>(definition({{"name", "wood"}}));  // "transform" absent: stays
    CellHandle other;
    // A piece that does not fall is put straight at the given position under its new parent and
    // gets no speed, so it counts as ready at once.
    block->updateParentNode(other->tileSprite, {40, 200});
    EXPECT_EQ(block->sprite->getParent(), other->tileSprite);
    EXPECT_EQ(block->attrs.count("speed"), 0u);
    block->update();
    EXPECT_EQ(block->sprite->getPosition(), engine::Vec2(40, 200));
    EXPECT_TRUE(block->isReadyUpdateTransform());
    block->updateParentNode(other->tileSprite, {0, 0});  // same parent: nothing changes
    EXPECT_EQ(block->sprite->getPosition(), engine::Vec2(40, 200));
    block->sprite->removeFromParent();
    MTile::_tileAccelerationFalling = savedAcceleration;
}

// With such a speed a step could make no progress and the gem would never be ready for the next
// turn. Instead a single update covers all 400 points and ends the fall.
TEST_F(CellTick, ANonPositiveFallingSpeedLandsAtOnceInsteadOfHangingTheBoard) {
    const float savedSpeed = MTile::_tileSpeedFalling;
    for (float speed : {0.0f, -3.0f}) {
        MTile::_tileSpeedFalling = speed;
        CellHandle local;
        Gem* gem = local->addChild<Gem*>("blue");
        gem->sprite->setPosition(40, 400);
        gem->updateAcceleration();
        EXPECT_FALSE(gem->isReadyNextTurn());
        local->update(kDt);
        EXPECT_TRUE(gem->isReadyNextTurn()) << "speed " << speed;
        EXPECT_EQ(gem->sprite->getPosition(), engine::Vec2(40, 0));
    }
    MTile::_tileSpeedFalling = savedSpeed;
}

TEST_F(CellTick, CellSpriteGlidesBackByAFixedStep) {
    cell->coord = {2, 0};
    // The resting place is the centre of the cell's square of 80 points: 2 x 80 + 40 = 200 across
    // and 0 x 80 + 40 = 40 up.
    cell->setCorrectPosition();
    EXPECT_EQ(cell->tileSprite->getPosition(), engine::Vec2(200, 40));
    cell->tileSprite->setPosition(175, 40);
    std::vector<float> xs;
    for (int i = 0; i < 3; ++i) {
        cell->update(kDt);
        xs.push_back(cell->tileSprite->getPosition().x);
    }
    // Steps of 10 points from 175; the last is cut to the 5 that remain, so the sprite stops at
    // 200 and does not overshoot to 205.
    EXPECT_EQ(xs, (std::vector<float>{185, 195, 200}));
}

} // namespace
