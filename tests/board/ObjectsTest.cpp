// The board objects' own state machines, each as a table.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Enemy.h"
#include "board/Slime.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <gtest/gtest.h>

using boardtest::CellHandle;
using boardtest::definition;
using boardtest::frameOf;

namespace {

// Each row sets a block's attributes, calls changeState the given number of times, and then asks
// for the state and the three answers that depend on it.
TEST(BlockStates, NextStateTable) {
    struct Case {
        AttrMap attrs;
        int changes;
        std::string stateAfter;
        bool canNext, canThrough, stateCheck;
    };
    const Case cases[] = {
        // numstate 3 looping: 1 -> 2 -> 3 -> 1
        {{{"numstate", "3"}}, 3, "1", true, false, true},
        // not looping: stays in the last state, which cannot advance
        {{{"numstate", "3"}, {"stateloop", "no"}}, 3, "3", false, false, false},
        {{{"numstate", "2"}}, 1, "2", true, false, false},
        {{{"numstate", "2"}, {"statethrough", "2"}}, 1, "2", true, true, false},
        // no cycle: changeState does nothing, nothing may advance even when looping
        {{{"numstate", "1"}, {"stateloop", "yes"}}, 2, "", false, false, true},
        {{}, 1, "", false, false, true},
        {{{"numstate", "3"}, {"currentstate", "2"}, {"statecheck", "3"}}, 1, "3", true, false, true},
    };
    for (const auto& c : cases) {
        // The block stands alone, without a cell or setUp, so a row's attributes are all it has. A
        // missing currentstate counts as 1, which is why three changes with numstate 3 lead back
        // to 1. The test owns the reference from create and gives it back below.
        Block* block = Block::create();
        block->attrs = c.attrs;
        for (int i = 0; i < c.changes; ++i) block->changeState();
        // Read with a default instead of square brackets, which would insert an empty currentstate
        // that the checks after this one could then see.
        EXPECT_EQ(readAttr<std::string>(block->attrs, "currentstate", ""), c.stateAfter);
        EXPECT_EQ(block->canNextState(), c.canNext);
        // A block lets pieces through only while its state equals statethrough. Two rows end in
        // state 2, and only the one with statethrough 2 answers true.
        EXPECT_EQ(block->canThrough(), c.canThrough);
        // Without a statecheck attribute state 1 is the one that passes, so blocks that never
        // change state pass too; the last row moves the check to state 3.
        EXPECT_EQ(block->isStateCheck(), c.stateCheck);
        block->release();
    }
}

// Follows one block from placement through wear and rebuilding to the pool. Its layer count lives
// in curentFrame, and the picture follows that count.
TEST(BlockLayers, PlacedFromDefinitionWornAndRebuilt) {
    CellHandle cell;
    // The definition gives only a few values; the catalogue entry for wood supplies the rest, such
    // as the starting layer 2.
    Block* block = cell->addChild<Block*>(definition({{"type", "block"}, {"name", "wood"}, {"group", "9"}}));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->attrs["group"], "9");  // the definition wins over the catalogue
    EXPECT_EQ(block->attrs["curentFrame"], "2");
    EXPECT_EQ(frameOf(block->sprite), "w2.png");
    EXPECT_EQ(block->sprite->getParent(), cell->tileSprite);
    EXPECT_EQ(block->sprite->getLocalZOrder(), 3);
    // A cell holds one block at a time. The second add is refused with null and the first block
    // stays, unlike a null marker, which replaces its predecessor.
    EXPECT_EQ(cell->addChild<Block*>(definition({{"type", "block"}, {"name", "gate"}})), nullptr);
    // Already at the top layer 2, so rebuilding adds nothing; after the erase below, the same call
    // brings it from 1 back to 2.
    block->upLevelFarm();
    EXPECT_EQ(block->attrs["curentFrame"], "2");
    cell->eraseObject<Block*>(block);  // 2 -> 1, stays
    EXPECT_EQ(cell->getChild<Block*>(), block);
    EXPECT_EQ(frameOf(block->sprite), "w1.png");
    block->upLevelFarm();
    EXPECT_EQ(block->attrs["curentFrame"], "2");
    // Takes one layer off the block directly, without the cell, so the erase that follows starts
    // from 1 and removes the block.
    block->changeFarm();
    cell->eraseObject<Block*>(block);  // 1 -> 0, leaves for the pool
    EXPECT_EQ(cell->getChild<Block*>(), nullptr);
    EXPECT_EQ(cell->children.count("block"), 0u);
    EXPECT_TRUE(Factory::isPooled("block", block));

    Block* kept = cell->addChild<Block*>(definition({{"name", "wood"}, {"curentFrame", "1"}}));
    EXPECT_EQ(kept->attrs["curentFrame"], "1");  // an existing layer is kept by setUp
}

// A counter cage can show a coming hit before it counts. reduceFrameFake(n) shows the current
// count less n and stores n in reduceFake, while curentFrame stays; reduceFrame then subtracts the
// stored amount and clears it.
TEST(CagePreview, CounterCagePreviewThenDamage) {
    // The values expected after an action. The steps share one cage, so each continues from the
    // state the one before it left and their order matters.
    struct Step {
        const char* action;
        int n;
        std::string shown, reduceFake, curent;
    };
    // Previews replace each other instead of adding up, and the shown number stops at 0: after 3
    // shows 5 - 3 = 2, a preview of 7 shows 0, not -2 or -5. A preview of 0 withdraws the pending
    // one.
    const Step steps[] = {
        {"fake", 3, "2", "3", "5"}, {"fake", 7, "0", "7", "5"}, {"fake", 0, "5", "", "5"},
        {"apply", 0, "5", "", "5"},  // nothing pending: unchanged
        {"fake", 3, "2", "3", "5"}, {"apply", 0, "2", "", "2"},
    };
    CellHandle cell;
    Cage* cage = cell->addChild<Cage*>("cnt");
    ASSERT_NE(cage, nullptr);
    ASSERT_NE(cage->label, nullptr);
    EXPECT_EQ(cage->label->getString(), "5");
    EXPECT_EQ(cage->label->getScale(), 1.2f);
    EXPECT_EQ(cage->label->getPosition(), engine::Vec2(35, 40));
    for (const auto& s : steps) {
        if (std::string(s.action) == "fake")
            cage->reduceFrameFake(s.n);
        else
            cage->reduceFrame();
        EXPECT_EQ(cage->label->getString(), s.shown) << s.action << " " << s.n;
        // The default makes an absent reduceFake and an empty one look the same, so either counts
        // as nothing pending.
        EXPECT_EQ(readAttr<std::string>(cage->attrs, "reduceFake", ""), s.reduceFake);
        EXPECT_EQ(cage->attrs["curentFrame"], s.curent);
    }
    cage->changeFarm();  // a counter cage has no layers
    EXPECT_EQ(cage->attrs["curentFrame"], "2");
    // Leaves a hit of 7 pending against a count of 2, which the erase then applies. Only the label
    // stops at 0; the stored count may go below it.
    cage->reduceFrameFake(7);
    cell->eraseObject<Cage*>(cage);  // 2 - 7 = -5: the cage goes
    // Reading the cage after it has left the cell relies on the erase keeping both the object and
    // its attributes.
    EXPECT_EQ(cage->attrs["curentFrame"], "-5");
    EXPECT_EQ(cell->getChild<Cage*>(), nullptr);
}

// The attributes are assigned by hand and setUp is not called, so no label exists yet. The preview
// has to make one before it can show 4 - 1 = 3.
TEST(CagePreview, PreviewOnACageWhoseLabelWasNeverMadeCreatesIt) {
    Cage* cage = Factory::getObject<Cage*>();
    cage->attrs = {{"runNumber", "yes"}, {"curentFrame", "4"}};
    ASSERT_EQ(cage->label, nullptr);
    cage->reduceFrameFake(1);
    ASSERT_NE(cage->label, nullptr);
    EXPECT_EQ(cage->label->getString(), "3");
    Factory::pushObject<Cage*>(cage);
}

// A layered cage shows its count by picture, has no label, and ignores previews. Each erase takes
// one layer, and the cage leaves with the last.
TEST(CageLayers, LayeredCageLosesLayersAndDropsAnOldLabel) {
    CellHandle cell;
    Cage* cage = cell->addChild<Cage*>("cnt");
    ASSERT_NE(cage->label, nullptr);
    // The same object serving as a layered cage (as a pooled cage does) loses its label.
    cage->attrs = MTile::getParamTileByName("cage", "cage");
    // The whole attribute map has just been replaced, so setUp and setFrame must run again to
    // bring the label and the picture into line with it.
    cage->setUp();
    cage->setFrame();
    EXPECT_EQ(cage->label, nullptr);
    EXPECT_EQ(frameOf(cage->sprite), "c2.png");
    // Neither call touches a layered cage: the count stays at 2 and only an erase lowers it.
    cage->reduceFrameFake(3);
    cage->reduceFrame();
    EXPECT_EQ(cage->attrs["curentFrame"], "2");
    cell->eraseObject<Cage*>(cage);
    EXPECT_EQ(frameOf(cage->sprite), "c1.png");
    EXPECT_EQ(cell->getChild<Cage*>(), cage);
    cage->attrs["numFrame"] = "4";
    // setUp starts the count again from numFrame, even though one layer was left; a block, by
    // contrast, keeps the layer it has. The cage now needs four erases, 4, 3, 2, 1 and then gone,
    // so it must still be there after three.
    cage->setUp();
    EXPECT_EQ(cage->attrs["curentFrame"], "4");
    cell->eraseObject<Cage*>(cage);
    cell->eraseObject<Cage*>(cage);
    cell->eraseObject<Cage*>(cage);
    EXPECT_EQ(cell->getChild<Cage*>(), cage);
    cell->eraseObject<Cage*>(cage);
    EXPECT_EQ(cell->getChild<Cage*>(), nullptr);
}

// A bottle first counts down from 3 and ignores collecting; once it reaches 0 it becomes active,
// ignores the countdown, and adds up what it collects.
TEST(BottleCounting, PreactiveCountsDownThenCollects) {
    // The steps run in order on one bottle, so each row's values include the effect of all rows
    // above it.
    struct Step {
        const char* action;
        int n;
        std::string state, curent, numcollect, shown;
        bool full;
    };
    // The label follows the phase: it shows the remaining count, turns empty on activation, and
    // then shows the collected total. 4 + 2 gives 6, where the bottle first reports that it is
    // full.
    const Step steps[] = {
        {"reduce", 1, "preactive", "2", "", "2", false},
        {"collect", 5, "preactive", "2", "", "2", false},  // not active yet: nothing
        {"reduce", 1, "preactive", "1", "", "1", false},
        {"reduce", 1, "active", "0", "", "", false},
        {"reduce", 4, "active", "0", "", "", false},  // active: no more countdown
        {"collect", 4, "active", "0", "4", "4", false},
        {"collect", 2, "active", "0", "6", "6", true},
    };
    CellHandle cell;
    Bottle* bottle = cell->addChild<Bottle*>(definition({{"name", "bottle"}}));
    ASSERT_NE(bottle, nullptr);
    ASSERT_NE(bottle->label, nullptr);
    EXPECT_EQ(bottle->label->getString(), "3");
    EXPECT_EQ(frameOf(bottle->sprite), "bp.png");
    for (const auto& s : steps) {
        if (std::string(s.action) == "reduce")
            bottle->reduceInPreActiveState(s.n);
        else
            bottle->collectInActiveState(s.n);
        EXPECT_EQ(bottle->attrs["state"], s.state) << s.action << " " << s.n;
        EXPECT_EQ(bottle->attrs["curentFrame"], s.curent);
        EXPECT_EQ(readAttr<std::string>(bottle->attrs, "numcollect", ""), s.numcollect);
        EXPECT_EQ(bottle->label->getString(), s.shown);
        EXPECT_EQ(bottle->isCollectFull(), s.full);
    }
    EXPECT_EQ(frameOf(bottle->sprite), "ba.png");

    Bottle* overshoot = Bottle::create();
    overshoot->attrs = {{"state", "preactive"}, {"curentFrame", "3"}};
    // A reduction larger than what is left still activates the bottle. The count is stored as 3 -
    // 5 = -2, so activation cannot depend on hitting exactly 0.
    overshoot->reduceInPreActiveState(5);
    EXPECT_TRUE(overshoot->isActive());
    EXPECT_EQ(overshoot->attrs["curentFrame"], "-2");
    overshoot->release();
}

// Only ids that have a picture get a child sprite, so the sprite list may be shorter than the id
// list, and an index in one is not an index in the other.
TEST(ColourBlock, ChildSpritesForPicturedIdsAndTheirRemoval) {
    struct Case {
        std::vector<std::string> ids;
        std::vector<std::string> sprites;
        std::vector<engine::Vec2> positions;
        const char* erase;
        bool returned;
        std::vector<std::string> idsAfter, spritesAfter;
    };
    // Places are handed out by sprite, not by id. In the first row blue has no picture, so green,
    // the third id, takes the second place (30, 40).
    const Case cases[] = {
        {{"red", "blue", "green"}, {"red", "green"}, {{10, 20}, {30, 40}}, "blue", false, {"red", "green"}, {"red", "green"}},
        {{"red", "blue", "green"}, {"red", "green"}, {{10, 20}, {30, 40}}, "red", true, {"blue", "green"}, {"green"}},
        {{"red", "red"}, {"red", "red"}, {{10, 20}, {30, 40}}, "red", true, {"red"}, {"red"}},
        {{"green", "purple", "red"}, {"green", "red"}, {{10, 20}, {30, 40}}, "purple", false, {"green", "red"}, {"green", "red"}},
    };
    for (const auto& c : cases) {
        CellHandle cell;
        BlockChangeColor* block = cell->addChild<BlockChangeColor*>(definition({{"name", "bcc"}}));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(block->childSprites.empty());  // a pooled block keeps nothing
        block->ids = c.ids;
        // The sprites are built from ids, so the list has to be assigned before setUp runs.
        block->setUp();
        ASSERT_EQ(block->childSprites.size(), c.sprites.size());
        for (std::size_t i = 0; i < c.sprites.size(); ++i) {
            EXPECT_EQ(block->childSprites[i]->getName(), c.sprites[i]);
            EXPECT_EQ(block->childSprites[i]->getPosition(), c.positions[i]);
            EXPECT_EQ(block->childSprites[i]->getParent(), block->sprite);
        }
        // Removes one matching id, and its sprite if there is one. With red twice, one red stays;
        // for blue or purple the id goes but the result is null, so a caller must not take null to
        // mean that the id was absent.
        engine::Sprite* taken = block->eraseChild(c.erase);
        EXPECT_EQ(taken != nullptr, c.returned) << c.erase;
        if (taken) {
            EXPECT_EQ(taken->getName(), c.erase);
        }
        EXPECT_EQ(block->ids, c.idsAfter);
        std::vector<std::string> left;
        for (engine::Sprite* s : block->childSprites) left.push_back(s->getName());
        EXPECT_EQ(left, c.spritesAfter);
        boardtest::drain();
    }
}

// Changing the base replaces what the catalogue entry brought in and leaves the other attributes
// alone, so values that belong to the placed piece survive.
TEST(Changer, ChangeAttrBaseSwapsTheCatalogueKeysOnly) {
    CellHandle cell;
    ChangeType* changer = cell->addChild<ChangeType*>("cc_red");
    ASSERT_NE(changer, nullptr);
    changer->attrs["group"] = "2";
    // gemname is a catalogue key, so even a value set by hand is overwritten by the new entry's
    // blue, while group keeps its 2.
    changer->attrs["gemname"] = "level value";
    changer->changeAttrBase("cc_blue");
    EXPECT_EQ(changer->attrs["name"], "cc_blue");
    EXPECT_EQ(changer->attrs["gemname"], "blue");
    EXPECT_EQ(changer->attrs["group"], "2");
    EXPECT_EQ(changer->attrs.count("only_a"), 0u);
    EXPECT_EQ(frameOf(changer->sprite), "ccb.png");
    // The old entry's keys go even when the new name brings no gemname. There is no new picture
    // either, so the last one stays on show.
    changer->changeAttrBase("none");
    EXPECT_EQ(changer->attrs.count("gemname"), 0u);
    EXPECT_EQ(frameOf(changer->sprite), "ccb.png");
}

TEST(StateFrames, EnemySlimeAndTeleShowTheirStatePictures) {
    CellHandle cell;
    Enemy* enemy = cell->addChild<Enemy*>(definition({{"name", "slug"}, {"state", "stun"}}));
    EXPECT_EQ(frameOf(enemy->sprite), "es.png");
    enemy->attrs["state"] = "angry";  // no picture: keeps the previous one
    enemy->setFrame();
    EXPECT_EQ(frameOf(enemy->sprite), "es.png");

    Slime* slime = cell->addChild<Slime*>(definition({{"name", "slime"}}));
    EXPECT_EQ(frameOf(slime->sprite), "s2.png");
    EXPECT_EQ(slime->sprite->getParent(), cell.board());  // drawn on the board layer
    // The slime starts with two layers: the first erase only changes its picture, the second takes
    // it out of the cell.
    cell->eraseObject<Slime*>(slime);
    EXPECT_EQ(frameOf(slime->sprite), "s1.png");
    cell->eraseObject<Slime*>(slime);
    EXPECT_EQ(cell->getChild<Slime*>(), nullptr);
    // For an attribute that is not there, the int reading is -1, so -1 cannot be told apart from a
    // stored -1.
    EXPECT_EQ(slime->getAttr<int>("missing"), -1);
}

// A slime's sprite hangs on the board beside the cell's sprite, not under it. Without a board
// there is no parent to use, so the cell's update has to try again on a later tick.
TEST(StateFrames, ASlimePlacedBeforeItsCellReachesTheBoardIsAttachedByTheTick) {
    MTile* cell = Factory::getObject<MTile*>();
    cell->reset();
    Slime* slime = cell->addChild<Slime*>(definition({{"name", "slime"}}));
    EXPECT_EQ(slime->sprite->getParent(), nullptr);
    cell->update(0.0625f);  // still no board: nothing to attach to
    EXPECT_EQ(slime->sprite->getParent(), nullptr);
    engine::Node* board = engine::Node::create();
    board->addChild(cell->tileSprite);
    // Set before the tick, because the slime's sprite is placed where the cell's sprite stands
    // when it is attached.
    cell->tileSprite->setPosition(120, 200);
    cell->update(0.0625f);
    EXPECT_EQ(slime->sprite->getParent(), board);
    EXPECT_EQ(slime->sprite->getLocalZOrder(), 0);
    EXPECT_EQ(slime->sprite->getPosition(), engine::Vec2(120, 200));
    cell->reset();
    EXPECT_EQ(slime->sprite->getParent(), nullptr);  // the pool takes it off the board
    Factory::pushObject<MTile*>(cell);
    boardtest::drain();
}

} // namespace
