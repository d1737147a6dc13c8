// Gem looks, multi-colour parts, counters and colour changes; the cell's selection.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/ChangeType.h"
#include "board/Gem.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using boardtest::CellHandle;
using boardtest::definition;
using boardtest::frameOf;

namespace {

// Checks how a gem turns its state, ids and attributes into a picture, a rotation, a counter label
// and multi-colour parts, and when its cell may be selected. A test adds objects to a cell, writes
// their public fields directly and then calls a method such as updateFrameDefault() or setup() to
// turn them into a look. Timers and falls advance by hand through update(), so the results do not
// depend on a running game loop. Several expectations rest on what earlier steps did to the same
// gem, so the order of steps matters.
TEST(GemLook, DefaultFrameAndRotationByKind) {
    struct Case {
        const char* state;
        const char* frame;
        float rotation;
    };
    // The four diagonal states share one picture and differ only in rotation.
    const Case cases[] = {{"normal", "r.png", 0},       {"row", "r_row.png", 0},       {"column", "r_col.png", 0},
                          {"gun_45", "r_gun.png", 45},  {"gun_135", "r_gun.png", 135}, {"gun_225", "r_gun.png", 225},
                          {"gun_315", "r_gun.png", 315}, {"bom1", "r_b1.png", 0},      {"bom2", "r_b2.png", 0}};
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>(definition({{"type", "gem"}, {"name", "red"}, {"state", "normal"}}));
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->ids, std::vector<std::string>{"red"});
    EXPECT_EQ(gem->attrs.at("only_red"), "1");  // the first catalogue entry of that name
    // One gem runs through the whole table, so leftovers would show: bom1 follows gun_315 and must
    // bring the rotation back from 315 to 0.
    for (const auto& c : cases) {
        gem->state = c.state;
        gem->updateFrameDefault();
        EXPECT_EQ(frameOf(gem->sprite), c.frame) << c.state;
        EXPECT_EQ(gem->sprite->getRotation(), c.rotation) << c.state;
        // The rotation column doubles as the expected answer here: gun_135 turns by 135 and is a
        // gun, row stays at 0 and is not.
        EXPECT_EQ(gem->isTypeGun(), c.rotation != 0) << c.state;
    }
    gem->state = "no_such_kind";  // no picture for it: keeps the last one
    gem->updateFrameDefault();
    // The last table entry was bom2, so its picture is the one kept; reordering the table changes
    // this expectation.
    EXPECT_EQ(frameOf(gem->sprite), "r_b2.png");
}

// Diagonal gems turn about their picture's centre, so they stay inside their cell; the
// sprite keeps its bottom-centre anchor and its resting place.
TEST(GemLook, DiagonalGemsTurnAboutTheirCentreAndKeepAnchorAndRestingPlace) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>(definition({{"type", "gem"}, {"name", "red"}, {"state", "normal"}}));
    ASSERT_NE(gem, nullptr);
    const engine::Vec2 centre(MTile::_tileSize.width / 2, MTile::_tileSize.height / 2);
    // The upright state comes last to show that nothing of the diagonal turn stays behind.
    for (const char* state : {"gun_45", "gun_135", "gun_225", "gun_315", "normal"}) {
        gem->state = state;
        gem->updateFrameDefault();
        // The size is set after updateFrameDefault(), so the turn has to come out right for a size
        // that arrives later.
        gem->sprite->setContentSize(MTile::_tileSize);  // the fixtures ship no pictures
        EXPECT_EQ(gem->sprite->getAnchorPoint(), engine::Vec2(0.5f, 0)) << state;
        EXPECT_EQ(gem->sprite->getPosition(), gem->restingPlace()) << state;
        EXPECT_EQ(gem->restingPlace(), engine::Vec2(MTile::_tileSize.width / 2, 0)) << state;
        // The picture's centre, in the cell sprite's space, is the cell's centre.
        const engine::Vec2 drawn = gem->sprite->getNodeToParentTransform().apply(centre);
        // With an 80 by 80 cell the centre is (40, 40). A 45 degree turn about the bottom-centre
        // anchor (40, 0) would swing it about 28.3 units sideways and down to a height of 28.3,
        // which this check would catch.
        EXPECT_TRUE(drawn.fuzzyEquals(centre, 1e-3f)) << state << ": " << drawn.x << "," << drawn.y;
        // A turned square has a larger bounding box, about 113 wide for an 80 wide picture at 45
        // degrees, so the midpoints are compared and not the edges.
        const engine::Rect box = gem->sprite->getBoundingBox();
        EXPECT_NEAR(box.getMidX(), centre.x, 1e-3) << state;
        EXPECT_NEAR(box.getMidY(), centre.y, 1e-3) << state;
    }
}

TEST(GemLook, BombCounterLabelCountsDownWithoutLowerBound) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>(definition({{"name", "red"}, {"state", "bom1"}}));
    // The counter is kept as text in attrs; updateFrameDefault() then carries it to the label.
    gem->attrs["numBomb"] = "3";
    gem->updateFrameDefault();
    ASSERT_NE(gem->label, nullptr);
    EXPECT_EQ(gem->label->getString(), "3");
    EXPECT_EQ(gem->label->getPosition(), engine::Vec2(40, 24));
    // Four calls take the counter from 3 past 0 to -1, so code that reacts to zero must test for
    // it itself.
    for (const char* expected : {"2", "1", "0", "-1"}) {
        gem->reduceBombValue();
        EXPECT_EQ(gem->label->getString(), expected);
    }
}

TEST(GemParts, MultiColourPartsStepByWholeDegrees) {
    struct Case {
        std::vector<std::string> ids;
        std::vector<float> angles;
    };
    // The step is 360 divided by the number of ids in whole degrees: seven ids give 51, so the
    // last part sits at 6 * 51 = 306. An id without a picture still counts for the step but takes
    // no place: four ids with purple give a step of 90, and the three parts sit at 0, 90 and 180,
    // not at 0, 180 and 270.
    const Case cases[] = {
        {{"red", "blue", "green", "yellow"}, {0, 90, 180, 270}},
        {{"red", "purple", "blue", "green"}, {0, 90, 180}},  // no picture for purple
        {{"red", "blue", "green", "yellow", "red", "blue", "green"}, {0, 51, 102, 153, 204, 255, 306}},
        {{}, {}},  // no colours: no parts (and no division by zero)
    };
    for (const auto& c : cases) {
        CellHandle cell;
        Gem* gem = cell->addChild<Gem*>(definition({{"name", "multi"}, {"state", "normal"}}));
        ASSERT_TRUE(gem->isTypeConnectMultiGem());
        // The colours must be in place before setup(), which builds the parts from them.
        gem->ids = c.ids;
        gem->setup();
        // A fatal check, because the loop below indexes subSprites by the number of expected
        // angles.
        ASSERT_EQ(gem->subSprites.size(), c.angles.size());
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_EQ(gem->subSprites[i]->getRotation(), c.angles[i]);
            EXPECT_EQ(gem->subSprites[i]->getPosition(), engine::Vec2(40, 40));
        }
        gem->reset();
        EXPECT_TRUE(gem->subSprites.empty());
    }
}

TEST(GemColour, ChangeAttrBaseSwapsCatalogueKeysAndKeepsTheKind) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>(definition({{"name", "red"}, {"state", "bom2"}}));
    gem->attrs["numBomb"] = "4";
    gem->changeAttrBase("blue");
    EXPECT_EQ(gem->ids, std::vector<std::string>{"blue"});
    EXPECT_EQ(gem->attrs["name"], "blue");
    // count() is used because operator[] would insert an empty entry and hide whether the key was
    // removed.
    EXPECT_EQ(gem->attrs.count("only_red"), 0u);
    EXPECT_EQ(gem->attrs["numBomb"], "4");
    EXPECT_EQ(gem->state, "bom2");
    // The new picture joins the new colour with the kept kind: blue and bom2.
    EXPECT_EQ(frameOf(gem->sprite), "b_b2.png");
}

TEST(GemSelection, PulseThenScaleBackAndDelayedDefaultLook) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>("blue");
    ChangeType* changer = cell->addChild<ChangeType*>("cc_red");
    cell->selectTile();
    EXPECT_EQ(frameOf(gem->sprite), "b_sel.png");
    ASSERT_NE(gem->sprite->getActionByTag(Gem::kSelectActionTag), nullptr);
    ASSERT_NE(changer->sprite->getActionByTag(Gem::kSelectActionTag), nullptr);  // pulses with the gem
    cell->unSelectTile();
    EXPECT_EQ(frameOf(gem->sprite), "b.png");
    // The scale-back runs under the same tag as the pulse, so finding an action with this tag does
    // not mean that the cell is selected.
    EXPECT_NE(gem->sprite->getActionByTag(Gem::kSelectActionTag), nullptr);  // the scale-back

    gem->setFrameSelect();
    gem->setFrameDefault(0.5f);
    EXPECT_EQ(frameOf(gem->sprite), "b_sel.png");
    int shown = -1;
    // The limit of 40 ends the loop even if the default look never returns; shown then stays at -1
    // and the check below fails.
    for (int frame = 1; frame <= 40 && shown < 0; ++frame) {
        gem->update();
        if (frameOf(gem->sprite) == "b.png") shown = frame;
    }
    // The delay is given in seconds and counted in updates: 0.5 at 60 updates a second makes 30.
    EXPECT_EQ(shown, 30);
    EXPECT_EQ(gem->frameTimer, 0);
}

TEST(CellSelection, SameIdAndCanSelect) {
    CellHandle a, b, empty;
    Gem* multi = a->addChild<Gem*>(definition({{"name", "multi"}, {"state", "normal"}}));
    multi->ids = {"yellow", "green", "blue"};
    Gem* other = b->addChild<Gem*>(definition({{"name", "multi"}, {"state", "normal"}}));
    other->ids = {"red", "blue"};
    // One shared colour is enough for multi-colour gems: both lists hold blue. With only red left
    // in the other list, nothing matches.
    EXPECT_TRUE(a->sameId<Gem*>(other));
    other->ids = {"red"};
    EXPECT_FALSE(a->sameId<Gem*>(other));
    EXPECT_FALSE(empty->sameId<Gem*>(other));

    EXPECT_TRUE(a->canSelect());
    EXPECT_FALSE(empty->canSelect());
    Block* block = a->addChild<Block*>(definition({{"name", "wood"}, {"transform", "yes"}}));
    block->sprite->setPosition(40, 400);
    // Starts the fall from the position set above; the cell stays closed to selection until
    // update() finds the block on its target.
    block->updateAcceleration();
    EXPECT_FALSE(a->canSelect());  // the block is still on its way
    block->sprite->setPosition(fall::cellCentre());
    block->update();  // on its target: the fall ends
    EXPECT_TRUE(a->canSelect());
    multi->sprite->setPosition(40, 400);
    multi->updateAcceleration();
    EXPECT_FALSE(a->canSelect());  // the block rests, but the gem is still on its way
    multi->sprite->setPosition(fall::cellCentre());
    multi->update();  // on its target: the fall ends
    EXPECT_TRUE(a->canSelect());
    // A pending erase blocks the selection by itself, since both objects rest by now.
    a->setTypeWaittingErase("cage", 1);
    EXPECT_FALSE(a->canSelect());
}

} // namespace
