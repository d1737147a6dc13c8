// The pause popup and the quit confirmation on a real game scene: replay and back with and
// without a score, with limited and unlimited lives, no and yes, the switches, rate, and two
// leaving taps during the out clip.
#include "InLevelFixture.h"

namespace {

using LayerPauseTest = InLevelFixture;

TEST_F(LayerPauseTest, PauseReplayWithoutScoreLeavesAtOnceAndTakesNoLife) {
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    // With nothing scored there is nothing to lose, so replay skips the question and the life
    // stays.
    EXPECT_FALSE(LayerGamePlayQuit::have());
    EXPECT_TRUE(shown("LayerMissionInfo")) << "the goal popup over the reset board";
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives);
}

TEST_F(LayerPauseTest, PauseReplayAfterScoringAsksAndNoKeepsTheLevel) {
    // Any score is enough to make leaving cost something, so the same button now leads to the
    // confirmation.
    hud()->setValueAttr("score", 40);
    const float movesLeft = moves();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return LayerGamePlayQuit::have(); }, 60));
    EXPECT_FALSE(LayerPause::have());
    // runUntil returns as soon as the confirmation exists; one more frame passes before its button
    // is tapped.
    step();
    ASSERT_TRUE(tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_no"));
    ASSERT_TRUE(runUntil([] { return !LayerGamePlayQuit::have(); }, 60));
    // Score and moves are both compared, because a reset board would change them even if no popup
    // gave it away.
    EXPECT_EQ(hud()->getValueAttr("score", engine::Value()), 40);
    EXPECT_EQ(moves(), movesLeft);
    EXPECT_FALSE(shown("LayerMissionInfo"));
}

TEST_F(LayerPauseTest, PauseQuitYesTakesALifeSavesThenLeavesForTheMap) {
    hud()->setValueAttr("score", 40);
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/menuBtn"));
    ASSERT_TRUE(runUntil([] { return LayerGamePlayQuit::have(); }, 60));
    settleIn();
    // Read after both popups have opened, so the difference below comes from the yes tap.
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_yes"));
    // Checked before waiting for the map: the life has to be gone when the player agrees, or
    // quitting during the out clip would avoid paying it.
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_NE(saveFile(), before) << "saved before the step runs";
    EXPECT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 60));
}

TEST_F(LayerPauseTest, UnlimitedLivesNeverAskWhateverTheScore) {
    // A maximum of 10 stands for unlimited lives. Leaving then costs nothing, so even a score of
    // 400 raises no question.
    DailyEvents::share()->setBonusLifeMax(10);
    hud()->setValueAttr("score", 400);
    MatchScreens::get().openPause();
    settleIn();
    EXPECT_FALSE(LayerPause::needsQuitConfirmation());
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    EXPECT_FALSE(LayerGamePlayQuit::have());
}

TEST_F(LayerPauseTest, PauseShowsTheSwitchesAndRateLeavesItOpen) {
    // Switched before the popup exists, so the cross has to be read from Sound when the popup
    // opens and can't be a fixed starting look.
    Sound::share()->MusicOnOff();  // music off elsewhere
    MatchScreens::get().openPause();
    settleIn();
    const std::string board = "LayerPause/layer_pause/board/";
    EXPECT_TRUE(harness::findByPath(board + "musicBtn/cross")->isVisible());
    EXPECT_FALSE(harness::findByPath(board + "soundBtn/cross")->isVisible());
    ASSERT_TRUE(tapWidget(board + "soundBtn"));
    EXPECT_FALSE(Sound::share()->isSoundOn());
    EXPECT_TRUE(harness::findByPath(board + "soundBtn/cross")->isVisible());
    ASSERT_TRUE(tapWidget(board + "musicBtn"));
    EXPECT_TRUE(Sound::share()->isMusicOn());
    EXPECT_FALSE(harness::findByPath(board + "musicBtn/cross")->isVisible());
    ASSERT_TRUE(tapWidget(board + "rateBtn"));
    // The leaving buttons are given this many frames to close the popup, so one still open was not
    // told to leave.
    runFrames(60);
    EXPECT_TRUE(LayerPause::have());
    EXPECT_TRUE(MatchScreens::haltingPopupShown());
}

TEST_F(LayerPauseTest, TwoLeavingTapsDuringTheOutClipRunOnlyTheFirstStep) {
    MatchScreens::get().openPause();
    settleIn();
    // Both taps land within one out clip. Continue is first and wins; replay's step would reset
    // the board and open the goal popup.
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/continueBtn"));
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    // Extra frames after the popup has gone, in which a late replay step would still show itself.
    runFrames(30);
    EXPECT_FALSE(shown("LayerMissionInfo")) << "the replay's step was cancelled with the popup";
}

} // namespace
