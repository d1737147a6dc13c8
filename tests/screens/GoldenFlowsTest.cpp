// Golden flows of a level's popups, each one continuous run on the real game scene of a
// shipped level driven only through taps and the game's own rules: the limit used up
// opens out of moves, a purchase continues, the next time close loses the level (a life
// taken, saved) and back leads to the map; the HUD's pause button, the quit confirmation
// and yes (a life taken, saved) lead to the map.
#include "InLevelFixture.h"

namespace {

using GoldenFlowsTest = InLevelFixture;

const std::string kOutOfMoves = "LayerGamePlayOutOfMove/layer_gameplay_outof_move/mainNode/";

TEST_F(GoldenFlowsTest, OutOfMovesBuyContinueThenCloseIntoTheLostScreenAndBackToTheMap) {
    UserData::share()->setCoin(100);
    const int lives = DailyEvents::share()->getCurrentLife();

    // The rules open the popup on the first settled frame with no move left.
    hud()->updateTypeMap("moves", moves());
    ASSERT_TRUE(runUntil([] { return LayerGamePlayOutOfMove::have(); }, 120));
    settleIn();
    ASSERT_TRUE(tapWidget(kOutOfMoves + "_btn_buy"));
    ASSERT_TRUE(runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60));
    EXPECT_EQ(moves(), 5);
    EXPECT_EQ(UserData::share()->getCoin(), 10);
    runFrames(30);
    EXPECT_FALSE(LayerGamePlayOutOfMove::have()) << "play goes on with the new moves";

    hud()->updateTypeMap("moves", moves());
    ASSERT_TRUE(runUntil([] { return LayerGamePlayOutOfMove::have(); }, 120));
    settleIn();
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget(kOutOfMoves + "_btn_close"));
    ASSERT_TRUE(runUntil([] { return LayerGameOver::have(); }, 60));
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_NE(saveFile(), before);
    runSeconds(3.0f);  // the count-up; nothing else opens over the lost screen
    EXPECT_FALSE(LayerGamePlayOutOfMove::have());

    ASSERT_TRUE(tapWidget("LayerGameOver/layer_gameover/board/_btn_close"));
    EXPECT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 60));
    UserData::resetForTests();
    DailyEvents::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1) << "as saved";
    EXPECT_EQ(UserData::share()->getCoin(), 10) << "the coins spent went out with the lost level's save";
}

// Level 2: no guided first step, so the HUD's pause button answers once the board settles.
class GoldenPauseFlowTest : public InLevelFixture {
protected:
    int levelNumber() const override { return 2; }
};

TEST_F(GoldenPauseFlowTest, PauseQuitConfirmationYesTakesALifeAndLeavesForTheMap) {
    const int lives = DailyEvents::share()->getCurrentLife();
    hud()->setValueAttr("score", 120);
    runSeconds(2.0f);  // the board settles: the pause button answers only during play
    ASSERT_TRUE(tapWidget("Hud/layer_gameplay_topbar/mainNode/_btn_menu"));
    ASSERT_TRUE(LayerPause::have());
    const float movesLeft = moves();
    runSeconds(2.0f);
    EXPECT_EQ(moves(), movesLeft) << "halted under the pause popup";
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/menuBtn"));
    ASSERT_TRUE(runUntil([] { return LayerGamePlayQuit::have(); }, 60));
    EXPECT_FALSE(LayerPause::have());
    settleIn();
    ASSERT_TRUE(tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_yes"));
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    ASSERT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 60));
    UserData::resetForTests();
    DailyEvents::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1) << "saved before leaving";
}

} // namespace
