// The between-move turns of bottles, mission items, the scrolling window and the
// gem-to-block converters on the rules' bare board (test map 201: 8 by 12 cells).
#include "MatchTestSupport.h"
#include "RulesTestSupport.h"

#include "board/Block.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MainGame.h"
#include "services/GameConstants.h"

#include <functional>
#include <tuple>

namespace {

// Seconds left before the erase queued under this key. -1 means that none is queued, which differs
// from 0: that is an erase due at the next tick. Tests compare exact values because no tick has
// run since the erase was queued.
float pendingOf(const MTile* cell, const std::string& key) {
    auto it = cell->waitingErase.find(key);
    return it == cell->waitingErase.end() ? -1.0f : it->second;
}

// The cell must hold a bottle. A bottle that has not collected yet may lack the attribute, and it
// then counts as 0.
int collected(const MTile* cell) { return readAttr<int>(cell->getChild<Bottle*>()->attrs, "numcollect", 0); }

// Calls the between-move phases one at a time on the rules, with no scene running them. Time
// passes only through tickCells, so what a phase queues can be read before it takes effect.
class BottlesScroll : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // A fixed seed makes any random draw in the phases repeat from run to run.
        engine::random::seed(1227);
        // The rules keep this cell between calls. It is cleared before and after each test, so it
        // does not point into a board that an earlier test used.
        rules->lastBottleTile = nullptr;
        hud = Hud::create();
        hud->retain();
        rules->hud = hud;
    }
    void TearDown() override {
        rules->hud = nullptr;
        rules->lastBottleTile = nullptr;
        hud->release();
        // Single tests set these on the board; they are put back so that scrolling and missions do
        // not leak into later tests.
        board->scrollMap = {"", ""};
        board->missions.clear();
        RulesTest::TearDown();
    }
    Bottle* addBottle(int c, int r, AttrMap attrs) {
        // emplace does not overwrite, so red is only the default and a name passed by the caller
        // wins.
        attrs.emplace("name", "red");
        return at(c, r)->addChild<Bottle*>(attrs);
    }
    // Converters with the same group form a ring ordered by index, and the one whose state is
    // "active" holds the mark. Of the block keys used here, "25" makes wood and "29" honey; an
    // empty list leaves nothing to make.
    ConvertGemToBlock* addConverter(int c, int r, const char* state, const char* group, const char* index,
                                    std::vector<const char*> blockKeys = {"25"}) {
        auto* converter = at(c, r)->addChild<ConvertGemToBlock*>(
            AttrMap{{"name", "conv"}, {"state", state}, {"group", group}, {"index", index}});
        for (const char* key : blockKeys) converter->blockDefinitions.push_back(Level::getdataWithGid(key));
        return converter;
    }
    // Cell ticks only (erase timers), in frames of 1/64 s.
    void tickCells(float seconds) {
        // Rounds to whole frames: 0.02 s gives 1 and 0.5 s gives 32. Each frame walks a copy of
        // the tile list, so an erase that changes the list cannot upset the loop.
        for (int frame = 0; frame < int(seconds * 64 + 0.5f); ++frame)
            for (MTile* cell : engine::RefVector<MTile>(board->allTiles)) cell->update(1.0f / 64);
    }
    std::string activeOf(const ConvertGemToBlock* converter) const { return converter->attrs.at("state"); }

    Hud* hud = nullptr;
};

} // namespace

// Phases 1, 13 and 15 need their flag present and true, and a switch that is not off.
TEST_F(BottlesScroll, EachPhaseRunsOnlyWhenItsFlagIsOnAndItsSwitchNotOff) {
    // A phase with the two attributes that govern it: the flag asks for a run, the switch can
    // forbid it.
    struct Phase {
        const char* name;
        std::function<void(AlgorithmGame&)> run;
        const char* flag;
        const char* toggle;  // null: no switch
    };
    const std::vector<Phase> phases = {
        {"pre-active bottles", [](AlgorithmGame& g) { g.matchUpdateBottlePreActive(); },
         GameKey::updatebottlepreactive, GameKey::isupdatebottlepreactive},
        {"scrolling", [](AlgorithmGame& g) { g.matchScrollMap(); }, GameKey::scrollMap, nullptr},
        {"converters", [](AlgorithmGame& g) { g.matchConvertGemToBlock(); }, GameKey::convertgemtoBlock,
         GameKey::isconvertgemtoBlock},
    };
    // Absent and False are kept apart because they differ for the switch: a missing switch lets
    // the phase run, a false one stops it. For the flag both mean no run.
    enum State { Absent, False, True };
    for (const Phase& phase : phases) {
        for (State flag : {Absent, False, True}) {
            for (State toggle : {Absent, False, True}) {
                // Without a switch the three toggle values would repeat the same run, so the
                // scrolling phase is tried 3 times and the others 9 times each, 21 runs in all.
                if (!phase.toggle && toggle != Absent) continue;
                SCOPED_TRACE(std::string(phase.name) + " flag " + std::to_string(flag) + " switch " +
                             std::to_string(toggle));
                // Each run gets a fresh board with work for all three phases: a gem under an
                // active converter, a bottle, and a map that scrolls by blocks.
                setWindow(0, 2, 0, 1);
                build({"a."});
                addBottle(1, 0, {});
                addConverter(0, 0, "active", "g", "1");
                board->scrollMap = {"block", "stone"};
                // The rules outlive the run, so leftovers must go, or an attribute meant to be
                // absent could still be set from the run before.
                rules->attributes.clear();
                if (flag != Absent) rules->attributes[phase.flag] = engine::Value(flag == True);
                if (toggle != Absent) rules->attributes[phase.toggle] = engine::Value(toggle == True);
                const engine::ValueMap before = rules->attributes;
                phase.run(*rules);
                // A phase that runs at least clears its own flag, so any difference in the
                // attributes shows that it ran, and equality shows that it stopped at once.
                EXPECT_EQ(rules->attributes != before, flag == True && toggle != False);
            }
        }
    }
}

TEST_F(BottlesScroll, ABottleBecomesActiveInTimeForTheSpecialGemsOfItsLastCountedMove) {
    setWindow(0, 1, 0, 1);
    build({"."});
    // Two counted moves until the bottle is active. The first leaves it waiting and the special
    // gem unclaimed; the second wakes it and it takes the gem of that same move.
    Bottle* bottle = addBottle(0, 0, {{"numFrame", "2"}});
    for (int move = 1; move <= 2; ++move) {
        SCOPED_TRACE(move);
        // Raised again for each move because the phase clears it when it has run.
        rules->setFlag(GameKey::updatebottlepreactive, true);
        rules->attributes[GameKey::numberGemSpecialCreate] = engine::Value(1);
        // The order matters: with the active phase first, the second move would find no active
        // bottle and its unit would stay uncollected.
        rules->matchUpdateBottlePreActive();
        rules->matchUpdateBottleActive();
        EXPECT_EQ(bottle->isActive(), move == 2);
        EXPECT_EQ(collected(at(0, 0)), move == 2 ? 1 : 0);
        // With no active bottle the units are kept and not thrown away, so the count is still 1
        // after the first move.
        EXPECT_EQ(rules->getAttr<int>(GameKey::numberGemSpecialCreate, -1), move == 2 ? 0 : 1);
        EXPECT_FALSE(rules->getAttr<bool>(GameKey::updatebottlepreactive, true));
    }
}

TEST_F(BottlesScroll, SpecialGemsGoRoundTheActiveBottlesFromTheOneAfterTheLastCollector) {
    struct Case {
        const char* name;
        int lastCollector;  // column, or -1 for none
        int units;
        std::vector<int> expected;  // units collected per bottle, left to right
        int last;                   // column of the last collector afterwards
    };
    // Two bottles are active, so units alternate between them. Three units with column 0 as last
    // collector go to columns 1, 0, 1, which gives {1, 2, 0} and leaves column 1 as the last. From
    // column 1 they go 0, 1, 0.
    const std::vector<Case> cases = {
        {"with no collector yet the first bottle starts", -1, 3, {2, 1, 0}, 0},
        {"after the first the second starts", 0, 3, {1, 2, 0}, 1},
        {"after the last in window order the first starts again", 1, 3, {2, 1, 0}, 0},
        {"a chain that earns no special gem changes nothing", 0, 0, {0, 0, 0}, 0},
        {"a bottle that is not yet active takes nothing", -1, 1, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 3, 0, 1);
        build({"..."});
        addBottle(0, 0, {{"state", "active"}});
        addBottle(1, 0, {{"state", "active"}});
        addBottle(2, 0, {});  // pre-active
        rules->lastBottleTile = c.lastCollector < 0 ? nullptr : at(c.lastCollector, 0);
        rules->attributes[GameKey::numberGemSpecialCreate] = engine::Value(c.units);
        rules->matchUpdateBottleActive();
        EXPECT_EQ((std::vector<int>{collected(at(0, 0)), collected(at(1, 0)), collected(at(2, 0))}), c.expected);
        // With no units nobody collects, so this check of the last collector applies only to cases
        // that hand some out.
        if (c.units > 0) {
            EXPECT_EQ(rules->lastBottleTile, at(c.last, 0));
        }
        EXPECT_EQ(rules->getAttr<int>(GameKey::numberGemSpecialCreate, -1), 0);
    }
}

// A bottle bursts when numcollect reaches numexplosive, and then passes on as many units as it
// held. The whole cascade is settled within a single call.
TEST_F(BottlesScroll, FullBottlesBurstAndHandTheirUnitsOnInTheSameFrame) {
    setWindow(0, 4, 0, 1);
    build({"...."});
    addBottle(0, 0, {{"state", "active"}, {"numexplosive", "2"}, {"numcollect", "1"}});
    addBottle(1, 0, {{"state", "active"}, {"numexplosive", "3"}, {"numcollect", "2"}});
    // Ten is more than the cascade can bring here, so this bottle gathers the units without
    // bursting and ends the chain.
    addBottle(2, 0, {{"state", "active"}, {"numexplosive", "10"}});
    addBottle(3, 0, {{"state", "active"}});
    at(3, 0)->setTypeWaittingErase("slime", 5);  // an erase pending keeps it out
    rules->attributes[GameKey::numberGemSpecialCreate] = engine::Value(1);

    rules->matchUpdateBottleActive();
    // The first fills and bursts; its two units fill the second, which bursts; its three go to
    // the third, which the first round had given one.
    EXPECT_EQ(pendingOf(at(0, 0), "bottle"), 0.0f);
    EXPECT_EQ(pendingOf(at(1, 0), "bottle"), 0.0f);
    EXPECT_EQ(pendingOf(at(2, 0), "bottle"), -1.0f);
    // One unit from the first bottle's burst, the other having filled the second, plus three from
    // the second bottle: 1 + 3 = 4.
    EXPECT_EQ(collected(at(2, 0)), 4);
    EXPECT_EQ(collected(at(3, 0)), 0);
    EXPECT_EQ(rules->lastBottleTile, at(2, 0));
    EXPECT_EQ(rules->getAttr<int>(GameKey::numberGemSpecialCreate, -1), 0);
}

// The last string of rows is row 0, the bottom. The search climbs past rows that hold only outside
// cells and teleports, and settles on the first real row, whether or not an item lies there.
TEST_F(BottlesScroll, ItemsInTheLowestRealRowAreCollectedAndReplacedWhileTheMissionIsOpen) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void(BottlesScroll&)> prepare;
        int target;                        // the item mission (0: none)
        std::vector<std::pair<int, int>> taken;
        // Column and row as text with two decimals. There is room for one cell only, so with items
        // taken at columns 0 and 2 the later one remains.
        const char* pendingAt;             // "addNewItemMission" afterwards (null: absent)
    };
    const std::vector<Case> cases = {
        {"two items in the bottom row both count; the later one asks for the new item",
         {"abc", "def", "1g1"}, nullptr, 5, {{0, 0}, {2, 0}}, "2.00x0.00"},
        {"the item that reaches the target asks for none", {"abc", "def", "g1h"}, nullptr, 1, {{1, 0}}, nullptr},
        {"a bottom row of outside cells and teleports is passed over", {"a1b", "c1d", "#.#"},
         [](BottlesScroll& t) { t.addTele(1, 0, "out", 1); }, 5, {{1, 1}}, "1.00x1.00"},
        {"a real bottom row without items stops the search", {"a1b", "cde", "#f#"}, nullptr, 5, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 3, 0, 3);
        build(c.rows);
        if (c.prepare) c.prepare(*this);
        board->missions.clear();
        if (c.target) board->missions["item"] = engine::Value(c.target);
        hud->setValueAttr("item", 0);
        // Removed before each case, since a request left by the previous case would look like one
        // made by this call.
        rules->attributes.erase(GameKey::addNewItemMission);

        rules->matchEateItem();
        // The item is not gone yet: its erase is queued with a delay of 0.1 s, and the hud has
        // already counted it.
        for (const auto& [column, row] : c.taken) EXPECT_EQ(pendingOf(at(column, row), "item"), 0.1f);
        EXPECT_EQ(hud->getValueAttr("item", engine::Value()), int(c.taken.size()));
        if (c.pendingAt) {
            ASSERT_TRUE(rules->isPresent(GameKey::addNewItemMission));
            EXPECT_EQ(rules->attributes.at(GameKey::addNewItemMission).asString(), c.pendingAt);
        } else {
            EXPECT_FALSE(rules->isPresent(GameKey::addNewItemMission));
        }
    }
}

// In the top row one gem is caged, one is free and one cell is empty, so the random choice has a
// single candidate, (1, 1).
TEST_F(BottlesScroll, ANewItemTakesTheGemOfAnUncagedTopRowCell) {
    setWindow(0, 3, 0, 2);
    build({"%a.", "b1c"});
    ChangeType* changer = at(1, 1)->addChild<ChangeType*>(std::string("cc_red"));
    // With this mark the change-type object is due to go along with the gem that the new item
    // replaces, as its queued erase shows below.
    changer->attrs["destroy"] = "yes";
    // The request names the cell of the collected item, and the phase looks there to see whether
    // that item has gone.
    rules->attributes[GameKey::addNewItemMission] = engine::Value(toStr<engine::Vec2>({1, 0}));

    rules->matchAddItemMission();
    EXPECT_EQ(at(1, 1)->getChild<Item*>(), nullptr) << "the collected item is still in its cell";

    // A delay of 0 is due at the next tick, and 0.02 s is exactly one frame, enough to empty the
    // cell and let the request go ahead.
    at(1, 0)->setTypeWaittingErase("item", 0);
    tickCells(0.02f);
    rules->matchAddItemMission();
    EXPECT_NE(at(1, 1)->getChild<Item*>(), nullptr) << "the only top-row cell with a free gem";
    EXPECT_EQ(pendingOf(at(1, 1), "gem"), 0.0f);
    EXPECT_EQ(pendingOf(at(1, 1), "changetype"), 0.1f);
    EXPECT_FALSE(rules->isPresent(GameKey::addNewItemMission));

    // With no free gem in the top row the request waits.
    build({"%..", "bcd"});
    rules->attributes[GameKey::addNewItemMission] = engine::Value(toStr<engine::Vec2>({1, 0}));
    rules->matchAddItemMission();
    EXPECT_TRUE(rules->isPresent(GameKey::addNewItemMission));
    // The gems in the lower row do not serve as a substitute: no shown cell has received an item.
    for (MTile* cell : board->tilesInScene) EXPECT_EQ(cell->getChild<Item*>(), nullptr);
}

TEST_F(BottlesScroll, TheWindowScrollsDownToTheNextRowOfNamedBlocks) {
    // Rows count upwards and the end row is exclusive, so start 3 with end 12 shows rows 3 to 11.
    // Scrolling down lowers both numbers.
    struct Case {
        const char* name;
        const char* type;
        int startRow;
        std::vector<int> stoneRows;
        // Blocks on the bottom row with more at row 1 give 1 - 1 = 0. No block in view but one at
        // row 2 gives 2 - 2 = 0. Start 1 with no blocks would give -1 and is held at 0.
        int newStart, newEnd;
    };
    // 12 rows: a window starting at row 3 ends at the top of the map.
    const std::vector<Case> cases = {
        {"blocks above the bottom row hold the window", "block", 3, {3, 5}, 3, 12},
        {"blocks on the bottom row only: the next row of them below becomes the second", "block", 3, {3, 1}, 0, 9},
        {"blocks on the bottom row and none below: one row down", "block", 3, {3}, 2, 11},
        {"no blocks in or below the window: two rows down", "block", 3, {}, 1, 10},
        {"blocks only below: that row becomes the third", "block", 3, {2}, 0, 9},
        {"never below row 0", "block", 1, {}, 0, 9},
        {"a kind other than blocks scrolls as if none were left", "cage", 3, {5}, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected end rows rest on this map height, so a changed map should stop the test
        // here and not fail case by case.
        ASSERT_EQ(board->getAttr<int>(LEVEL_NUMBER_ROW), 12);
        setWindow(0, 8, c.startRow, std::min(c.startRow + 9, 12));
        build({});
        // at reaches cells outside the window as well, which is how blocks are placed in the rows
        // still hidden below it.
        for (int row : c.stoneRows) at(4, row)->addChild<Block*>(std::string("stone"));
        board->scrollMap = {c.type, "stone"};
        rules->attributes.clear();
        rules->setFlag(GameKey::scrollMap, true);
        // These two start as false and the other switches are absent, so a true value afterwards
        // can only come from the scroll.
        for (const char* key : {GameKey::iscanSwap, GameKey::iscanBlockEatGem}) rules->setFlag(key, false);

        rules->matchScrollMap();
        EXPECT_EQ(board->getAttr<int>(LEVEL_START_ROW), c.newStart);
        EXPECT_EQ(board->getAttr<int>(LEVEL_END_ROW), c.newEnd);
        EXPECT_EQ(int(board->tilesInScene.size()), 8 * (c.newEnd - c.newStart));
        // Only the first case keeps its start row. There the switches must stay off, because no
        // new cells came into view.
        const bool moved = c.newStart != c.startRow;
        for (const char* key : {GameKey::isupdateJumper, GameKey::isconvertgemtoBlock, GameKey::isupdateEnemyNextTurn,
                                GameKey::isupdatebottlepreactive, GameKey::iscanSwap, GameKey::iscanBlockEatGem})
            EXPECT_EQ(rules->getAttr<bool>(key, false), moved) << key;
        // The request is used up even when blocks hold the window in place.
        EXPECT_FALSE(rules->getAttr<bool>(GameKey::scrollMap, true));
    }
}

TEST_F(BottlesScroll, AWindowAtTheBottomOrALevelThatDoesNotScrollStays) {
    setWindow(0, 8, 0, 9);
    build({});
    board->scrollMap = {"block", "stone"};
    rules->setFlag(GameKey::scrollMap, true);
    rules->matchScrollMap();
    EXPECT_EQ(board->getAttr<int>(LEVEL_START_ROW), 0);
    // Row 0 is already the bottom, so the phase takes its request and does nothing else.
    EXPECT_FALSE(rules->isPresent(GameKey::iscanSwap)) << "no new window, no switch turned on";
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::scrollMap, true));

    setWindow(0, 8, 3, 12);
    board->scrollMap = {"", ""};
    rules->setFlag(GameKey::scrollMap, true);
    rules->matchScrollMap();
    EXPECT_EQ(board->getAttr<int>(LEVEL_START_ROW), 3);
    // In a level that does not scroll, the phase returns without touching its flag, so it is still
    // true here. The default of false makes sure that the flag is really present.
    EXPECT_TRUE(rules->getAttr<bool>(GameKey::scrollMap, false));
}

// The active converter turns its gem and hands the mark to index + 1. After index 3 there is no 4,
// so the mark returns to index 1.
TEST_F(BottlesScroll, ConvertersPassTheirMarkRoundTheGroupTurningOneGemPerMove) {
    setWindow(0, 3, 0, 1);
    build({"abc"});
    std::vector<ConvertGemToBlock*> group = {addConverter(0, 0, "active", "a", "1"), addConverter(1, 0, "wait", "a", "2"),
                                             addConverter(2, 0, "wait", "a", "3")};
    const std::vector<int> activeBefore = {0, 1, 2, 0};
    const std::vector<int> blocksAfter = {1, 2, 3, 3};  // the fourth finds a block, not a gem
    for (int move = 0; move < 4; ++move) {
        SCOPED_TRACE(move);
        // Checked before each move: exactly one converter of the group holds the mark, the one
        // named by activeBefore.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(activeOf(group[k]), k == activeBefore[move] ? "active" : "wait");
        rules->setFlag(GameKey::convertgemtoBlock, true);
        rules->matchConvertGemToBlock();
        const int converted = activeBefore[move];
        // On the fourth move the mark is back at column 0, where a block already lies, so no new
        // gem erase is expected.
        if (move < 3) {
            EXPECT_EQ(pendingOf(at(converted, 0), "gem"), 0.1f);
            EXPECT_EQ(at(converted, 0)->getChild<Block*>()->attrs["name"], "wood");
        }
        // Longer than the 0.1 s of the gem's erase, so the old gem is gone before the next move
        // starts.
        tickCells(0.5f);
        EXPECT_EQ(int(board->getTilesHaveObjectName("block").size()), blocksAfter[move]);
        EXPECT_FALSE(rules->getAttr<bool>(GameKey::convertgemtoBlock, true));
    }
}

TEST_F(BottlesScroll, AConverterPassesItsMarkEvenWithNothingToTurnAndKeepsItWithNoSuccessor) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* index;
        std::vector<const char*> blockKeys;
        bool keepsMark;
        bool makesBlock;
    };
    // Index 1 finds its successor 2 and passes the mark, whether or not a block was made. Index 5
    // finds neither a 6 nor a 1 in the group, so it keeps the mark, yet it still turns its own
    // gem.
    const std::vector<Case> cases = {
        {"over a caged gem", {"%b"}, "1", {"25"}, false, false},
        {"over an empty cell", {".b"}, "1", {"25"}, false, false},
        {"with no block to make: the gem stays", {"ab"}, "1", {}, false, false},
        {"with no index + 1 and no index 1 in the group it stays active", {"ab"}, "5", {"25"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 2, 0, 1);
        build(c.rows);
        ConvertGemToBlock* first = addConverter(0, 0, "active", "a", c.index, c.blockKeys);
        ConvertGemToBlock* second = addConverter(1, 0, "wait", "a", "2");
        rules->setFlag(GameKey::convertgemtoBlock, true);
        rules->matchConvertGemToBlock();
        EXPECT_EQ(activeOf(first), c.keepsMark ? "active" : "wait");
        EXPECT_EQ(activeOf(second), c.keepsMark ? "wait" : "active");
        EXPECT_EQ(at(0, 0)->getChild<Block*>() != nullptr, c.makesBlock);
        EXPECT_EQ(pendingOf(at(0, 0), "gem"), c.makesBlock ? 0.1f : -1.0f);
        // Handing over must not start a second conversion in the same call, or one move could turn
        // the whole group.
        EXPECT_EQ(at(1, 0)->getChild<Block*>(), nullptr) << "the new holder waits for the next move";
    }
}

TEST_F(BottlesScroll, AConverterThatMakesAnEatingBlockWakesTheEatingPhase) {
    setWindow(0, 1, 0, 1);
    build({"a"});
    addConverter(0, 0, "active", "a", "1", {"29"});
    // Starts switched off, so the true value below comes from the honey block just made.
    rules->setFlag(GameKey::iscanBlockEatGem, false);
    rules->setFlag(GameKey::convertgemtoBlock, true);
    rules->matchConvertGemToBlock();
    EXPECT_EQ(at(0, 0)->getChild<Block*>()->attrs["name"], "honey");
    EXPECT_TRUE(rules->getAttr<bool>(GameKey::iscanBlockEatGem, false));
    EXPECT_EQ(activeOf(at(0, 0)->getChild<ConvertGemToBlock*>()), "active") << "alone with index 1 it keeps the mark";
}

// A whole scene: each move of a scrolling level glides the board two rows down, and a bottle
// that was below the window takes its turns once a scroll has shown it (the move that scrolls
// it into view already counts: its flag was still on).
TEST_F(MatchTest, EachMoveOfAScrollingLevelGlidesTheBoardDownAndWakesWhatComesIntoView) {
    ASSERT_TRUE(startLevel(210));
    const float rowHeight = MTile::_tileSize.height;
    // The window's start row and the layer's position are watched apart, because the row can
    // change while the board is still gliding towards it.
    auto shownFrom = [this](int row) { return level()->getAttr<int>(LEVEL_START_ROW) == row; };
    auto glidedTo = [this, rowHeight](int row) { return board()->tileLayer->getPositionY() == -rowHeight * row; };
    // The level opens with a glide to start row 3, which has to end before the first chain is
    // drawn.
    ASSERT_TRUE(runUntil([&] { return glidedTo(3); }, 600));
    ASSERT_TRUE(settle());
    // Row 1 lies below the opening window, so this bottle starts out of view. The pointer is kept
    // through both moves to watch the same bottle.
    Bottle* bottle = cell(4, 1)->getChild<Bottle*>();
    ASSERT_NE(bottle, nullptr);
    AlgorithmGame* rules = AlgorithmGame::getInstance();

    // Each chain lies in the lowest shown row: row 3 for the first window, row 1 for the next. The
    // start goes 3 to 1, then to 0, where it is stopped at the bottom, while the bottle counts
    // down to 2 and then 1.
    for (const auto& [chainRow, shownAfter, bottleCount] : std::vector<std::tuple<int, int, int>>{{3, 1, 2}, {1, 0, 1}}) {
        SCOPED_TRACE(chainRow);
        paint({"rrr"});
        drawChain({{0, chainRow}, {1, chainRow}, {2, chainRow}});
        const int shown = shownAfter;  // a structured binding cannot be captured before C++20
        // Waits for all three: the new start row, the finished glide, and rules that are ready for
        // another turn. Any one alone could hold before the move has played out.
        ASSERT_TRUE(runUntil([&] { return shownFrom(shown) && glidedTo(shown) && rules->canNextTurn(); }, 900));
        runFrames(3);  // the phase chain on the new window
        EXPECT_EQ(level()->getAttr<int>(LEVEL_END_ROW), shownAfter + 9);
        EXPECT_EQ(bottle->attrs["curentFrame"], std::to_string(bottleCount));
        EXPECT_TRUE(rules->getAttr<bool>(GameKey::isupdatebottlepreactive, false)) << "the scroll turned it on";
        // The effect layer has to glide with the tiles, or effects would be drawn over the wrong
        // cells.
        EXPECT_EQ(board()->effectSprite->getPositionY(), board()->tileLayer->getPositionY());
    }
}
