// The level-won screen on a real game scene: what it records (table), the milestone booster,
// the offers before next, the count-up, a late video, next after the last level; and the
// level-lost screen's life and save.
#include "InLevelFixture.h"

#include "screens/popups/NodeWatchAdGetCoin.h"

namespace {

using LayerEndGameTest = InLevelFixture;

// The won screen: what it records, table by table.
TEST_F(LayerEndGameTest, WonScreenRecordsBestStarsTotalsCoinsAndTheLevelPassed) {
    // The first row of fields is the saved state and the finished game put in place before the
    // screen opens; the rows after it are what must be found afterwards. The two gains are
    // differences against the totals of 100 and 4 seeded below. In every row the video button is
    // enabled just where the bonus is above zero.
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
    // Every row writes all the values it depends on, so what an earlier row recorded for level 1
    // can't leak into the next. Traced for the last row: 12000 beats all three thresholds, so
    // stars go from 1 to 3, the total score grows by 12000 - 2000 = 10000, and two new stars at 10
    // coins each give 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData* data = UserData::share();
        data->setScore(1, c.storedBest);
        data->setNumberStar(1, c.storedStars);
        data->setTotalScore(100);
        data->setTotalStar(4);
        data->setCoin(c.coins);
        // Level 1 is far below 30, so a screen that simply stored the level just won would show up
        // as a drop to 1.
        data->setLevelPassed(30);
        // The score has to be on the hud before setupUi, which takes it from there.
        hud()->setValueAttr("score", c.score);
        // This layer is never added to a scene: recording, coins, saving and the button states
        // must all be finished when setupUi returns.
        auto* won = engine::createAutoreleased<LayerEndGame>();
        ASSERT_NE(won, nullptr);
        won->setupUi(hud(), game_->mainGame->level);
        EXPECT_EQ(data->getScore(1), c.best);
        EXPECT_EQ(data->getNumberStar(1), c.stars);
        // A total grows only by the improvement over the stored best, so 3000 over an old 2000
        // adds 1000, and a worse replay adds nothing.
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
        if (!c.replayShown) {
            EXPECT_EQ(next->getPositionX(), 0) << "next takes the middle";
        }
        EXPECT_EQ(watch->isEnabled(), c.watchEnabled);
        EXPECT_TRUE(data->pendingChanges().empty()) << "saved";
    }
}

TEST_F(LayerEndGameTest, AFirstWinOfAMilestoneLevelSetsItsBoosterToFiveOnlyOnce) {
    UserData* data = UserData::share();
    // Twelve is more than the grant on purpose: a result of 5 can only come from overwriting, as
    // adding would give 17.
    data->setItem("colorburst", 12);
    // Only the number is changed; the board and the star thresholds stay those of the loaded
    // level.
    game_->mainGame->level->attributes["levelMap"] = engine::Value(10);
    hud()->setValueAttr("score", 1600);
    auto* first = engine::createAutoreleased<LayerEndGame>();
    first->setupUi(hud(), game_->mainGame->level);
    EXPECT_EQ(data->getItem("colorburst"), 5) << "set, not added";
    // Moving the count away from 5 makes a second grant visible, which would otherwise leave the
    // same value behind.
    data->setItem("colorburst", 2);
    auto* again = engine::createAutoreleased<LayerEndGame>();
    again->setupUi(hud(), game_->mainGame->level);
    EXPECT_EQ(data->getItem("colorburst"), 2) << "the level had been won before";
}

TEST_F(LayerEndGameTest, NextOffersTheItemsBeforeTheCoinsOnceThenGoesOn) {
    // Level 7 stands in both remote lists.
    host().on("com/kovira/lib/KvFireBase", "getString", "(Ljava/lang/String;)Ljava/lang/String;",
              [](const engine::ValueVector&) { return engine::Value(std::string("[7]")); });
    // The reset follows the handler above, so that lists read from here on come from it. It
    // answers every key with [7], which is why both kinds of offer could apply.
    FbRemoteConfig::resetForTests();
    // One star is already stored and 1600 earns just one, so this win brings no new star.
    UserData::share()->setNumberStar(7, 1);
    game_->mainGame->level->attributes["levelMap"] = engine::Value(7);
    hud()->setValueAttr("score", 1600);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    auto* offer = dynamic_cast<NodeWatchAdGetCoin*>(won->getChildByName("NodeWatchAdGetCoin"));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->type, NodeWatchAdGetCoin::kItems);
    EXPECT_EQ(offer->getLocalZOrder(), NodeWatchAdGetCoin::kDepth);
    EXPECT_TRUE(won->offerShown());
    offer->close();
    // The coins list holds level 7 too, yet a second offer must not appear: one offer per screen
    // is the limit, whichever kind it was.
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    EXPECT_EQ(won->getChildByName("NodeWatchAdGetCoin"), nullptr) << "a second tap always goes on";
    EXPECT_TRUE(runUntil([] { return !LayerEndGame::have(); }, 90)) << "level 8 replaces the scene";
}

TEST_F(LayerEndGameTest, WonScreenCountsUpFromOneSecondAfterEntering) {
    hud()->setValueAttr("score", 12345);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    // The step is a hundredth of the score in whole numbers: 12345 / 100 gives 123.
    EXPECT_EQ(won->countStep(), 123);
    runSeconds(1.0f);
    // After the one-second wait at most a single step may have been added.
    EXPECT_LE(won->shownScore(), 123);
    // A hundred steps reach 12300, and one more must stop at 12345 and not run on to 12423, so 101
    // steps fit into the limit of 110.
    EXPECT_TRUE(runUntil([won] { return won->shownScore() == 12345; }, 110));
    auto* label = dynamic_cast<engine::ui::LabelWidget*>(won->getChildByPath("layer_endgame/board/_text_score"));
    ASSERT_NE(label, nullptr);
    step();
    EXPECT_EQ(label->getString(), "12345");
}

TEST_F(LayerEndGameTest, WonScreenVideoAfterTheScreenIsGoneGrantsNothing) {
    hud()->setValueAttr("score", 1501);
    videoReady(true);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    // Read after setupUi, so the win bonus is already included and any later difference could only
    // come from the video.
    const int coins = UserData::share()->getCoin();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_watch"));
    // The layer goes while its video is still pending. From here on the won pointer must not be
    // used, and the video's result has to cope with a screen that no longer exists.
    won->removeFromParent();
    step();
    videoEnds(true);
    EXPECT_EQ(UserData::share()->getCoin(), coins);
}

TEST_F(LayerEndGameTest, NextAfterTheLastLevelGoesToTheMap) {
    hud()->setValueAttr("score", 1501);
    // The star stored for 999 keeps this from being a first win; 999 is the number after which
    // next has no level to open.
    UserData::share()->setNumberStar(999, 1);
    game_->mainGame->level->attributes["levelMap"] = engine::Value(999);
    auto* won = engine::createAutoreleased<LayerEndGame>();
    won->setupUi(hud(), game_->mainGame->level);
    won->addToCurrentScene();
    settleIn();
    ASSERT_TRUE(tapWidget("LayerEndGame/layer_endgame/board/_btn_next"));
    EXPECT_TRUE(runUntil([] { return shown("LayerSelectLevel"); }, 90));
}

TEST_F(LayerEndGameTest, LostScreenTakesOneLifeAndSavesEvenWithNothingElseChanged) {
    const int lives = DailyEvents::share()->getCurrentLife();
    // The screen is opened through MatchScreens, as in a game, and nothing else is changed first.
    // The life and the save must therefore come from opening it, not from a button.
    MatchScreens::get().openGameOver(hud(), game_->mainGame->level);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_EQ(bridgeCount("LAYER_GAMEOVER_LEVEL_1"), 1);
    EXPECT_EQ(bridgeCount("mission_failed"), 1);
    EXPECT_TRUE(UserData::share()->pendingChanges().empty());
    EXPECT_FALSE(saveFile().empty());
}

} // namespace
