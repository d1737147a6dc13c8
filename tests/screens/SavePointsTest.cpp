// One walk through a level's popups, checking after every step whether the save file on
// disk changed: it changes exactly at the save points (the lost screen, the quit
// confirmation's yes, the won screen, the won screen's double bonus, leaving the level
// map) and nowhere else (pausing, resuming, buying moves with coins, a video for moves,
// replaying, going on to the next level, entering the map).
#include "InLevelFixture.h"

namespace {

// Drives the real popups by widget path and compares the save file's bytes around each step. The
// steps form one chain on one fixture: coins, moves and the open screen carry over, so removing or
// reordering a step changes what later ones start from. Steps that must not save still change
// progress in memory, and the final reload shows that those changes reached the disk with a later
// save. Work that should be judged separately, such as a confirmation and the replay it starts, is
// split into two steps.
class SavePointsTest : public InLevelFixture {
protected:
    // Runs `step`, then checks the file changed exactly when `saves`.
    void expectStep(const char* what, bool saves, const std::function<void()>& step) {
        SCOPED_TRACE(what);
        // Whole contents are compared, so a save that wrote identical bytes would count as no
        // change. A step marked as a save point must therefore have something new to write.
        const std::string before = saveFile();
        step();
        if (saves) {
            EXPECT_NE(saveFile(), before) << what << " is a save point";
        } else {
            EXPECT_EQ(saveFile(), before) << what << " must wait for the next save point";
        }
    }
};

TEST_F(SavePointsTest, TheFileChangesExactlyAtTheSavePoints) {
    const std::string outOfMoves = "LayerGamePlayOutOfMove/layer_gameplay_outof_move/mainNode/";
    // The starting balance for the coin sums below. Each purchase of moves costs 90.
    UserData::share()->setCoin(500);
    videoReady(true);

    expectStep("playing frames", false, [] { runFrames(30); });
    expectStep("pause and resume", false, [this] {
        MatchScreens::get().openPause();
        settleIn();
        tapWidget("LayerPause/layer_pause/board/continueBtn");
        runUntil([] { return !LayerPause::have(); }, 60);
    });
    expectStep("moves bought with coins", false, [this, &outOfMoves] {
        // Passes the full count of moves as the amount to take off, so the popup opens on a level
        // with none left.
        hud()->updateTypeMap("moves", moves());
        MatchScreens::get().openOutOfMoves();
        settleIn();
        tapWidget(outOfMoves + "_btn_buy");
        runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60);
    });
    // 500 - 90 = 410, still in memory alone at this point.
    EXPECT_EQ(UserData::share()->getCoin(), 410);
    expectStep("moves for a video", false, [this, &outOfMoves] {
        hud()->updateTypeMap("moves", moves());
        MatchScreens::get().openOutOfMoves();
        settleIn();
        tapWidget(outOfMoves + "_btn_watch");
        // Plays the host's part by reporting the video as watched to the end; the popup closes
        // after that answer.
        videoEnds(true);
        runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60);
    });
    expectStep("the level lost", true, [this, &outOfMoves] {
        hud()->updateTypeMap("moves", moves());
        MatchScreens::get().openOutOfMoves();
        settleIn();
        tapWidget(outOfMoves + "_btn_close");
        runUntil([] { return LayerGameOver::have(); }, 60);
    });
    expectStep("replay from the lost screen", false, [this] {
        settleIn();
        tapWidget("LayerGameOver/layer_gameover/board/_btn_replay");
        runUntil([] { return !LayerGameOver::have(); }, 60);
        runFrames(2);
    });
    // The goal popup the replay opened is closed by hand: its own rules are tested elsewhere.
    engine::Director::getInstance()->getRunningScene()->removeChildByName("LayerMissionInfo");
    // The score of 40 matters: with points on the board the pause popup's button leads to the quit
    // confirmation. The later step that leaves before scoring reaches the map without it.
    expectStep("quit confirmed", true, [this] {
        hud()->setValueAttr("score", 40);
        MatchScreens::get().openPause();
        settleIn();
        tapWidget("LayerPause/layer_pause/board/replayBtn");
        runUntil([] { return LayerGamePlayQuit::have(); }, 60);
        settleIn();
        tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_yes");
    });
    // Kept apart from the tap on yes so that a save made by the replay itself would be noticed,
    // not hidden behind the confirmation's own save.
    expectStep("the replay after the confirmation", false, [] {
        runUntil([] { return !LayerGamePlayQuit::have(); }, 60);
        runFrames(2);
    });
    engine::Director::getInstance()->getRunningScene()->removeChildByName("LayerMissionInfo");
    expectStep("the level won", true, [this] {
        // 6000 points are worth two stars on this level, as the check after the reload confirms.
        hud()->setValueAttr("score", 6000);
        MatchScreens::get().openEndGame(hud(), game_->mainGame->level);
        settleIn();
    });
    // The win was already written when the popup opened, so two seconds of counting must leave the
    // file alone.
    expectStep("the won screen counting up", false, [] { runSeconds(2.0f); });
    expectStep("the double bonus by video", true, [this] {
        tapWidget("LayerEndGame/layer_endgame/board/_btn_watch");
        videoEnds(true);
    });
    // The first tap on next does not leave the screen: it puts the coin offer over it. Taking the
    // offer pays 100 coins, saves and removes the offer node, which frees the next button for the
    // step after.
    expectStep("next: the free first reward offer, taken with one tap", true, [this] {
        tapWidget("LayerEndGame/layer_endgame/board/_btn_next");
        EXPECT_NE(harness::findByPath("LayerEndGame/NodeWatchAdGetCoin"), nullptr) << "level 1 is in the coin list";
        runSeconds(0.5f);
        tapWidget("LayerEndGame/NodeWatchAdGetCoin/rootNode/mainNode/btn_watch");
        runSeconds(1.0f);
        EXPECT_EQ(harness::findByPath("LayerEndGame/NodeWatchAdGetCoin"), nullptr);
    });
    expectStep("next again: the following level", false, [this] {
        tapWidget("LayerEndGame/layer_endgame/board/_btn_next");
        EXPECT_TRUE(runUntil([] { return shown("LayerMissionInfo"); }, 90));
    });
    expectStep("moves bought in the next level", false, [this, &outOfMoves] {
        settleIn();
        tapWidget("LayerMissionInfo/layer_missioninfo/board/_btn_play");
        runUntil([] { return !shown("LayerMissionInfo"); }, 60);
        runSeconds(2.0f);
        Hud* next = AlgorithmGame::getInstance()->hud;
        // Takes off the whole remaining count through the new level's own HUD. Unlike the earlier
        // steps, nothing opens the popup by hand here: the game has to notice and open it within
        // 120 frames.
        next->updateTypeMap("moves", next->typeMapValue);
        EXPECT_TRUE(runUntil([] { return LayerGamePlayOutOfMove::have(); }, 120));
        settleIn();
        tapWidget(outOfMoves + "_btn_buy");
        runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60);
    });
    // 410 + 20 for the stars + 20 for the doubling + 100 from the offer = 550, less 90 for the
    // moves.
    EXPECT_EQ(UserData::share()->getCoin(), 460);
    expectStep("back to the map through the pause popup before scoring", false, [this] {
        MatchScreens::get().openPause();
        settleIn();
        tapWidget("LayerPause/layer_pause/board/menuBtn");
        runUntil([] { return shown("LayerSelectLevel"); }, 60);
        runFrames(2);
    });
    // Replacing the map's scene with a game is what triggers this save. It also writes the 90
    // coins spent in the second level, which no step since then has stored.
    expectStep("leaving the level map", true, [] {
        auto* game = engine::createAutoreleased<LayerGamePlay>();
        game->replaceScene(false);
        game->newGame(Level::create(2), false);
        runFrames(2);
    });
    // Drops the progress held in memory and reads it again, so the checks below see what is on
    // disk.
    UserData::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(UserData::share()->getNumberStar(1), 2);
    EXPECT_EQ(UserData::share()->getCoin(), 410 + 20 + 20 + 100 - 90)
        << "two new stars paid twice, the free offer's coins, then moves bought";
}

} // namespace
