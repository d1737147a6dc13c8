// The screens the match engine opens: registered into its slots, found by name on the
// running scene (so play halts), swallowing touches.
#include "support/EngineTest.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "match/MatchScreens.h"
#include "screens/MatchScreensSetup.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerEndGame.h"
#include "screens/popups/LayerGameOver.h"
#include "screens/popups/LayerGamePlayOutOfMove.h"
#include "screens/popups/LayerGamePlayOutOfTime.h"
#include "screens/popups/LayerPause.h"
#include "screens/tutorial/TutorialGame.h"

// Runs the real popups over an empty scene with no game behind them. The slots are static, so they
// are filled in SetUp and emptied again in TearDown.
class MatchScreensTest : public EngineTest {
protected:
    // The shipped layouts: the popups' backdrops are what swallow touches.
    std::string fixtureRoot() const override { return std::string(GAME_SOURCE_DIR) + "/Resources/"; }
    void SetUp() override {
        EngineTest::SetUp();
        harness::useGameView(720, 1280);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        registerMatchScreens();
    }
    void TearDown() override {
        // get() returns a reference to the shared slots, so assigning a default-built object
        // clears everything registerMatchScreens put there.
        MatchScreens::get() = MatchScreens();
        EngineTest::TearDown();
    }
};

TEST_F(MatchScreensTest, EachSlotOpensItsPopupUnderItsClassName) {
    MatchScreens& screens = MatchScreens::get();
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<bool()> have;
    };
    // The first three slots take no arguments and are copied into the table as they are. The
    // end-game and game-over slots take two, so lambdas bind nulls to them; these popups have to
    // open without a game.
    const std::vector<Case> cases = {
        {"LayerPause", screens.openPause, &LayerPause::have},
        {"LayerGamePlayOutOfMove", screens.openOutOfMoves, &LayerGamePlayOutOfMove::have},
        {"LayerGamePlayOutOfTime", screens.openOutOfTime, &LayerGamePlayOutOfTime::have},
        {"LayerEndGame", [&] { screens.openEndGame(nullptr, nullptr); }, &LayerEndGame::have},
        {"LayerGameOver", [&] { screens.openGameOver(nullptr, nullptr); }, &LayerGameOver::have},
    };
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On later passes this also proves that removing the previous popup lifted the halt.
        EXPECT_FALSE(MatchScreens::haltingPopupShown());
        c.open();
        EXPECT_TRUE(c.have());
        EXPECT_TRUE(MatchScreens::haltingPopupShown());
        engine::Node* popup = scene->getChildByName(c.name);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 1);
        popup->removeFromParent();
        EXPECT_FALSE(c.have());
    }
}

TEST_F(MatchScreensTest, PopupSwallowsTouchesMeantForTheBoardBelow) {
    int boardTouches = 0;
    engine::Node* board = engine::Node::create();
    engine::Director::getInstance()->getRunningScene()->addChild(board, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The pre-increment makes the result true from the first touch on, so the listener both counts
    // a touch and claims it.
    listener->onTouchBegan = [&boardTouches](engine::Touch*, engine::Event*) { return ++boardTouches > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
    step();
    // This first tap proves that the board's listener works. Without it, an unchanged count after
    // the popup opens could just mean the listener never fired.
    tap({360, 640});
    EXPECT_EQ(boardTouches, 1);
    // The popup lands at depth 1 above the board's 0. A second tap at the same point leaves the
    // count at 1, so the touch ended at the popup.
    MatchScreens::get().openPause();
    step();
    tap({360, 640});
    EXPECT_EQ(boardTouches, 1);
}

TEST_F(MatchScreensTest, GoalPopupTutorialsAndTheMapFlag) {
    MatchScreens& screens = MatchScreens::get();
    engine::Node* goal = screens.createMissionInfo(nullptr);
    ASSERT_NE(dynamic_cast<LayerMissionInfo*>(goal), nullptr);
    EXPECT_EQ(goal->getParent(), nullptr) << "the game layer adds it";
    MoveTutorial* tutorial = screens.createMoveTutorial();
    ASSERT_NE(dynamic_cast<TutorialGame*>(tutorial), nullptr);
    // A fresh tutorial, with no step started, lets a tile through and does not block the board.
    EXPECT_TRUE(tutorial->checkTileInTut({0, 0}, 0));
    EXPECT_NE(screens.createItemTutorial(), nullptr);
    // The two flags are one variable under two names: a write through MatchScreens is read through
    // LayerSelectLevel, and the other way round. The last write also leaves it false, which
    // matters because this fixture's TearDown does not reset it.
    MatchScreens::inGameLayer = true;
    EXPECT_TRUE(LayerSelectLevel::_inGameLayer);
    LayerSelectLevel::_inGameLayer = false;
    EXPECT_FALSE(MatchScreens::inGameLayer);
}
