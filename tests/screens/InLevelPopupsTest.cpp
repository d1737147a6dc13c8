// The popups over a running level, on a real game scene with the shipped layouts: out of
// moves (buy, video, close into the lost screen), pause with the quit confirmation, the
// lost and won screens with what they save, and the pure rules of the result screens.
#include "InLevelFixture.h"

#include "screens/popups/NodeWatchAdGetCoin.h"
#include "screens/popups/ResultRules.h"

namespace {

using InLevelPopupsTest = InLevelFixture;

// A plain character pointer, so the tests wrap it in std::string before appending a button name;
// adding two C strings with + would not compile.
constexpr const char* kOutOfMoves = "LayerGamePlayOutOfMove/layer_gameplay_outof_move/mainNode/";

// The price is pinned from both sides: 90 coins pay for the continue and leave 0, while the next
// test shows that 89 are refused.
TEST_F(InLevelPopupsTest, OutOfMovesBuyWithTheExactPriceContinuesWithoutSaving) {
    // updateTypeMap takes the amount to subtract, so passing the current value brings the counter
    // to exactly 0 whatever limit the level ships with.
    hud()->updateTypeMap("moves", moves());  // used up
    ASSERT_EQ(moves(), 0);
    UserData::share()->setCoin(90);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    // Read after the popup has settled and before the tap, so a difference found later could come
    // only from the purchase or the closing.
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_buy"));
    // Coins and moves are checked ahead of the wait for the out clip: the purchase takes effect
    // with the tap, not when the popup is gone.
    EXPECT_EQ(UserData::share()->getCoin(), 0);
    EXPECT_EQ(moves(), 5);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60)) << "gone after its out clip";
    EXPECT_FALSE(LayerGameOver::have());
    EXPECT_EQ(saveFile(), before) << "coins spent wait for the next save point";
    EXPECT_EQ(bridgeCount("WATCH_AD_GET_MOVE"), 0) << "only a video sends it";
}

TEST_F(InLevelPopupsTest, OutOfMovesCoinsOneShortChangeNothing) {
    hud()->updateTypeMap("moves", moves());
    UserData::share()->setCoin(89);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_buy"));
    // As many frames as a paid purchase is given to close the popup, so finding it still open
    // means the tap was refused, not that the closing was slow.
    runFrames(60);
    EXPECT_EQ(UserData::share()->getCoin(), 89);
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(LayerGamePlayOutOfMove::have());
}

TEST_F(InLevelPopupsTest, OutOfMovesACompletedVideoAddsFiveMovesAndOneEvent) {
    hud()->updateTypeMap("moves", moves());
    // The host's answer is set before the popup opens, so the popup is built with a video already
    // reported as ready.
    videoReady(true);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_watch"));
    EXPECT_EQ(moves(), 0) << "nothing until the video ends";
    // Delivers the outcome and advances one frame. The five moves and the single event are
    // therefore checked right after it, before the popup has had time to play its out clip.
    videoEnds(true);
    EXPECT_EQ(moves(), 5);
    EXPECT_EQ(bridgeCount("WATCH_AD_GET_MOVE"), 1);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60));
}

TEST_F(InLevelPopupsTest, OutOfMovesCloseOpensOneLostScreenThatTakesALifeAndSaves) {
    hud()->updateTypeMap("moves", moves());
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openOutOfMoves();
    settleIn();
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_close"));
    // Closing works in two stages: the tap starts the popup's out clip, and the lost screen opens
    // once that has run. A lost screen found here would have been opened too early.
    EXPECT_FALSE(LayerGameOver::have()) << "after the out clip";
    ASSERT_TRUE(runUntil([] { return LayerGameOver::have(); }, 60));
    EXPECT_FALSE(LayerGamePlayOutOfMove::have());
    // Extra frames give a second lost screen the chance to appear before the count below, since
    // the wait above stops at the first one.
    runFrames(10);
    int lost = 0;
    // have() answers just yes or no, so the scene's children are counted by name to tell one lost
    // screen from two stacked ones.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        lost += child->getName() == "LayerGameOver";
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_NE(saveFile(), before);
    // Dropping both singletons and loading again forces the life count to come from the save file;
    // without the resets the check would read the value still in memory.
    UserData::resetForTests();
    DailyEvents::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1) << "the life taken is on disk";
}

TEST_F(InLevelPopupsTest, AVideoEndingAfterThePopupIsGoneGrantsNothing) {
    hud()->updateTypeMap("moves", moves());
    videoReady(true);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    // The video is started and left unanswered while the popup is closed under it, so its outcome
    // arrives when the popup that asked for it no longer exists.
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_watch"));
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_close"));
    ASSERT_TRUE(runUntil([] { return LayerGameOver::have(); }, 60));
    runFrames(2);  // the popup is freed
    videoEnds(true);
    EXPECT_EQ(moves(), 0);
}

// The score is still 0 here, so replay skips the quit confirmation. The next test repeats the same
// taps with a score of 40 and gets the question.
TEST_F(InLevelPopupsTest, PauseReplayWithoutScoreLeavesAtOnceAndTakesNoLife) {
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    EXPECT_FALSE(LayerGamePlayQuit::have());
    EXPECT_TRUE(shown("LayerMissionInfo")) << "the goal popup over the reset board";
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives);
}

TEST_F(InLevelPopupsTest, PauseReplayAfterScoringAsksAndNoKeepsTheLevel) {
    // A score above 0 is what turns the replay tap into a question; the moves are recorded as
    // well, to prove that answering no leaves the level as it was.
    hud()->setValueAttr("score", 40);
    const float movesLeft = moves();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return LayerGamePlayQuit::have(); }, 60));
    EXPECT_FALSE(LayerPause::have());
    // One frame instead of settleIn, so no is tapped well before the 20 frames given elsewhere for
    // the in clip.
    step();
    ASSERT_TRUE(tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_no"));
    ASSERT_TRUE(runUntil([] { return !LayerGamePlayQuit::have(); }, 60));
    EXPECT_EQ(hud()->getValueAttr("score", engine::Value()), 40);
    EXPECT_EQ(moves(), movesLeft);
    EXPECT_FALSE(shown("LayerMissionInfo"));
}

TEST_F(InLevelPopupsTest, PauseQuitYesTakesALifeSavesThenLeavesForTheMap) {
    hud()->setValueAttr("score", 40);
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/menuBtn"));
    ASSERT_TRUE(runUntil([] { return LayerGamePlayQuit::have(); }, 60));
    settleIn();
    // Taken with the confirmation already open, so the changed bytes below belong to the yes tap
    // and not to opening or closing the pause popup.
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget("LayerGamePlayQuit/layer_gameplay_quit/mainNode/_btn_yes"));
    // The life and the file are checked before the frames that lead to the map are run. If saving
    // moved into the leaving step, these two checks would fail although the map still opened.
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_NE(saveFile(), before) << "saved before the step runs";
    EXPECT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 60));
}

TEST_F(InLevelPopupsTest, UnlimitedLivesNeverAskWhateverTheScore) {
    // A maximum of 10 stands for unlimited lives. With the fixture's 5, a score of 400 would bring
    // up the confirmation, so this line alone makes the difference.
    DailyEvents::share()->setBonusLifeMax(10);
    hud()->setValueAttr("score", 400);
    MatchScreens::get().openPause();
    settleIn();
    EXPECT_FALSE(LayerPause::needsQuitConfirmation());
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    EXPECT_FALSE(LayerGamePlayQuit::have());
}

// The won screen: what it records, table by table.
TEST_F(InLevelPopupsTest, WonScreenRecordsBestStarsTotalsCoinsAndTheLevelPassed) {
    // The stored values are what the save holds before the win, and best and stars are what it
    // must hold after. The gains are differences: beating 2000 with 3000 adds 1000 to the total
    // score, not 3000. The bonus is 10 coins per newly earned star, so going from one star to
    // three pays 20. Replay shows when the level already had stars, and the video button is
    // enabled when there is a bonus.
    struct Case {
        const char* name;
        int storedBest, storedStars, score, coins;
        int best, stars, totalScoreGain, totalStarGain, bonus;
        bool replayShown, watchEnabled;
    };
    // Level 1's thresholds are 1500, 5500, 10000.
    const std::vector<Case> cases = {
        {"first win, one star", 0, 0, 1501, 7, 1501, 1, 1501, 1, 10, false, true},
        {"a score on the threshold earns nothing", 0, 0, 1500, 7, 1500, 0, 1500, 0, 0, false, false},
        {"same stars, higher score", 2000, 1, 3000, 7, 3000, 1, 1000, 0, 0, true, false},
        {"lower score, more stars impossible: nothing", 9000, 2, 6000, 7, 9000, 2, 0, 0, 0, true, false},
        {"from one to three stars", 2000, 1, 12000, 7, 12000, 3, 10000, 2, 20, true, true},
    };
    // All cases share one UserData, so each round first overwrites every value it checks;
    // otherwise a case would start from the previous one's results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData* data = UserData::share();
        data->setScore(1, c.storedBest);
        data->setNumberStar(1, c.storedStars);
        // The totals start from nonzero values, so a total that was replaced instead of increased
        // would show: the first case must give 1601 and 5.
        data->setTotalScore(100);
        data->setTotalStar(4);
        data->setCoin(c.coins);
        // Level 1 is won while 30 is already recorded as passed, so writing the current level
        // number without comparing would lower it.
        data->setLevelPassed(30);
        hud()->setValueAttr("score", c.score);
        auto* won = engine::createAutoreleased<LayerEndGame>();
        ASSERT_NE(won, nullptr);
        // The screen is not added to a scene in this test, which shows that setupUi itself does
        // the recording, the payment and the saving.
        won->setupUi(hud(), game_->mainGame->level);
        EXPECT_EQ(data->getScore(1), c.best);
        EXPECT_EQ(data->getNumberStar(1), c.stars);
        EXPECT_EQ(data->getTotalScore(), 100 + c.totalScoreGain);
        EXPECT_EQ(data->getTotalStar(), 4 + c.totalStarGain);
        EXPECT_EQ(won->bonus(), c.bonus);
        EXPECT_EQ(data->getCoin(), c.coins + c.bonus);
        EXPECT_EQ(data->getLevelPassed(), 30) << "never lowered";
        auto* replay = dynamic_cast<engine::ui::Widget*>(won->getChildByPath("layer_endgame/board/_btn_replay"));
        auto* watch = dynamic_cast<engine::ui::Widget*>(won->getChildByPath("layer_endgame/board/_btn_watch"));
        ASSERT_NE(replay, nullptr);
        ASSERT_NE(watch, nullptr);
        EXPECT_EQ(replay->isVisible(), c.replayShown);
        auto* next = won->getChildByPath("layer_endgame/board/_btn_next");
        ASSERT_NE(next, nullptr);
        if (!c.replayShown) EXPECT_EQ(next->getPositionX(), 0) << "next takes the middle";
        EXPECT_EQ(watch->isEnabled(), c.watchEnabled);
        EXPECT_TRUE(data->pendingChanges().empty()) << "saved";
    }
}

TEST_F(InLevelPopupsTest, AFirstWinOfAMilestoneLevelSetsItsBoosterToFiveOnlyOnce) {
    UserData* data = UserData::share();
    // Starting at 12 tells setting from adding: a gift that added five would give 17, and one that
    // only topped up would leave 12.
    data->setItem("colorburst", 12);
    // The loaded level keeps level 1's thresholds and just changes its number, so a score of 1600
    // still earns one star, now recorded for level 10.
    game_->mainGame->level->attributes["levelMap"] = engine::Value(10);
    hud()->setValueAttr("score", 1600);
    auto* first = engine::createAutoreleased<LayerEndGame>();
    first->setupUi(hud(), game_->mainGame->level);
    EXPECT_EQ(data->getItem("colorburst"), 5) << "set, not added";
    // Moved away from 5 so that a second gift would be visible. The first setupUi stored a star
    // for level 10, and that makes the next win a repeated one.
    data->setItem("colorburst", 2);
    auto* again = engine::createAutoreleased<LayerEndGame>();
    again->setupUi(hud(), game_->mainGame->level);
    EXPECT_EQ(data->getItem("colorburst"), 2) << "the level had been won before";
}

TEST_F(InLevelPopupsTest, NextOffersTheItemsBeforeTheCoinsOnceThenGoesOn) {
    // Level 7 stands in both remote lists.
    host().on("com/kovira/lib/KvFireBase", "getString", "(Ljava/lang/String;)Ljava/lang/String;",
              [](const engine::ValueVector&) { return engine::Value(std::string("[7]")); });
    // The configuration is reset after the host's answer changes, so that the new lists are read
    // instead of values kept from the earlier answer.
    FbRemoteConfig::resetForTests();
    // With one star already stored, the star earned by 1600 is not new, so this win brings no star
    // bonus.
    UserData::share()->setNumberStar(7, 1);
    game_->mainGame->level->attributes["levelMap"] = engine::Value(7);
    hud()->setValueAttr("score", 1600);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    // The offer is a child of the won screen, not of the scene, so it is looked up there.
    auto* offer = dynamic_cast<NodeWatchAdGetCoin*>(won->getChildByName("NodeWatchAdGetCoin"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->type, NodeWatchAdGetCoin::kItems);
    EXPECT_EQ(offer->getLocalZOrder(), NodeWatchAdGetCoin::kDepth);
    // This flag outlives the offer. Level 7 is also in the coins list, yet the second tap goes on
    // to level 8 instead of making another offer.
    EXPECT_TRUE(won->offerShown());
    offer->close();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    EXPECT_EQ(won->getChildByName("NodeWatchAdGetCoin"), nullptr) << "a second tap always goes on";
    EXPECT_TRUE(runUntil([] { return !LayerEndGame::have(); }, 90)) << "level 8 replaces the scene";
}

TEST_F(InLevelPopupsTest, WonScreenCountsUpFromOneSecondAfterEntering) {
    hud()->setValueAttr("score", 12345);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    // The step is a hundredth of the score in whole numbers: 12345 / 100 gives 123.
    EXPECT_EQ(won->countStep(), 123);
    runSeconds(1.0f);
    // Counting starts about one second after entering, so at most one step may have been made by
    // now.
    EXPECT_LE(won->shownScore(), 123);
    // 100 steps of 123 reach 12300 and a shortened one adds the last 45, which makes 101; the
    // limit of 110 frames leaves a little slack.
    EXPECT_TRUE(runUntil([won] { return won->shownScore() == 12345; }, 110));
    auto* label = dynamic_cast<engine::ui::LabelWidget*>(won->getChildByPath("layer_endgame/board/_text_score"));
    ASSERT_NE(label, nullptr);
    // One more frame before the label is read, so that it has been redrawn with the final number.
    step();
    EXPECT_EQ(label->getString(), "12345");
}

TEST_F(InLevelPopupsTest, WonScreenVideoAfterTheScreenIsGoneGrantsNothing) {
    hud()->setValueAttr("score", 1501);
    videoReady(true);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    // Read after setupUi, so the 10 coins for the new star are already included and only a video
    // reward could change the amount.
    const int coins = UserData::share()->getCoin();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_watch"));
    // The screen is taken off the scene while its video is still unanswered, and the following
    // frame lets it be released. won must not be used from here on.
    won->removeFromParent();
    step();
    videoEnds(true);
    EXPECT_EQ(UserData::share()->getCoin(), coins);
}

TEST_F(InLevelPopupsTest, NextAfterTheLastLevelGoesToTheMap) {
    hud()->setValueAttr("score", 1501);
    // A star is stored in advance, so this win of level 999 is a repeated one. No level follows
    // it, so next opens the map instead of replacing the scene with another level.
    UserData::share()->setNumberStar(999, 1);
    game_->mainGame->level->attributes["levelMap"] = engine::Value(999);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    EXPECT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 90));
}

TEST_F(InLevelPopupsTest, LostScreenTakesOneLifeAndSavesEvenWithNothingElseChanged) {
    const int lives = DailyEvents::share()->getCurrentLife();
    // Opened directly, without an out-of-moves popup before it, so the life, the two messages and
    // the save are the work of the lost screen itself.
    MatchScreens::get().openGameOver(hud(), game_->mainGame->level);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_EQ(bridgeCount("LAYER_GAMEOVER_LEVEL_1"), 1);
    EXPECT_EQ(bridgeCount("mission_failed"), 1);
    EXPECT_TRUE(UserData::share()->pendingChanges().empty());
    EXPECT_FALSE(saveFile().empty());
}

// The step is the score divided by 100 in whole numbers, but at least 5. A score of 12 counts 5,
// 10, 12 in three frames; 501 keeps the step of 5 and needs a 101st frame for the last point.
TEST(ResultRules, CountUpStepsAndFrames) {
    struct Case {
        int score, step, frames;
    };
    for (const Case& c : std::vector<Case>{{0, 5, 0}, {12, 5, 3}, {499, 5, 100}, {500, 5, 100}, {501, 5, 101},
                                           {12345, 123, 101}, {100000, 1000, 100}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(result_rules::countUpStep(c.score), c.step);
        int shown = 0, frames = 0;
        // The frame cap ends the loop if counting ever jumps past the score, which would otherwise
        // hang the test; the frame check below then fails.
        while (shown != c.score && frames < 1000) {
            shown = result_rules::countUpNext(shown, c.score, c.step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// Stars are the number of thresholds the score exceeds: 250 passes 100 and 200 but not 300, which
// makes two. Equality does not count, and a level without thresholds gives none.
TEST(ResultRules, StarsNeedAScoreStrictlyAboveTheThreshold) {
    struct Case {
        std::vector<int> thresholds;
        int score, stars;
    };
    for (const Case& c : std::vector<Case>{{{100, 200, 300}, 250, 2},
                                           {{100, 200, 300}, 100, 0},
                                           {{100, 200, 300}, 101, 1},
                                           {{100, 200, 300}, 301, 3},
                                           {{100, 200, 300}, 0, 0},
                                           {{}, 500, 0}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(result_rules::starsEarned(c.thresholds, c.score), c.stars);
    }
}

// A level without a gift returns an empty string, not a null pointer; EXPECT_STREQ would fail on
// null.
TEST(ResultRules, MilestoneGifts) {
    EXPECT_STREQ(result_rules::milestoneBooster(5), "watersplash");
    EXPECT_STREQ(result_rules::milestoneBooster(10), "colorburst");
    EXPECT_STREQ(result_rules::milestoneBooster(20), "rainbowjelly");
    EXPECT_STREQ(result_rules::milestoneBooster(40), "crossblast");
    EXPECT_STREQ(result_rules::milestoneBooster(6), "");
}

} // namespace

namespace {

// Level 5 is limited by seconds.
class OutOfTimeTest : public InLevelFixture {
protected:
    // Called from SetUp and not from a constructor, so the override is already in effect when the
    // fixture creates the level.
    int levelNumber() const override { return 5; }
};

TEST_F(OutOfTimeTest, OutOfTimeShowsOnlyCloseAndBuyAndItsPurchaseIsSilent) {
    // moves() returns the limit counter whatever it counts. This makes sure that it holds seconds
    // here, so the checks below are about time.
    ASSERT_EQ(hud()->typeMapName, "time");
    hud()->updateTypeMap("time", moves());
    UserData::share()->setCoin(200);
    MatchScreens::get().openOutOfTime();
    settleIn();
    const std::string root = "LayerGamePlayOutOfTime/layer_gameplay_outof_time/mainNode/";
    for (const char* hidden : {"_btn_watch", "_btn_invite", "_btn_rate"}) {
        SCOPED_TRACE(hidden);
        // The buttons must exist and be invisible; the null check also keeps the next line from
        // dereferencing a missing one.
        ASSERT_NE(harness::findByPath(root + hidden), nullptr);
        EXPECT_FALSE(harness::findByPath(root + hidden)->isVisible());
    }
    EXPECT_EQ(harness::findByPath(root + "_btn_buy")->getPositionX(), 0);
    auto& audio = engine::AudioEngine::recorder();
    // Sounds played while the popup opened are dropped, so the loop below looks only at what the
    // purchase played.
    audio.clear();
    ASSERT_TRUE(tapWidget(root + "_btn_buy"));
    EXPECT_EQ(moves(), 15) << "the seconds the layout's text names";
    // The same price as for moves: 200 - 90 = 110.
    EXPECT_EQ(UserData::share()->getCoin(), 110);
    for (const std::string& path : audio.playedPaths()) EXPECT_EQ(path.find("buycomplete"), std::string::npos);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfTime::have(); }, 60));
}

TEST_F(InLevelPopupsTest, PauseShowsTheSwitchesAndRateLeavesItOpen) {
    // Switched before the popup opens, so the cross over the music button proves that the popup
    // reads the current setting. A visible cross means off.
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
    // Long enough for a closing popup to be gone, so the two checks after it show that the rate
    // button leaves the popup open and the level halted.
    runFrames(60);
    EXPECT_TRUE(LayerPause::have());
    EXPECT_TRUE(MatchScreens::haltingPopupShown());
}

TEST_F(InLevelPopupsTest, TwoLeavingTapsDuringTheOutClipRunOnlyTheFirstStep) {
    MatchScreens::get().openPause();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/continueBtn"));
    // Tapped while the popup is still leaving after continue. With no score, replay would reset
    // the board and show LayerMissionInfo without asking, so the absence of that popup proves the
    // second tap had no effect.
    ASSERT_TRUE(tapWidget("LayerPause/layer_pause/board/replayBtn"));
    ASSERT_TRUE(runUntil([] { return !LayerPause::have(); }, 60));
    runFrames(30);
    EXPECT_FALSE(shown("LayerMissionInfo")) << "the replay's step was cancelled with the popup";
}

} // namespace
