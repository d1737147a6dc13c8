// The out-of-moves and out-of-time popups on a real game scene: a purchase with the exact
// price and one coin short, a completed video, close into one lost screen, a video that ends
// after the popup is gone, and the out-of-time twin's buttons and silent purchase.
#include "InLevelFixture.h"

namespace {

using OutOfMovesTest = InLevelFixture;

// Shared prefix of the popup's widgets, from the scene's child down to the node that holds the
// buttons.
constexpr const char* kOutOfMoves = "LayerGamePlayOutOfMove/layer_gameplay_outof_move/mainNode/";

TEST_F(OutOfMovesTest, OutOfMovesBuyWithTheExactPriceContinuesWithoutSaving) {
    // updateTypeMap takes the amount used, not the new total, so passing the whole remainder
    // brings the counter to 0.
    hud()->updateTypeMap("moves", moves());  // used up
    ASSERT_EQ(moves(), 0);
    // Exactly the price of five moves; together with the 89 coins of the next test it pins the
    // comparison to "at least 90".
    UserData::share()->setCoin(90);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    // Taken once the popup has settled, so that a write made while opening can't be mistaken for
    // one made by the purchase.
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_buy"));
    EXPECT_EQ(UserData::share()->getCoin(), 0);
    EXPECT_EQ(moves(), 5);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60)) << "gone after its out clip";
    EXPECT_FALSE(LayerGameOver::have());
    EXPECT_EQ(saveFile(), before) << "coins spent wait for the next save point";
    EXPECT_EQ(bridgeCount("WATCH_AD_GET_MOVE"), 0) << "only a video sends it";
}

TEST_F(OutOfMovesTest, OutOfMovesCoinsOneShortChangeNothing) {
    hud()->updateTypeMap("moves", moves());
    UserData::share()->setCoin(89);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_buy"));
    // As many frames as a successful purchase gets to close the popup, so finding it still open
    // means that no closing was started.
    runFrames(60);
    EXPECT_EQ(UserData::share()->getCoin(), 89);
    EXPECT_EQ(moves(), 0);
    EXPECT_TRUE(LayerGamePlayOutOfMove::have());
}

TEST_F(OutOfMovesTest, OutOfMovesACompletedVideoAddsFiveMovesAndOneEvent) {
    hud()->updateTypeMap("moves", moves());
    videoReady(true);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    // The tap only asks for the video; moves and event belong to its completion, which
    // videoEnds(true) plays out.
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_watch"));
    EXPECT_EQ(moves(), 0) << "nothing until the video ends";
    videoEnds(true);
    EXPECT_EQ(moves(), 5);
    EXPECT_EQ(bridgeCount("WATCH_AD_GET_MOVE"), 1);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfMove::have(); }, 60));
}

TEST_F(OutOfMovesTest, OutOfMovesCloseOpensOneLostScreenThatTakesALifeAndSaves) {
    hud()->updateTypeMap("moves", moves());
    const int lives = DailyEvents::share()->getCurrentLife();
    MatchScreens::get().openOutOfMoves();
    settleIn();
    const std::string before = saveFile();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_close"));
    EXPECT_FALSE(LayerGameOver::have()) << "after the out clip";
    ASSERT_TRUE(runUntil([] { return LayerGameOver::have(); }, 60));
    EXPECT_FALSE(LayerGamePlayOutOfMove::have());
    // Ten more frames give a second lost screen the time to appear, if closing had asked for one
    // twice.
    runFrames(10);
    int lost = 0;
    // Children are counted by name, since have() answers only yes or no and could not tell one
    // screen from two.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        lost += child->getName() == "LayerGameOver";
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1);
    EXPECT_NE(saveFile(), before);
    // Both shared objects are dropped before loading, so the life count below has to come from the
    // file and not from memory. Load on UserData brings back the daily events' life as well.
    UserData::resetForTests();
    DailyEvents::resetForTests();
    UserData::share()->Load();
    EXPECT_EQ(DailyEvents::share()->getCurrentLife(), lives - 1) << "the life taken is on disk";
}

TEST_F(OutOfMovesTest, AVideoEndingAfterThePopupIsGoneGrantsNothing) {
    hud()->updateTypeMap("moves", moves());
    videoReady(true);
    MatchScreens::get().openOutOfMoves();
    settleIn();
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_watch"));
    // The popup is closed while the video it started is still running, so the completion arrives
    // with nobody left to receive it.
    ASSERT_TRUE(tapWidget(std::string(kOutOfMoves) + "_btn_close"));
    ASSERT_TRUE(runUntil([] { return LayerGameOver::have(); }, 60));
    runFrames(2);  // the popup is freed
    videoEnds(true);
    EXPECT_EQ(moves(), 0);
}

// Level 5 is limited by seconds.
class OutOfTimeTest : public InLevelFixture {
protected:
    // Read by the fixture to choose the level, which makes every test of this class start in a
    // timed game.
    int levelNumber() const override { return 5; }
};

TEST_F(OutOfTimeTest, OutOfTimeShowsOnlyCloseAndBuyAndItsPurchaseIsSilent) {
    ASSERT_EQ(hud()->typeMapName, "time");
    // In this level moves() stands for the seconds left, so this uses up the whole time.
    hud()->updateTypeMap("time", moves());
    // More than the price, so that the 110 left over shows the same cost of 90 as for moves.
    UserData::share()->setCoin(200);
    MatchScreens::get().openOutOfTime();
    settleIn();
    const std::string root = "LayerGamePlayOutOfTime/layer_gameplay_outof_time/mainNode/";
    for (const char* hidden : {"_btn_watch", "_btn_invite", "_btn_rate"}) {
        SCOPED_TRACE(hidden);
        ASSERT_NE(harness::findByPath(root + hidden), nullptr);
        EXPECT_FALSE(harness::findByPath(root + hidden)->isVisible());
    }
    // With its neighbours hidden, the buy button moves to the middle.
    EXPECT_EQ(harness::findByPath(root + "_btn_buy")->getPositionX(), 0);
    auto& audio = engine::AudioEngine::recorder();
    // Sounds from opening the popup are dropped, leaving just those that the purchase causes.
    // Silent here means without the "buycomplete" sound; other sounds are not checked.
    audio.clear();
    ASSERT_TRUE(tapWidget(root + "_btn_buy"));
    EXPECT_EQ(moves(), 15) << "the seconds the layout's text names";
    EXPECT_EQ(UserData::share()->getCoin(), 110);
    for (const std::string& path : audio.playedPaths()) EXPECT_EQ(path.find("buycomplete"), std::string::npos);
    EXPECT_TRUE(runUntil([] { return !LayerGamePlayOutOfTime::have(); }, 60));
}

} // namespace
