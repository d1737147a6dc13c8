// The in-level tutorials on shipped levels: level 1's move tutorial (a path of four cells,
// then a message-only step) refusing touches off its path and resolving the chain on it,
// and level 8's item tutorial giving its booster and lighting its slot and cell.
#include "InLevelFixture.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "screens/tutorial/TutorialGame.h"
#include "screens/tutorial/TutorialUseItem.h"
#include "services/TextManager.h"
#include "services/VisibleRect.h"

namespace {

using engine::Vec2;

class TutorialGameTest : public InLevelFixture {
protected:
    void SetUp() override {
        InLevelFixture::SetUp();
        TextManager::getInstance()->initWithFile("data/text.json");
    }
    // A new game of the level on a new game scene (as the goal popup's play starts one).
    void startNewGame(int levelNumber) {
        game_ = engine::createAutoreleased<LayerGamePlay>();
        game_->replaceScene(false);
        game_->newGame(Level::create(levelNumber), false);
        step();
        step();
    }
    TutorialGame* tutorial() const { return dynamic_cast<TutorialGame*>(game_->mainGame->tutorialGame); }
    Vec2 cellPoint(int column, int row) const {
        return game_->mainGame->tileLayer->convertToWorldSpace(Level::pointForCoord(column, row, {0.5f, 0.5f}));
    }
    // Presses the first cell, moves over the rest, releases on the last.
    void chain(const std::vector<Vec2>& cells) {
        press(cellPoint(int(cells[0].x), int(cells[0].y)));
        for (size_t i = 1; i < cells.size(); ++i) harness::moveTo(cellPoint(int(cells[i].x), int(cells[i].y)));
        release(cellPoint(int(cells.back().x), int(cells.back().y)));
    }
    size_t chainLength() const { return AlgorithmConnect::getInstance()->selectedTiles.size(); }
    int tutorialEvents() { return bridgeCount("show_tut"); }
};

const std::vector<Vec2> kPath = {{1, 3}, {2, 3}, {3, 3}, {4, 3}};

} // namespace

TEST_F(TutorialGameTest, LevelOneStepsAreReadFromTheMap) {
    ASSERT_NE(tutorial(), nullptr) << "the real tutorial is registered";
    startNewGame(1);  // with the texts loaded
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120)) << "shown on the settled board";
    EXPECT_EQ(tutorial()->stepText(), "tut_connect");
    EXPECT_EQ(tutorial()->stepCells(), kPath);
    ASSERT_EQ(tutorial()->steps().size(), 1u);
    EXPECT_EQ(tutorial()->steps()[0].text, "tut_special");
    EXPECT_TRUE(tutorial()->steps()[0].cells.empty()) << "a \"null\" step has no path";

    const tutorial_overlay::Parts& parts = tutorial()->parts();
    EXPECT_EQ(parts.stencil->getChildrenCount(), 4u) << "one hole per path cell";
    EXPECT_TRUE(parts.hand->isVisible());
    EXPECT_EQ(parts.messageText->getString(), "Drag across three or more\ngems of one colour");
    // The message 300 above the path's highest cell centre (row 3 of 90-point cells... in
    // the board's own cell size).
    const float top = 3 * MTile::_tileSize.height + MTile::_tileSize.height / 2;
    EXPECT_EQ(parts.tutLayout->getPositionY(), int(top) + 300);
    EXPECT_EQ(tutorialEvents(), 2) << "one per step shown: the fixture's game and this one";
}

TEST_F(TutorialGameTest, MoveStepRefusesOffPathTouchesAndResolvesOnThePath) {
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120));
    const float movesAtStart = moves();

    // Off the path, and a path cell other than the first: no chain starts.
    press(cellPoint(0, 0));
    EXPECT_EQ(chainLength(), 0u);
    release(cellPoint(0, 0));
    press(cellPoint(2, 3));
    EXPECT_EQ(chainLength(), 0u);
    release(cellPoint(2, 3));

    // The chain grows only along the path.
    press(cellPoint(1, 3));
    EXPECT_EQ(chainLength(), 1u);
    harness::moveTo(cellPoint(1, 2));
    EXPECT_EQ(chainLength(), 1u) << "a cell off the path does not join";
    harness::moveTo(cellPoint(2, 3));
    harness::moveTo(cellPoint(3, 3));
    EXPECT_EQ(chainLength(), 3u);
    // Released short of the path's end: dropped, no move used, the step stays.
    release(cellPoint(3, 3));
    EXPECT_EQ(chainLength(), 0u);
    EXPECT_EQ(moves(), movesAtStart);
    runFrames(40);
    EXPECT_TRUE(tutorial()->isVisible());
    EXPECT_EQ(tutorial()->stepCells().size(), 4u);

    // The whole path: the move is played and the step fades out.
    chain(kPath);
    EXPECT_EQ(moves(), movesAtStart - 1);
    EXPECT_TRUE(tutorial()->stepCells().empty());
    EXPECT_TRUE(tutorial()->isVisible()) << "visible until the fade has ended";
    EXPECT_FALSE(tutorial()->parts().hand->isVisible());

    // The next step (a message only) once the board has settled.
    ASSERT_TRUE(runUntil([this] { return tutorial()->stepText() == "tut_special"; }, 60 * 10));
    EXPECT_TRUE(tutorial()->isVisible());
    EXPECT_TRUE(tutorial()->stepCells().empty());
    EXPECT_FALSE(tutorial()->parts().hand->isVisible());
    const float centre = tutorial()->convertToNodeSpace(VisibleRect::center()).y;
    EXPECT_EQ(tutorial()->parts().tutLayout->getPositionY(), int(centre) + 300);
    EXPECT_EQ(tutorialEvents(), 2);

    // The next touch only closes it.
    const float movesBefore = moves();
    press(cellPoint(0, 0));
    EXPECT_EQ(chainLength(), 0u);
    release(cellPoint(0, 0));
    EXPECT_EQ(moves(), movesBefore);
    runSeconds(0.6f);
    EXPECT_FALSE(tutorial()->isVisible());
    runSeconds(1.0f);
    EXPECT_FALSE(tutorial()->isVisible()) << "no step left";
    EXPECT_EQ(tutorialEvents(), 2);
}

// Two message-only steps in a row: a second touch while the first one fades must not end
// the next step as soon as it shows.
TEST_F(TutorialGameTest, ATouchDuringTheFadeDoesNotHideTheNextStep) {
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120));
    engine::ValueMap message;
    message["name"] = engine::Value("tut_gun");
    message["type"] = engine::Value("null");
    tutorial()->loadTut({engine::Value(message)});
    chain(kPath);
    ASSERT_TRUE(runUntil([this] { return tutorial()->stepText() == "tut_special"; }, 60 * 10));
    tap(cellPoint(0, 0));  // closes the step
    runSeconds(0.3f);
    tap(cellPoint(0, 0));  // during the fade
    ASSERT_TRUE(runUntil([this] { return tutorial()->stepText() == "tut_gun"; }, 60));
    runSeconds(0.5f);
    EXPECT_TRUE(tutorial()->isVisible()) << "the next step stays until a touch closes it";
}

TEST_F(TutorialGameTest, CheckTileInTutFollowsTheStepInOrder) {
    TutorialGame* t = engine::createAutoreleased<TutorialGame>();
    EXPECT_TRUE(t->checkTileInTut({5, 5}, 0)) << "no step on show: any cell";
    engine::ValueMap object;
    object["name"] = engine::Value("tut_connect");
    object["type"] = engine::Value("path");
    object["x"] = engine::Value(135.0f);
    object["y"] = engine::Value(315.0f);
    engine::ValueVector points;
    for (float px : {0.0f, 90.0f}) {
        engine::ValueMap point;
        point["x"] = engine::Value(px);
        point["y"] = engine::Value(px);  // map y grows downwards: one row down per point
        points.push_back(engine::Value(point));
    }
    object["polylinePoints"] = engine::Value(points);
    t->loadTut({engine::Value(object)});
    ASSERT_EQ(t->steps().size(), 1u);
    const std::vector<Vec2> cells = {{1, 3}, {2, 2}};
    EXPECT_EQ(t->steps()[0].cells, cells);
    t->show();
    EXPECT_TRUE(t->checkTileInTut({1.7f, 3.2f}, 0)) << "truncated";
    EXPECT_FALSE(t->checkTileInTut({2, 2}, 0));
    EXPECT_TRUE(t->checkTileInTut({2, 2}, 1));
    EXPECT_FALSE(t->checkTileInTut({2, 2}, 2)) << "past the path";
    EXPECT_FALSE(t->show()) << "no step left";
    EXPECT_FALSE(t->isVisible());
}

namespace {

class TutorialUseItemTest : public TutorialGameTest {
protected:
    int levelNumber() const override { return 8; }
    TutorialUseItem* itemTutorial() const { return dynamic_cast<TutorialUseItem*>(game_->mainGame->tutorialUseItem); }
};

} // namespace

TEST_F(TutorialUseItemTest, GivesItsBoosterLightsSlotAndCellAndRefusesBoardChains) {
    // The fixture's game had no slot for the booster (none unlocked): nothing shown or given.
    EXPECT_FALSE(itemTutorial()->isVisible());
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 0);

    UserData::share()->setLevelPassed(40);  // every booster slot unlocked
    startNewGame(8);
    TutorialUseItem* t = itemTutorial();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 1) << "one booster given (in memory)";
    EXPECT_TRUE(t->steps().empty());
    EXPECT_TRUE(t->checkItemInTutorial(std::string("watersplash")));
    EXPECT_FALSE(t->checkItemInTutorial(std::string("hammer")));
    // Map pixels (315, 135) from the top of a 9-row map: column 3, row 7 counted from the bottom.
    EXPECT_EQ(t->currentStep().at("coord").asString(), toStr(Vec2(3, 7)));
    EXPECT_TRUE(t->checkItemInTutorial(Vec2(3, 7)));
    EXPECT_FALSE(t->checkItemInTutorial(Vec2(3, 6)));

    const tutorial_overlay::Parts& parts = t->parts();
    EXPECT_EQ(parts.stencil->getChildrenCount(), 2u) << "the slot and the target cell";
    EXPECT_EQ(parts.hand->getRotation(), 45);
    EXPECT_EQ(parts.messageText->getString(), "Tap the water splash, then a gem");

    runFrames(30);
    press(cellPoint(3, 7));
    EXPECT_EQ(chainLength(), 0u) << "board chains are refused while it shows";
    release(cellPoint(3, 7));

    startNewGame(8);
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 2) << "each new game gives one more";
}

TEST_F(TutorialUseItemTest, WithoutASlotForItsKeyNothingIsGiven) {
    TutorialUseItem* t = engine::createAutoreleased<TutorialUseItem>();
    t->setup(game_->mainGame->level, hud());
    engine::ValueMap object;
    object["name"] = engine::Value("no_such_booster");
    object["type"] = engine::Value("message");
    object["x"] = engine::Value(-50.0f);
    object["y"] = engine::Value(0.0f);
    t->loadTut({engine::Value(object)});
    EXPECT_EQ(t->steps()[0].at("coord").asString(), toStr(Vec2(-1, -1)));
    EXPECT_FALSE(t->show());
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(UserData::share()->getItem("no_such_booster"), 0);
}

TEST_F(TutorialGameTest, AReplayKeepsTheStepsShownAndANewGameShowsThemAgain) {
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120));
    chain(kPath);
    ASSERT_TRUE(runUntil([this] { return tutorial()->stepText() == "tut_special"; }, 60 * 10));
    tap(cellPoint(0, 0));
    runSeconds(0.6f);
    ASSERT_FALSE(tutorial()->isVisible());
    const int shown = tutorialEvents();

    game_->mainGame->resetGame();  // the pause popup's replay
    runSeconds(2.0f);
    EXPECT_FALSE(tutorial()->isVisible()) << "no step again on a replay";
    EXPECT_EQ(tutorialEvents(), shown);

    startNewGame(1);
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120));
    EXPECT_EQ(tutorial()->stepText(), "tut_connect") << "a new game loads the steps again";
}

TEST_F(TutorialUseItemTest, ApplyingItsBoosterOnItsCellHidesIt) {
    UserData::share()->setLevelPassed(40);
    startNewGame(8);
    TutorialUseItem* t = itemTutorial();
    ASSERT_TRUE(t->isVisible());
    runFrames(30);
    engine::Node* slot = hud()->getNodeItem("watersplash");
    ASSERT_NE(slot, nullptr);
    const Vec2 from = harness::worldCenter(slot);

    drag(from, cellPoint(2, 6));  // not the tutorial's cell: nothing applied
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 1);

    drag(from, cellPoint(3, 7));
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(UserData::share()->getItem("watersplash"), 0) << "spent on the tutorial's cell";
}

// A step whose path the board cannot take as one chain (here two cells apart) would refuse
// every chain for good: it is passed over and the next step shows.
TEST_F(TutorialGameTest, AStepWhosePathIsNoChainIsPassedOver) {
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible(); }, 120));
    chain(kPath);
    ASSERT_TRUE(runUntil([this] { return tutorial()->stepText() == "tut_special"; }, 60 * 10));
    engine::ValueMap broken;
    broken["name"] = engine::Value("tut_line");
    broken["type"] = engine::Value("path");
    broken["x"] = engine::Value(135.0f);
    broken["y"] = engine::Value(315.0f);
    engine::ValueVector points;
    for (float px : {0.0f, 180.0f}) {
        engine::ValueMap point;
        point["x"] = engine::Value(px);
        point["y"] = engine::Value(0.0f);
        points.push_back(engine::Value(point));
    }
    broken["polylinePoints"] = engine::Value(points);
    engine::ValueMap message;
    message["name"] = engine::Value("tut_gun");
    message["type"] = engine::Value("null");
    tutorial()->loadTut({engine::Value(broken), engine::Value(message)});

    tap(cellPoint(0, 0));  // closes "tut_special"
    ASSERT_TRUE(runUntil([this] { return tutorial()->isVisible() && tutorial()->stepText() != "tut_special"; }, 120));
    EXPECT_EQ(tutorial()->stepText(), "tut_gun");
    EXPECT_TRUE(tutorial()->steps().empty());
}

// A target outside the window (or holding no gem) could never take the booster, and the
// board would refuse chains for good: the slot is lit alone and any cell takes the booster.
TEST_F(TutorialUseItemTest, ATargetThatCannotTakeTheBoosterLetsAnyCellTakeIt) {
    UserData::share()->setLevelPassed(40);
    startNewGame(8);
    TutorialUseItem* t = engine::createAutoreleased<TutorialUseItem>();
    hud()->addChild(t, 3);
    t->setup(game_->mainGame->level, hud());
    t->setBoardNode(game_->mainGame->tileLayer);
    engine::ValueMap object;
    object["name"] = engine::Value("watersplash");
    object["type"] = engine::Value("Tap the water splash");
    object["x"] = engine::Value(-50.0f);  // outside the map
    object["y"] = engine::Value(100.0f);
    t->loadTut({engine::Value(object)});
    ASSERT_TRUE(t->show());
    EXPECT_EQ(t->parts().stencil->getChildrenCount(), 1u) << "only the slot is lit";
    EXPECT_EQ(t->parts().hand->getRotation(), 0) << "the hand bobs on the slot";
    EXPECT_TRUE(t->checkItemInTutorial(Vec2(2, 2)));
    EXPECT_TRUE(t->checkItemInTutorial(Vec2(5, 7)));
}
