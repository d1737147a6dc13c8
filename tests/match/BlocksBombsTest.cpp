// The between-move turns of blocks, colour changers, swapping cages, bomb gems and block
// groups on the rules' bare board, and one game scene where a queued group change and the
// settle of the same move meet.
#include "MatchTestSupport.h"
#include "RulesTestSupport.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "board/Tele.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MainGame.h"
#include "match/RulesData.h"

#include <functional>
#include <map>
#include <random>

namespace {

// The unit of the staggered erase timers checked in the lock test below: d, 2d, 3d.
constexpr float d = RulesTest::kNormalStep;

// The erase timer of a key in the cell, or -1 when none is pending.
float pendingOf(const MTile* cell, const std::string& key) {
    // Uses find so that a missing key stays apart from a timer of 0, which is a real entry that is
    // already due.
    auto it = cell->waitingErase.find(key);
    return it == cell->waitingErase.end() ? -1.0f : it->second;
}

// Turns the gem already in the cell into a bomb, so the cell must hold one. A null counter leaves
// "numBomb" absent, which is a case of its own in the countdown test. The frame is set last, once
// the state and the counter it may show are in place.
Gem* makeBomb(MTile* cell, const char* kind, const char* counter) {
    Gem* gem = cell->getChild<Gem*>();
    gem->state = kind;
    if (counter) gem->attrs["numBomb"] = counter;
    gem->setFrameDefault(0);
    return gem;
}

// Besides "name", the definition can carry starting values such as "numFrame" and "curentFrame";
// that spelling is the key the board reads, so it must be kept.
Block* addBlock(MTile* cell, AttrMap definition) { return cell->addChild<Block*>(definition); }

// Gives each test a fixed random seed on the bare rules board. Tests build a small window, set a
// phase's flag, call that phase directly and then read timers, children and attributes, so most
// checks see the result before any settling has run.
class BlocksBombs : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        engine::random::seed(20261227);
    }
    void TearDown() override {
        // The source set by fixRand belongs to the engine and not to this fixture, so it would
        // otherwise go on answering draws in later tests.
        engine::random::setCRandSource(nullptr);
        RulesTest::TearDown();
    }
    // Kit::randomInt draws from rand(): a fixed answer picks the same list entry every time.
    static void fixRand(int value) {
        // The value is captured by copy because the source is called long after fixRand has
        // returned.
        engine::random::setCRandSource([value] { return value; });
    }
};

} // namespace

// Phases 4 to 7 open only when their flag and switch are each absent or true.
TEST_F(BlocksBombs, EachPhaseOpensOnlyWhenItsFlagAndSwitchAreNotOff) {
    struct Phase {
        const char* name;
        std::function<void(AlgorithmGame&)> run;
        const char* flag;
        const char* toggle;  // null: the phase has no switch
    };
    const std::vector<Phase> phases = {
        {"eating blocks", [](AlgorithmGame& g) { g.matchBlockEatGem(); }, GameKey::canBlockEatGem,
         GameKey::iscanBlockEatGem},
        {"colour changers", [](AlgorithmGame& g) { g.matchChangeGemType(); }, GameKey::changeTypeGem, nullptr},
        {"swapping cages", [](AlgorithmGame& g) { g.matchChangeSwapChildren(); }, GameKey::canSwap, GameKey::iscanSwap},
        {"bombs", [](AlgorithmGame& g) { g.matchGemBombChildren(); }, GameKey::canMatchBomb, nullptr},
    };
    enum State { Absent, False, True };
    // Writes nothing for Absent or for a phase without a switch, so a missing attribute is really
    // missing and not stored as false.
    auto store = [this](const char* key, State state) {
        if (key && state != Absent) rules->attributes[key] = engine::Value(state == True);
    };
    for (const Phase& phase : phases) {
        for (State flag : {Absent, False, True}) {
            for (State toggle : {Absent, False, True}) {
                // A phase without a switch runs just the three flag states. That makes 9 + 3 + 9 +
                // 3 = 24 combinations in all.
                if (!phase.toggle && toggle != Absent) continue;
                SCOPED_TRACE(std::string(phase.name) + " flag " + std::to_string(flag) + " switch " +
                             std::to_string(toggle));
                setWindow(0, 4, 0, 2);
                // Rows are listed from the top down, so "defg" is row 0. A letter is a gem, "." an
                // empty cell, "%" a caged gem and "#" a cell outside the board.
                build({".abc", "defg"});
                // One object for each phase, so that an open phase has something to work on. The
                // bomb's counter of 5 keeps it from going off here.
                addBlock(at(0, 1), {{"name", "honey"}});
                at(1, 1)->addChild<ChangeType*>(std::string("cc_blue"));
                at(3, 0)->addChild<Cage*>(std::string("cagemove"));
                makeBomb(at(2, 0), "bom1", "5");
                // Cleared after the build, so that the two stored values are all the phase starts
                // from.
                rules->attributes.clear();
                store(phase.flag, flag);
                store(phase.toggle, toggle);
                const engine::ValueMap before = rules->attributes;
                phase.run(*rules);
                // An open phase stores its flag as false, which changes the attributes even when
                // the flag was absent before. A closed phase must leave them exactly as they were.
                const bool acted = rules->attributes != before;
                EXPECT_EQ(acted, flag != False && toggle != False);
            }
        }
    }
}

TEST_F(BlocksBombs, AnEatingBlockTakesOneNeighbouringGemAndGrowsIntoItsCell) {
    // Right of the gem an eater with two of its three layers left, left of it a fresh one:
    // the gem is one candidate, and the copy is of the eater met first (right, up, left, down).
    setWindow(0, 3, 0, 1);
    build({".a."});
    addBlock(at(0, 0), {{"name", "honey"}});
    addBlock(at(2, 0), {{"name", "honey"}, {"numFrame", "3"}, {"curentFrame", "2"}});
    ChangeType* changer = at(1, 0)->addChild<ChangeType*>(std::string("cc_red"));
    // This attribute is what ties the changer to its gem's removal, as the timer check below
    // shows.
    changer->attrs["destroy"] = "yes";
    rules->setFlag(GameKey::canBlockEatGem, true);

    rules->matchBlockEatGem();
    EXPECT_EQ(pendingOf(at(1, 0), "gem"), 0.0f);
    EXPECT_EQ(pendingOf(at(1, 0), "changetype"), 0.0f) << "a changer that goes with its gem goes";
    Block* grown = at(1, 0)->getChild<Block*>();
    ASSERT_NE(grown, nullptr);
    // The value 2 identifies the source: the right-hand eater had it, while the left one was
    // created without it.
    EXPECT_EQ(grown->attrs["curentFrame"], "2");
    EXPECT_EQ(grown->attrs["numFrame"], "3");
    // The new block starts at scale 0 and reaches full size after 0.125 seconds, so it is already
    // in the cell while it is still growing.
    EXPECT_EQ(grown->sprite->getScaleX(), 0.0f);
    runFor(0.125f);
    EXPECT_FLOAT_EQ(grown->sprite->getScaleX(), 1.0f);
    // The default passed here is true, so the check holds only if false was really stored; a
    // missing flag would fail it. The same form is used for the other phases.
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::canBlockEatGem, true));
    EXPECT_FALSE(rules->isPresent(GameKey::iscanBlockEatGem));
}

TEST_F(BlocksBombs, AnEatingBlockWithNothingToEatStillClearsTheMovesFlag) {
    // Right a caged gem, up a bomb, left an empty cell, down an outside cell.
    setWindow(0, 3, 0, 3);
    build({"aba", "..%", "a#a"});
    addBlock(at(1, 1), {{"name", "honey"}});
    makeBomb(at(1, 2), "bom2", "3");
    rules->setFlag(GameKey::canBlockEatGem, true);
    rules->matchBlockEatGem();
    // With every neighbour ruled out, no cell may have received an erase timer.
    for (MTile* cell : board->tilesInScene) EXPECT_TRUE(cell->waitingErase.empty()) << cell->coord.x << "," << cell->coord.y;
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::canBlockEatGem, true));
    EXPECT_FALSE(rules->isPresent(GameKey::iscanBlockEatGem));
}

TEST_F(BlocksBombs, AMoveThatHitsAnEatingBlockLeavesEveryGemUneaten) {
    setWindow(0, 4, 0, 2);
    build({"efgh", ".abc"});
    addBlock(at(0, 0), {{"name", "honey"}, {"numFrame", "2"}});
    // The chain ends next to the block, so it takes one of the block's two layers and closes the
    // eating phase for this move. No flag is set before the first matchBlockEatGem call for that
    // reason.
    rules->matchTilesSelected(cellsAt({{1, 0}, {2, 0}, {3, 0}}), false);
    ASSERT_TRUE(settleBoard());
    ASSERT_NE(at(0, 0)->getChild<Block*>(), nullptr) << "the hit took one of two layers";
    rules->matchBlockEatGem();
    for (MTile* cell : board->tilesInScene) EXPECT_TRUE(cell->waitingErase.empty());
    // The next move that does not hit it lets it eat again.
    rules->setFlag(GameKey::canBlockEatGem, true);
    rules->matchBlockEatGem();
    // After the settle the block has a gem to its right and another above it, and which one is
    // eaten is a random choice, so either is accepted.
    EXPECT_TRUE(pendingOf(at(1, 0), "gem") == 0.0f || pendingOf(at(0, 1), "gem") == 0.0f);
}

TEST_F(BlocksBombs, AChangerGivesItsGemTheColourItShowedAndDrawsItsNextLook) {
    struct Case {
        const char* name;
        const char* groupKey;  // null: the level has no "changetype" group
        const char* expected;  // the changers' catalogue name afterwards
    };
    const std::vector<Case> cases = {
        {"a key with a definition takes the definition's name", "43", "cc_blue"},
        {"a key that is also a changer's name", "cc_green", "cc_green"},
        {"a definition that names no changer leaves it unchanged", "58", "cc_red"},
        {"a key that is neither leaves it unchanged", "nothing-like-it", "cc_red"},
        {"no group to draw from leaves it unchanged", nullptr, "cc_red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 2, 0, 1);
        build({"a."});
        Gem* gem = at(0, 0)->getChild<Gem*>();
        // The gem starts as green, so that turning red can only come from the changer, whose own
        // look changes afterwards.
        gem->changeAttrBase("green");
        ChangeType* riding = at(0, 0)->addChild<ChangeType*>(std::string("cc_red"));
        ChangeType* alone = at(1, 0)->addChild<ChangeType*>(std::string("cc_red"));
        // The group is removed first, so that the case without one does not inherit the entry of
        // the case before it.
        board->randomTable.erase("changetype");
        // A single entry that covers the whole range from 0 to 1 makes the draw certain.
        if (c.groupKey) board->randomTable["changetype"] = {{c.groupKey, {0.0f, 1.0f}}};
        rules->setFlag(GameKey::changeTypeGem, true);

        rules->matchChangeGemType();
        EXPECT_EQ(gem->attrs["name"], "red") << "the gem takes the colour shown during the move";
        EXPECT_EQ(gem->ids, std::vector<std::string>{"red"});
        EXPECT_EQ(riding->attrs["name"], c.expected);
        EXPECT_EQ(alone->attrs["name"], c.expected) << "a changer without a gem changes too";
        // The gem colour must follow the new name, because the next move paints the gem with it. A
        // changer with a new look but the old "gemname" would give the wrong colour.
        EXPECT_EQ(riding->attrs["gemname"], MTile::getParamTileByName("changetype", c.expected)["gemname"]);
        EXPECT_FALSE(rules->getAttr<bool>(GameKey::changeTypeGem, true));
    }
    // Leaves the board's table without the test's own group.
    board->randomTable.erase("changetype");
}

TEST_F(BlocksBombs, ASwappingCageMovesWithEverythingInItsCellToTheOneFreeNeighbour) {
    // Around the cage: right a free gem, up a caged gem, left an outside cell, down a gem
    // about to be erased.
    setWindow(0, 3, 0, 3);
    build({"x%y", "#ab", "zcw"});
    MTile* from = at(1, 1);
    MTile* to = at(2, 1);
    Cage* cage = from->addChild<Cage*>(std::string("cagemove"));
    // The two cells get different slimes, so an exchange can be told from a move in which one of
    // them stayed.
    from->addObject({{"type", "slime"}, {"name", "slime"}});
    addTele(1, 1, "out", 1);
    to->addObject({{"type", "slime"}, {"name", "slimethin"}});
    // A pending erase rules this neighbour out. That leaves the right-hand cell as the one
    // possible target, and the random choice has no influence.
    at(1, 0)->setTypeWaittingErase("gem", 5);
    // The pointers are taken before the swap, so the checks below prove that the same objects
    // moved and not that similar ones were created.
    Gem* a = from->getChild<Gem*>();
    Gem* b = to->getChild<Gem*>();
    Slime* thick = from->getChild<Slime*>();
    Slime* thin = to->getChild<Slime*>();
    Tele* tele = from->getChild<Tele*>();
    rules->setFlag(GameKey::canSwap, true);

    rules->matchChangeSwapChildren();
    EXPECT_EQ(to->getChild<Cage*>(), cage);
    EXPECT_EQ(to->getChild<Gem*>(), a);
    EXPECT_EQ(to->getChild<Slime*>(), thick);
    EXPECT_EQ(to->getChild<Tele*>(), tele);
    EXPECT_EQ(from->getChild<Gem*>(), b);
    EXPECT_EQ(from->getChild<Slime*>(), thin);
    EXPECT_EQ(from->getChild<Cage*>(), nullptr);
    EXPECT_TRUE(nothingLostOrDoubled());
    // Every picture is drawn in the cell that now holds its object.
    EXPECT_EQ(a->sprite->getParent(), to->tileSprite);
    EXPECT_EQ(cage->sprite->getParent(), to->tileSprite);
    EXPECT_EQ(tele->sprite->getParent(), to->tileSprite);
    // A slime's picture does not hang under the tile's sprite as the others do, so its position is
    // compared with the tile's.
    EXPECT_EQ(thick->sprite->getPosition(), to->tileSprite->getPosition());
    EXPECT_EQ(thin->sprite->getPosition(), from->tileSprite->getPosition());
    EXPECT_EQ(b->sprite->getParent(), from->tileSprite);
    // The moving pieces glide to their places.
    at(1, 0)->waitingErase.clear();
    EXPECT_TRUE(settleBoard());
    // Until the board has settled the pictures may still be on their way, so resting places are
    // compared only now.
    EXPECT_EQ(a->sprite->getPosition(), a->restingPlace());
    EXPECT_EQ(b->sprite->getPosition(), b->restingPlace());
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::canSwap, true));
    EXPECT_FALSE(rules->isPresent(GameKey::iscanSwap));
}

TEST_F(BlocksBombs, ASwappingCageWithNowhereToGoOrNoGemStays) {
    // Left cage holds no gem; the middle one's neighbours are a cage and an outside cell.
    setWindow(0, 3, 0, 1);
    // Both cages are added after the build, so the first covers an empty cell and the second
    // covers gem a, which has no free gem beside it.
    build({".a#"});
    Cage* empty = at(0, 0)->addChild<Cage*>(std::string("cagemove"));
    Cage* stuck = at(1, 0)->addChild<Cage*>(std::string("cagemove"));
    rules->setFlag(GameKey::canSwap, true);
    rules->matchChangeSwapChildren();
    EXPECT_EQ(at(0, 0)->getChild<Cage*>(), empty);
    EXPECT_EQ(at(1, 0)->getChild<Cage*>(), stuck);
    // A cage reads back as "%" whether or not a gem is under it, so both cells look alike here and
    // the pointer checks above tell the two cages apart.
    EXPECT_EQ(read(), std::vector<std::string>{"%%#"});
    EXPECT_FALSE(rules->isPresent(GameKey::iscanSwap)) << "a swapping cage was there";
}

TEST_F(BlocksBombs, BombsCountDownOncePerMoveAndGoOffAtZero) {
    struct Case {
        const char* name;
        const char* counter;  // null: no "numBomb"
        bool caged;
        std::string after;
        bool goesOff;
    };
    const std::vector<Case> cases = {
        {"a counter of 1 goes off on the next move", "1", false, "0", true},
        {"no counter goes off on the first move", nullptr, false, "-1", true},
        {"a counter of 3 shows 2 and waits", "3", false, "2", false},
        {"a caged bomb at 0 turns into a plain gem of its colour", "1", true, "0", true},
    };
    // With nothing to place, the timers and counters below come from the countdown alone.
    RulesData::_bombExplosive["bom2"]["num"] = "0";  // no placements: only the bomb's own cell
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 2, 0, 1);
        // "%" builds the gem with its cage, and makeBomb then turns that same gem into the bomb.
        build({c.caged ? "%a" : "ba"});
        Gem* bomb = makeBomb(at(0, 0), "bom2", c.counter);
        rules->setFlag(GameKey::canMatchBomb, true);
        rules->matchGemBombChildren();
        // The counter is lowered before it is tested: 3 becomes 2 and waits, 1 becomes 0 and goes
        // off, and a missing counter counts as 0, becomes -1 and goes off too.
        EXPECT_EQ(bomb->attrs["numBomb"], c.after);
        EXPECT_FALSE(rules->getAttr<bool>(GameKey::canMatchBomb, true));
        if (!c.goesOff) {
            EXPECT_EQ(bomb->label->getString(), c.after);
            EXPECT_EQ(pendingOf(at(0, 0), "gem"), -1.0f);
        } else if (c.caged) {
            // The cage protects the gem: it loses its bomb state and stays in the cell, with no
            // erase timer.
            EXPECT_EQ(bomb->state, "normal");
            EXPECT_EQ(pendingOf(at(0, 0), "gem"), -1.0f);
            EXPECT_FALSE(bomb->label->isVisible()) << "a plain gem shows no counter";
        } else {
            EXPECT_EQ(pendingOf(at(0, 0), "gem"), 0.1f);
        }
        // A second call in the same move must change nothing: a bomb that went from 3 to 2 stays
        // at 2 and does not reach 1.
        rules->matchGemBombChildren();
        EXPECT_EQ(bomb->attrs["numBomb"], c.after) << "the flag is off until the next move";
    }
}

TEST_F(BlocksBombs, TheFirstBombKindPlacesObjectsWhereTheyFit) {
    struct Case {
        const char* name;
        int randAnswer;  // picks the "gid" entry: 0 the wood block "25", 1 the cage "33"
        bool cagedBomb;
        // The fixture is passed in because the lambdas capture nothing and the table is built once
        // for all cases.
        std::function<void(BlocksBombs&)> check;
    };
    const std::vector<Case> cases = {
        {"blocks over the plain gem and the bomb, a layer on a wood block, none under a cage", 0, false,
         [](BlocksBombs& t) {
             EXPECT_EQ(t.at(1, 0)->getChild<Block*>()->attrs["name"], "wood");
             // A placed block gives the gem under it a short erase timer, while a placed cage
             // leaves the gem without one, as the second case shows.
             EXPECT_EQ(pendingOf(t.at(1, 0), "gem"), 0.05f);
             // The wood block began at 1, so a wood placement adds a layer to it where a gem's
             // cell would get a new block.
             EXPECT_EQ(t.at(2, 0)->getChild<Block*>()->attrs["curentFrame"], "2");
             EXPECT_EQ(t.at(3, 0)->getChild<Block*>(), nullptr);
             EXPECT_EQ(t.at(0, 0)->getChild<Block*>()->attrs["name"], "wood");
             EXPECT_EQ(pendingOf(t.at(0, 0), "gem"), 0.05f);
         }},
        {"cages close over gems and leave them; a cage is not a wood block's kind", 1, false,
         [](BlocksBombs& t) {
             EXPECT_NE(t.at(1, 0)->getChild<Cage*>(), nullptr);
             EXPECT_EQ(pendingOf(t.at(1, 0), "gem"), -1.0f);
             EXPECT_EQ(t.at(2, 0)->getChild<Block*>()->attrs["curentFrame"], "1");
             EXPECT_NE(t.at(0, 0)->getChild<Cage*>(), nullptr);
             EXPECT_EQ(t.at(0, 0)->getChild<Gem*>()->state, "bom1") << "the cage closes over the spent bomb";
         }},
        {"a caged bomb still places, and its gem turns plain", 0, true,
         [](BlocksBombs& t) {
             EXPECT_NE(t.at(1, 0)->getChild<Block*>(), nullptr);
             EXPECT_EQ(t.at(0, 0)->getChild<Block*>(), nullptr);
             EXPECT_EQ(t.at(0, 0)->getChild<Gem*>()->state, "normal");
             EXPECT_EQ(pendingOf(t.at(0, 0), "gem"), -1.0f);
         }},
    };
    // Three placements are allowed, but besides the bomb only the plain gem and the wood block can
    // take one. The outcome therefore does not depend on which cells are drawn, only on which
    // "gid" entry is.
    RulesData::_bombExplosive["bom1"] = {{"num", "3"}, {"gid", "[\"25\",\"33\"]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bomb, a plain gem, a wood block with one of two layers left, a caged gem.
        setWindow(0, 4, 0, 1);
        build({c.cagedBomb ? "%a.%" : "ba.%"});
        addBlock(at(2, 0), {{"name", "wood"}, {"curentFrame", "1"}});
        makeBomb(at(0, 0), "bom1", "1");
        // With the answer fixed, every draw from the two-entry list gives the same definition, so
        // each case checks one kind of object throughout.
        fixRand(c.randAnswer);
        rules->setFlag(GameKey::canMatchBomb, true);
        rules->matchGemBombChildren();
        c.check(*this);
        EXPECT_TRUE(nothingLostOrDoubled());
    }
}

TEST_F(BlocksBombs, ABombKindWithNothingToPlaceNeverDrawsFromAnEmptyList) {
    // An empty list has no valid index to draw, so the phase must stop before picking an entry.
    RulesData::_bombExplosive["bom1"] = {{"num", "3"}, {"gid", "[]"}};
    setWindow(0, 3, 0, 1);
    build({"bac"});
    Gem* bomb = makeBomb(at(0, 0), "bom1", "1");
    rules->setFlag(GameKey::canMatchBomb, true);
    rules->matchGemBombChildren();
    for (MTile* cell : board->tilesInScene) {
        EXPECT_EQ(cell->getChild<Block*>(), nullptr);
        EXPECT_EQ(cell->getChild<Cage*>(), nullptr);
        EXPECT_TRUE(cell->waitingErase.empty());
    }
    // The bomb has counted down to 0 and still stays in its cell, with no timer, since there was
    // nothing to place.
    EXPECT_EQ(at(0, 0)->getChild<Gem*>(), bomb);
}

TEST_F(BlocksBombs, TheSecondBombKindCoversPlainLineAndGunGemsThenGoes) {
    struct Case {
        const char* name;
        const char* gid;
        // Called with columns 1, 2 and 3, which hold the plain, row and gun gems.
        std::function<void(BlocksBombs&, int column)> placedAt;  // for each accepted cell
    };
    const std::vector<Case> cases = {
        {"a stone block crushes the gem under it", "26",
         [](BlocksBombs& t, int c) {
             EXPECT_EQ(t.at(c, 0)->getChild<Block*>()->attrs["name"], "stone");
             EXPECT_EQ(pendingOf(t.at(c, 0), "gem"), 0.05f);
         }},
        {"a cage closes over the gem", "33",
         [](BlocksBombs& t, int c) {
             EXPECT_NE(t.at(c, 0)->getChild<Cage*>(), nullptr);
             EXPECT_EQ(pendingOf(t.at(c, 0), "gem"), -1.0f);
         }},
        {"a definition of another type places nothing", "1",
         [](BlocksBombs& t, int c) { EXPECT_TRUE(t.at(c, 0)->waitingErase.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four placements for three accepted cells, so each of the three is covered whatever the
        // draw order. Unlike the first kind, "gid" is a single definition here and not a list.
        RulesData::_bombExplosive["bom2"] = {{"num", "4"}, {"gid", c.gid}};
        // The bomb, a plain, a row and a gun gem, a caged gem, another bomb.
        setWindow(0, 6, 0, 1);
        build({"bcde%f"});
        makeBomb(at(0, 0), "bom2", "1");
        at(2, 0)->getChild<Gem*>()->state = "row";
        at(3, 0)->getChild<Gem*>()->state = "gun_45";
        makeBomb(at(5, 0), "bom1", "9");
        ChangeType* changer = at(0, 0)->addChild<ChangeType*>(std::string("cc_red"));
        // Marks the changer to leave with the bomb's gem, and both then get the same 0.1 timer.
        changer->attrs["destroy"] = "yes";
        rules->setFlag(GameKey::canMatchBomb, true);
        rules->matchGemBombChildren();
        for (int column : {1, 2, 3}) c.placedAt(*this, column);
        EXPECT_TRUE(at(4, 0)->waitingErase.empty());
        EXPECT_EQ(at(4, 0)->getChild<Block*>(), nullptr);
        EXPECT_EQ(at(5, 0)->getChild<Block*>(), nullptr);
        // The other bomb is not covered, but the same pass lowers its own counter from 9 to 8.
        EXPECT_EQ(at(5, 0)->getChild<Gem*>()->attrs["numBomb"], "8");
        EXPECT_EQ(pendingOf(at(0, 0), "gem"), 0.1f) << "the bomb goes whatever it placed";
        EXPECT_EQ(pendingOf(at(0, 0), "changetype"), 0.1f);
    }
}

TEST_F(BlocksBombs, AWholeGroupAdvancesAndCrushesWhatItClosesOver) {
    setWindow(0, 2, 0, 2);
    build({"..", "ab"});
    // Each gate stands over one of the gems a and b. In state 2 a gate is open, so the gem can
    // share its cell until the gate closes.
    for (int column : {0, 1}) addBlock(at(column, 0), {{"name", "gate"}, {"currentstate", "2"}, {"group", "g"}});
    Block* outside = addBlock(at(0, 5), {{"name", "gate"}, {"currentstate", "2"}, {"group", "g"}});
    Block* otherGroup = addBlock(at(0, 1), {{"name", "gate"}, {"currentstate", "2"}, {"group", "h"}});

    // The request maps a group's name to how it advances: true moves the whole group, while false,
    // used in the lock test below, moves a single block.
    rules->attributes[GameKey::updateBlock] = engine::Value(engine::ValueMap{{"g", engine::Value(true)}});
    ASSERT_TRUE(rules->haveUpdateBlock());
    rules->updateBlock();
    for (int column : {0, 1}) {
        // A gate has two states, so advancing from 2 leads back to 1, the closed one.
        EXPECT_EQ(at(column, 0)->getChild<Block*>()->attrs["currentstate"], "1");
        EXPECT_EQ(pendingOf(at(column, 0), "gem"), 0.0f) << "a closed gate crushes its gem";
    }
    EXPECT_EQ(outside->attrs["currentstate"], "2") << "outside the window nothing changes";
    EXPECT_EQ(otherGroup->attrs["currentstate"], "2");
    // The request is used up once applied; if it stayed, the group would advance again on the next
    // update.
    EXPECT_FALSE(rules->isPresent(GameKey::updateBlock));

    // A second request takes the gates from 1 to 2 again.
    rules->attributes[GameKey::updateBlock] = engine::Value(engine::ValueMap{{"g", engine::Value(true)}});
    rules->updateBlock();
    EXPECT_EQ(at(0, 0)->getChild<Block*>()->attrs["currentstate"], "2") << "gates loop back";
}

TEST_F(BlocksBombs, OneBlockOfAGroupAdvancesAndAnExhaustedGroupGoesOneByOne) {
    struct Case {
        const char* name;
        std::vector<const char*> states;  // the group's locks, left to right
        int advanced;                     // how many end one state further
        bool destroyed;                   // erased at d, 2d, 3d ...
    };
    // A lock in state 3 cannot advance. In the second case the single lock goes from 2 to 3, which
    // leaves nobody in the group able to advance, so the group is erased in the same update.
    const std::vector<Case> cases = {
        {"of three that can advance exactly one does", {"1", "1", "1"}, 1, false},
        {"the last that can advance does and exhausts the group", {"2"}, 1, true},
        {"none can advance: the group goes", {"3", "3", "3"}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 3, 0, 1);
        build({"..."});
        for (std::size_t i = 0; i < c.states.size(); ++i)
            addBlock(at(int(i), 0), {{"name", "lock"}, {"currentstate", c.states[i]}, {"group", "L"}});
        rules->attributes[GameKey::updateBlock] = engine::Value(engine::ValueMap{{"L", engine::Value(false)}});
        rules->updateBlock();
        int advanced = 0;
        for (std::size_t i = 0; i < c.states.size(); ++i) {
            const std::string now = at(int(i), 0)->getChild<Block*>()->attrs["currentstate"];
            // Counts the changed locks without asking which one it was, because the block that
            // advances is drawn at random.
            if (now != c.states[i]) ++advanced;
            // The timers are staggered from left to right: three exhausted locks get d, 2d and 3d.
            // A lock that stays must have no timer at all.
            EXPECT_EQ(pendingOf(at(int(i), 0), "block"), c.destroyed ? d * float(i + 1) : -1.0f);
        }
        EXPECT_EQ(advanced, c.advanced);
        EXPECT_FALSE(rules->isPresent(GameKey::updateBlock));
    }
}

// A chain next to a closed gate queues its group's change while the chain's own erasures
// call for a settle: the change comes first, the gate opens and a gem falls into it.
TEST_F(MatchTest, AGroupChangeQueuedByAMoveNeverHoldsTheSettleBack) {
    ASSERT_TRUE(startLevel(1));
    step();
    // The level's opening falls must be over before the board is changed by hand, or moving gems
    // could still enter the gate's cell.
    ASSERT_TRUE(settle());
    MTile* gateCell = cell(0, 0);
    if (Gem* gem = gateCell->getChild<Gem*>()) {
        // The gem leaves the cell before it goes back to the pool, so it is never in both places,
        // where the pool could hand out a gem the board still uses.
        gateCell->children.erase("gem");
        Factory::pushObject<Gem*>(gem);
    }
    // Without a "currentstate" the gate starts closed, which the canThrough check below confirms.
    Block* gate = gateCell->addChild<Block*>(AttrMap{{"name", "gate"}, {"group", "g"}});
    ASSERT_NE(gate, nullptr);
    ASSERT_FALSE(gate->canThrough());
    // The bottom row is "grrr": three reds in columns 1 to 3, right beside the gate in column 0.
    // The row of b gems above them supplies what falls afterwards.
    paint({".", ".", ".", ".", ".", ".", ".", "bbbb", "grrr"});
    const float moves = hud()->typeMapValue;

    drawChain({{1, 0}, {2, 0}, {3, 0}});
    // The chain has only queued the change at this point. The update itself has to happen during
    // the settle that follows.
    EXPECT_TRUE(AlgorithmGame::getInstance()->haveUpdateBlock());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(AlgorithmGame::getInstance()->isPresent(GameKey::updateBlock));
    EXPECT_EQ(gate->attrs["currentstate"], "2");
    EXPECT_NE(gateCell->getChild<Gem*>(), nullptr) << "the open gate let a gem in";
    for (MTile* shown : level()->tilesInScene) EXPECT_NE(shown->getChild<Gem*>(), nullptr);
    // The group's change and the extra fall belong to the same move, so the count drops by exactly
    // one.
    EXPECT_EQ(hud()->typeMapValue, moves - 1);
}

namespace {

// The picture of a cell's object, and the node it must hang under in that cell.
engine::Sprite* pictureOf(const std::string& key, engine::Ref* object) {
    // The pictures are fields of the separate classes, so the object's real type is found by
    // trying each cast in turn.
    if (auto* o = dynamic_cast<Gem*>(object)) return o->sprite;
    if (auto* o = dynamic_cast<Block*>(object)) return o->sprite;
    if (auto* o = dynamic_cast<Cage*>(object)) return o->sprite;
    if (auto* o = dynamic_cast<ChangeType*>(object)) return o->sprite;
    if (auto* o = dynamic_cast<Slime*>(object)) return o->sprite;
    if (auto* o = dynamic_cast<Tele*>(object)) return o->sprite;
    (void)key;
    // An object of another type has no picture to check, and the caller skips it.
    return nullptr;
}

} // namespace

// Random boards of eating blocks, changers, swapping cages and bombs, played for a few moves
// of these phases with settling in between: every object stays in exactly one cell, out of its
// pool, drawn in the cell that holds it.
TEST_F(BlocksBombs, SeededBoardsKeepEveryObjectInOneCellAndDrawnThere) {
    const char* const colours[] = {"red", "green", "blue", "yellow"};
    // Two ranges of equal width give the two looks the same chance.
    board->randomTable["changetype"] = {{"41", {0.0f, 1.0f}}, {"43", {1.0f, 2.0f}}};
    RulesData::_bombExplosive["bom1"] = {{"num", "2"}, {"gid", "[\"25\",\"33\"]"}};
    RulesData::_bombExplosive["bom2"] = {{"num", "2"}, {"gid", "35"}};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The rules draw from the engine's generator and the board layout from its own, so a
        // change in how often the rules draw does not alter how the later boards are laid out.
        engine::random::seed(seed);
        std::mt19937 layout(seed);
        // The remainder runs from 0 to 99, so chance(25) is true for 0 to 24.
        auto chance = [&](int percent) { return int(layout() % 100) < percent; };
        setWindow(0, 6, 0, 6);
        build({"......", "......", "......", "......", "......", "......"});
        for (MTile* cell : board->tilesInScene) {
            if (chance(10)) {
                addBlock(cell, {{"name", "honey"}});
                // A block's cell gets nothing else, so the gem and its companions below are added
                // only to cells without an eater.
                continue;
            }
            Gem* gem = cell->addChild<Gem*>(std::string(colours[layout() % 4]));
            if (chance(15)) makeBomb(cell, chance(50) ? "bom1" : "bom2", chance(50) ? "1" : "2");
            if (chance(25)) cell->addChild<Cage*>(std::string("cagemove"));
            if (chance(10)) cell->addChild<ChangeType*>(std::string("cc_green"));
            if (chance(15)) cell->addObject({{"type", "slime"}, {"name", "slime"}});
            if (chance(5)) addTele(int(cell->coord.x), int(cell->coord.y), "out", 9);
            (void)gem;
        }
        for (int move = 0; move < 4; ++move) {
            SCOPED_TRACE(move);
            // Opens the phases the way a new move does; each of them shuts its own flag again when
            // it has run.
            for (const std::string& flag : AlgorithmGame::perMoveFlags()) rules->setFlag(flag, true);
            rules->matchBlockEatGem();
            rules->matchChangeGemType();
            rules->matchChangeSwapChildren();
            rules->matchGemBombChildren();
            rules->updateBlock();
            // The checks need a board at rest, with erased objects back in their pools and gliding
            // pictures arrived.
            ASSERT_TRUE(settleBoard());
            std::map<const engine::Ref*, int> seen;
            // Goes over all tiles and not only the visible window, so an object left behind in an
            // outside cell is counted too.
            for (MTile* cell : board->allTiles) {
                for (const auto& [key, object] : cell->children) {
                    // Counted by address: the same pointer held by two cells gives 2, which the
                    // last loop reports.
                    ++seen[object];
                    // A pooled object can be handed out again, so one that is still in a cell
                    // would end up used twice.
                    EXPECT_FALSE(Factory::isPooled(key, object)) << key << " in a cell and its pool";
                    engine::Sprite* picture = pictureOf(key, object);
                    if (!picture) continue;
                    // Slime pictures are siblings of the tile's sprite and the other pictures are
                    // its children. The right parent therefore says nothing about which cell a
                    // slime is drawn in, so its position is checked as well.
                    engine::Node* home = key == "slime" ? cell->tileSprite->getParent() : cell->tileSprite;
                    EXPECT_EQ(picture->getParent(), home) << key << " drawn away from its cell";
                    if (key == "slime") {
                        EXPECT_EQ(picture->getPosition(), cell->tileSprite->getPosition());
                    }
                }
            }
            for (const auto& [object, count] : seen) EXPECT_EQ(count, 1) << "an object in two cells";
        }
    }
    board->randomTable.erase("changetype");
}
