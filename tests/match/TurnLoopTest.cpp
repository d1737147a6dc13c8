// The turn loop: the phase gates, the per-frame order (halting popups, the clock, the
// settle), the end-of-level test, the banner and the bonus phase, reset and replay.
#include "MatchTestSupport.h"

#include "board/Cage.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/Hud.h"
#include "match/MainGame.h"

#include <functional>

namespace {

// Runs the turn loop on started levels and checks what its phases do to the rules' attribute map,
// the HUD counter, the cells and the popups opened. The usual path is to start a level, let it
// settle, set up one condition, then step frames or call a phase directly. The attribute map is
// the shared state: a phase reads its flag there, and several also keep a switch under the same
// name with "is" in front. That map, the mission flags and the popup record carry over from frame
// to frame, so the order of set-up and steps matters.
AlgorithmGame* rules() { return AlgorithmGame::getInstance(); }

// A plain node is enough, because the halt check is expected to go by the child's name and not by
// its class.
void addNamedToScene(const std::string& name) {
    engine::Director::getInstance()->getRunningScene()->addChild(engine::Node::create(), 1, name);
}

// Counts cells through their gem, so it relies on each cell returned for "gem" really holding one;
// there is no null check.
int gemsOfState(Level* level, const std::string& state) {
    int n = 0;
    for (MTile* cell : level->getTilesHaveObjectName("gem"))
        if (cell->getChild<Gem*>()->state == state) ++n;
    return n;
}

} // namespace

// Each phase alone, from a given map of keys, on the plain board (no bottles, eating
// blocks, changers, swapping cages, enemies, jumpers or converters in its window).
TEST_F(MatchTest, PhaseGatesAndKeysAfterwards) {
    ASSERT_TRUE(startLevel(1));
    step();
    ASSERT_TRUE(settle());
    using Keys = engine::ValueMap;
    auto flag = [](bool v) { return engine::Value(v); };
    // A case lists only the keys it cares about, and others may change unnoticed. An absent switch
    // counts as on: the first bottle case starts without "isupdatebottlepreactive", and the phase
    // still runs and writes false to it.
    struct Case {
        const char* name;
        Keys before;
        std::function<void()> phase;
        Keys after;  // keys that must read so afterwards (Null: absent)
    };
    // Wrapped in a Value below, so that the phase finds a map under "updateBlock" and not a plain
    // flag.
    engine::ValueMap blockGroups{{"g1", engine::Value(true)}};
    const std::vector<Case> cases = {
        {"bottles: no bottle turns the switch off, the flag stays",
         {{"updatebottlepreactive", flag(true)}}, [] { rules()->matchUpdateBottlePreActive(); },
         {{"isupdatebottlepreactive", flag(false)}, {"updatebottlepreactive", flag(true)}}},
        {"bottles: a flag that is absent keeps the phase shut",
         {}, [] { rules()->matchUpdateBottlePreActive(); }, {{"isupdatebottlepreactive", engine::Value()}}},
        {"bottles: a switch off keeps it shut",
         {{"isupdatebottlepreactive", flag(false)}, {"updatebottlepreactive", flag(true)}},
         [] { rules()->matchUpdateBottlePreActive(); }, {{"updatebottlepreactive", flag(true)}}},
        {"eating blocks: none in the window turns the switch off",
         {{"canBlockEatGem", flag(true)}}, [] { rules()->matchBlockEatGem(); }, {{"iscanBlockEatGem", flag(false)}}},
        {"eating blocks: the flag off keeps the switch as it was",
         {{"canBlockEatGem", flag(false)}}, [] { rules()->matchBlockEatGem(); }, {{"iscanBlockEatGem", engine::Value()}}},
        {"changers: none in the window leaves the flag on",
         {{"changeTypeGem", flag(true)}}, [] { rules()->matchChangeGemType(); }, {{"changeTypeGem", flag(true)}}},
        {"swapping cages: none turns the switch off and the flag off in every case",
         {{"canSwap", flag(true)}}, [] { rules()->matchChangeSwapChildren(); },
         {{"iscanSwap", flag(false)}, {"canSwap", flag(false)}}},
        {"bombs: the flag goes off", {{"canMatchBomb", flag(true)}}, [] { rules()->matchGemBombChildren(); },
         {{"canMatchBomb", flag(false)}}},
        {"block groups: a present map is taken", {{"updateBlock", engine::Value(blockGroups)}},
         [] { rules()->updateBlock(); }, {{"updateBlock", engine::Value()}}},
        {"colour blocks: the pending map is taken", {{"blockChangeColor", engine::Value(engine::ValueMap{})}},
         [] { rules()->matchBlockChangeColor(); }, {{"blockChangeColor", engine::Value()}}},
        {"enemies: none turns the switch off and the flag off; the hit list goes, the stunned list is not handled",
         {{"updateEnemyNextTurn", flag(true)}, {"enemyCoordUpdated", engine::Value(engine::ValueMap{})},
          {"enemyCoordDestroy", engine::Value(engine::ValueMap{})}},
         [] { rules()->updateEnemy(); },
         {{"isupdateEnemyNextTurn", flag(false)}, {"updateEnemyNextTurn", flag(false)},
          {"enemyCoordDestroy", engine::Value()}}},
        {"enemies: the flag absent keeps the phase shut", {{"enemyCoordUpdated", engine::Value(engine::ValueMap{})}},
         [] { rules()->updateEnemy(); }, {{"enemyCoordUpdated", engine::Value(engine::ValueMap{})}}},
        {"jumpers: none left turns the switch off and keeps the key",
         {{"updateJumper", engine::Value("2.00x3.00")}}, [] { rules()->matchUpdateJumper(); },
         {{"isupdateJumper", flag(false)}, {"updateJumper", engine::Value("2.00x3.00")}}},
        {"scrolling: a level that does not scroll keeps its flag", {{"scrollMap", flag(true)}},
         [] { rules()->matchScrollMap(); }, {{"scrollMap", flag(true)}}},
        {"item mission: a pending cell is taken", {{"addNewItemMission", engine::Value("1.00x1.00")}},
         [] { rules()->matchAddItemMission(); }, {{"addNewItemMission", engine::Value()}}},
        {"converters: none turns the switch off", {{"convertgemtoBlock", flag(true)}},
         [] { rules()->matchConvertGemToBlock(); }, {{"isconvertgemtoBlock", flag(false)}, {"convertgemtoBlock", flag(true)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole map is replaced, so a switch turned off by one case cannot keep the phase of a
        // later case shut.
        rules()->attributes = c.before;
        c.phase();
        for (const auto& [key, value] : c.after) {
            auto it = rules()->attributes.find(key);
            // A null Value in the table asks for the key to be gone; a key that is still there
            // with a null value would fail.
            if (value.isNull()) {
                EXPECT_EQ(it, rules()->attributes.end()) << key << " should be absent";
            } else {
                // ASSERT is needed because the iterator is read next. A failure here leaves the
                // test function, so the remaining cases do not run.
                ASSERT_NE(it, rules()->attributes.end()) << key << " should be present";
                // For a map this shows little more than that the key is still present, as its
                // contents are not compared.
                EXPECT_EQ(it->second.asBool(), value.asBool()) << key;
                // Two different strings can convert to the same bool, so the text is compared as
                // well; this is what pins the jumper cell "2.00x3.00".
                if (value.getType() == engine::Value::Type::STRING) {
                    EXPECT_EQ(it->second.asString(), value.asString()) << key;
                }
            }
        }
    }
}

TEST_F(MatchTest, ResetSetsFlagsOffAndTakesMarkersOffTheEffectNode) {
    ASSERT_TRUE(startLevel(1));
    step();
    engine::Node* marker = engine::Node::create();
    board()->effectSprite->addChild(marker);
    // The extra reference keeps the node alive after the effect node and the marker list have both
    // let go of it, so getParent can still be called. The release at the end balances it.
    marker->retain();  // the test's own look at it
    rules()->specialGemMarkers.pushBack(marker);
    rules()->attributes["updateBlock"] = engine::Value(engine::ValueMap{{"g", engine::Value(true)}});
    rules()->missionComplete = true;
    rules()->reset();
    EXPECT_EQ(marker->getParent(), nullptr);
    EXPECT_TRUE(rules()->specialGemMarkers.empty());
    EXPECT_FALSE(rules()->missionComplete);
    // Equal size and the loop below together show that nothing but the per-move flags is left. The
    // loop reads with a default of true, so a flag that was dropped instead of set to false would
    // fail.
    EXPECT_EQ(rules()->attributes.size(), AlgorithmGame::perMoveFlags().size());
    for (const std::string& key : AlgorithmGame::perMoveFlags()) EXPECT_FALSE(rules()->getAttr<bool>(key, true)) << key;
    // The rules' reset also writes into the transform's own map: with a default of true, false can
    // only come from a stored value.
    EXPECT_FALSE(AlgorithmTransform::getInstance()->getAttr<bool>("transformpath", true));
    marker->release();
}

TEST_F(MatchTest, ReplayEmptiesTheMapAndBeltsAdvanceOnTheFirstSettledFrame) {
    ASSERT_TRUE(startLevel(6));
    // After resetGame the rules' reset left "transformpath" false, and the transform's own
    // reset (which runs after it) emptied it: absent counts as on.
    EXPECT_EQ(AlgorithmTransform::getInstance()->attributes.count("transformpath"), 0u);
    ASSERT_TRUE(settle());
    step();
    // Absent reads as true here, so false means that the settled frame stored the flag, and the
    // belts do not advance again while it stays so.
    EXPECT_FALSE(AlgorithmTransform::getInstance()->getAttr<bool>("transformpath", true));
    // A request left pending when the level is restarted must not reach the new game, so one is
    // planted just before the reset.
    rules()->attributes["addNewItemMission"] = engine::Value("1.00x1.00");
    board()->resetGame();
    EXPECT_EQ(rules()->attributes.count("addNewItemMission"), 0u);
    EXPECT_EQ(AlgorithmTransform::getInstance()->attributes.count("transformpath"), 0u);
}

TEST_F(MatchTest, HaltingPopupsFreezeTheClockButOtherNodesDoNot) {
    ASSERT_TRUE(startLevel(2));  // 90 seconds
    ASSERT_TRUE(settle());
    // For a timed level this value is the number of seconds left; for a level with a move limit
    // the same field counts moves.
    const float before = hud()->typeMapValue;
    for (const std::string& name : std::vector<std::string>{"LayerPause", "LayerMissionInfo", "LayerEndGame",
                                                            "LayerGameOver", "LayerGamePlayQuit",
                                                            "LayerGamePlayOutOfMove", "LayerGamePlayOutOfTime"}) {
        SCOPED_TRACE(name);
        addNamedToScene(name);
        EXPECT_FALSE(rules()->isContinueGame());
        runFrames(30);
        EXPECT_FLOAT_EQ(hud()->typeMapValue, before);
        // Taken off again so that each name is tested alone, and so that nothing halts play when
        // the store is tried after the loop.
        engine::Director::getInstance()->getRunningScene()->removeChildByName(name);
    }
    addNamedToScene("LayerStoreItem");  // the in-level store does not halt play
    EXPECT_TRUE(rules()->isContinueGame());
    // 1/64 is exact in binary, so thirty frames add up to 30/64 = 0.46875 seconds without rounding
    // drift.
    runFrames(30, 1.0f / 64);
    EXPECT_FLOAT_EQ(hud()->typeMapValue, before - 30.0f / 64);
}

TEST_F(MatchTest, TimeRunsOutWhilePiecesFallAndThePopupWaitsForTheSettle) {
    ASSERT_TRUE(startLevel(2));
    ASSERT_TRUE(settle());
    // The second argument is the amount to spend, not the new value. Spending all but 0.05 leaves
    // 0.05 seconds, which run out in the fourth frame of 1/64 second.
    hud()->updateTypeMap("time", hud()->typeMapValue - 0.05f);
    cell(0, 0)->setTypeWaittingErase("gem", 0.5f);  // something still to settle
    int frames = 0;
    // The frame limit ends the test if the popup never opens.
    while (popupsOpened.empty() && frames < 300) {
        step(1.0f / 64);
        ++frames;
        // The checks below are for the very frame in which the popup opens, which is also the last
        // turn of this loop.
        if (popupsOpened.empty()) continue;
        EXPECT_FALSE(MainGame::_isUpdateTransform);
        EXPECT_TRUE(cell(0, 0)->waitingErase.empty());
    }
    // An erase of 0.5 seconds takes 32 frames of 1/64 second. The clock ran out long before that,
    // so a popup opened by the clock alone would come far too early.
    EXPECT_GT(frames, 32);  // not before the erase has run and the board settled
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerGamePlayOutOfTime"});
    runFrames(10);
    EXPECT_EQ(popupsOpened.size(), 1u) << "opened once: it halts play";
}

TEST_F(MatchTest, LastMoveThatMeetsTheLastMissionWins) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // Both conditions are set before the next step, so a single frame sees no moves left and the
    // mission met. The win has to be tested first, or the out-of-moves popup would open.
    hud()->updateTypeMap("moves", hud()->typeMapValue);  // no moves left
    hud()->setValueAttr("score", 500);                    // and the mission met
    step();
    EXPECT_TRUE(rules()->missionComplete);
    EXPECT_TRUE(popupsOpened.empty());
    engine::Node* banner = board()->effectSprite->getChildByName("layer_gameplay_targetcomplete");
    ASSERT_NE(banner, nullptr);
    // Held so that its parent can be read after the loop has taken the banner off the effect node.
    banner->retain();
    EXPECT_FALSE(rules()->bonusTime);
    // The bonus phase does not start with the win but after the banner's time, which must be over
    // within 2.05 seconds.
    runSeconds(2.05f, 1.0f / 64);
    EXPECT_TRUE(rules()->bonusTime);
    EXPECT_EQ(banner->getParent(), nullptr);
    banner->release();
    // The bonus phase: no moves and nothing to fire: the win screen.
    ASSERT_TRUE(runUntil([this] { return !popupsOpened.empty(); }, 600));
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerEndGame"});
}

TEST_F(MatchTest, OutOfMovesOpensOnceWhenTheMissionIsNotMet) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    hud()->updateTypeMap("moves", hud()->typeMapValue);
    // Several frames are run, not one, to show that the popup is not opened again while it is up.
    runFrames(5);
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerGamePlayOutOfMove"});
    EXPECT_FALSE(rules()->missionComplete);
}

TEST_F(MatchTest, BonusPhaseSpendsThreeMovesAPassAndEndsOnTheWinScreen) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // Five moves left, no row or column gems on the board.
    hud()->updateTypeMap("moves", hud()->typeMapValue - 5);
    ASSERT_EQ(gemsOfState(level(), "column") + gemsOfState(level(), "row"), 0);
    // Setting both flags by hand skips the banner wait, so the phase can be called directly and
    // looked at pass by pass.
    rules()->missionComplete = true;
    rules()->bonusTime = true;
    rules()->matchpreWinGame();
    // A pass draws three gems at one move each, so 5 - 3 = 2 moves remain, and the three drawn
    // gems become column gems.
    EXPECT_FLOAT_EQ(hud()->typeMapValue, 2);
    EXPECT_EQ(gemsOfState(level(), "column"), 3);
    // The cells are collected before the next call, because firing and refilling change which gems
    // stand on the board.
    std::vector<MTile*> columns;
    for (MTile* c : level()->getTilesHaveObjectName("gem"))
        if (c->getChild<Gem*>()->state == "column") columns.push_back(c);
    rules()->matchpreWinGame();  // fires the three
    // Firing is recorded on the cell as a pending erase, so it shows at once without a frame being
    // stepped.
    for (MTile* c : columns) EXPECT_FALSE(c->waitingErase.empty());
    // The two moves left are fewer than a full pass, and must still be spent before the win screen
    // opens.
    ASSERT_TRUE(runUntil([this] { return !popupsOpened.empty(); }, 3000));
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerEndGame"});
    EXPECT_FLOAT_EQ(hud()->typeMapValue, 0);
}

TEST_F(MatchTest, BonusPhaseWithNothingToDrawEndsInsteadOfStalling) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // Four moves are left, one more than a pass spends. An ordinary pass would leave 1, so the 0
    // expected below shows that the remaining moves are dropped when no gem can be drawn.
    hud()->updateTypeMap("moves", hud()->typeMapValue - 4);
    // Every shown gem caged: draws cost nothing and convert nothing.
    for (MTile* c : level()->getTilesHaveObjectName("gem")) {
        // A cell that already has a cage is left as it is, since it is already barred from the
        // draw.
        if (c->getChild<Cage*>()) continue;
        c->addObject(AttrMap{{"type", "cage"}, {"name", "1"}});
        ASSERT_NE(c->getChild<Cage*>(), nullptr);
    }
    rules()->missionComplete = true;
    rules()->bonusTime = true;
    rules()->matchpreWinGame();
    EXPECT_FLOAT_EQ(hud()->typeMapValue, 0);
    EXPECT_EQ(gemsOfState(level(), "column"), 0);
    // With no moves and no column gems this call opens the win screen itself; no frame is stepped
    // in between.
    rules()->matchpreWinGame();
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerEndGame"});
}

TEST_F(MatchTest, QueuedBlockGroupChangeNeverHoldsTheSettleBack) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // The change is queued before the board becomes unsettled, so the loop meets both at once. If
    // the queued change held the settle back, settle would run into its limit of 300 frames.
    rules()->attributes["updateBlock"] = engine::Value(engine::ValueMap{{"g1", engine::Value(true)}});
    cell(3, 3)->setTypeWaittingErase("gem", 0.05f);
    ASSERT_TRUE(settle(300));
    // The request has been used up, not merely ignored while the hole was filled.
    EXPECT_FALSE(rules()->haveUpdateBlock());
    EXPECT_NE(cell(3, 3)->getChild<Gem*>(), nullptr) << "the hole was refilled";
}

TEST_F(MatchTest, AFrameThatMovesTheWindowDoesNothingElse) {
    ASSERT_TRUE(startLevel(3));  // glides from row 0 to row 3 over 18 frames
    // 0.001 seconds is far less than one frame of 1/64 second, so a single tick of this cell would
    // end the erase and show up below.
    cell(2, 5)->setTypeWaittingErase("gem", 0.001f);
    // Ten of the eighteen frames, so the window is still on its way.
    runFrames(10, 1.0f / 64);
    // The glide ends at three tile heights below zero; any other position means it has not arrived
    // yet.
    EXPECT_NE(board()->tileLayer->getPositionY(), -3 * MTile::_tileSize.height);
    EXPECT_FLOAT_EQ(cell(2, 5)->waitingErase.at("gem"), 0.001f) << "no cell ticked while the window moved";
    EXPECT_TRUE(board()->hintTiles.empty()) << "no hint either";
    // Once the glide is over the held-back work resumes, and the erase runs out as usual.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(cell(2, 5)->waitingErase.empty());
}
