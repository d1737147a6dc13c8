// The level-goal popup: what it shows for a level (number, best, stars, limit, one icon
// per mission), play and close on the map and over a game, the lives popup when no life
// is left, and who holds the level model at every step.
#include "LevelMapFixture.h"

#include "board/Factory.h"
#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/goal/SelectBooster.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/map/LayerSelectLevel_Hud.h"
#include "screens/popups/LayerBuyLive.h"
#include "services/DailyEvents.h"
#include "services/UserData.h"
#include "support/VisualReaders.h"

#include <algorithm>
#include <sstream>

namespace {

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// Null when no scene runs yet, when no goal popup is on it, or when the child of that name has
// another type.
LayerMissionInfo* goalOnScene() {
    return scene() ? dynamic_cast<LayerMissionInfo*>(scene()->getChildByName("LayerMissionInfo")) : nullptr;
}

// The marker differs from an empty text, so a failed comparison tells a missing widget from one
// that shows nothing.
std::string textAt(engine::Node* root, const std::string& path) {
    engine::Node* node = root ? root->getChildByPath(path) : nullptr;
    return node ? visual::textOf(node) : "<missing>";
}

// Missions name objects by their global id ("block": "25" is wood; gem-connect steps map
// gem ids to counts: 1 red, 2 green, 3 blue, 4 yellow).
// An 8 x 9 level map: `cells` gives the global ids row by row from the top (0: a random gem).
std::string levelMap(const std::string& missionJson, const std::string& typeMapJson, const std::vector<int>& cells) {
    // The missions and limits are JSON inside XML attributes, so each quote has to become an
    // entity; a bare one would end the attribute and break the map. Cells left out at the end are
    // filled with 0, which lets a test pass an empty list for a board of random gems.
    auto escape = [](std::string text) {
        std::string out;
        for (char c : text) out += c == '"' ? std::string("&quot;") : std::string(1, c);
        return out;
    };
    std::ostringstream csv;
    // 72 is 8 columns times 9 rows. The comma is left off after the last cell, as a trailing one
    // would add an empty entry.
    for (int i = 0; i < 72; ++i) csv << (i < int(cells.size()) ? cells[i] : 0) << (i + 1 < 72 ? "," : "");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"8\" height=\"9\" "
           "tilewidth=\"90\" tileheight=\"90\" infinite=\"0\">\n <properties>\n"
           "  <property name=\"mission\" value=\"" + escape(missionJson) + "\"/>\n"
           "  <property name=\"random\" value=\"" + escape("{\"gem\":{\"1\":25,\"2\":25,\"3\":25,\"4\":25}}") + "\"/>\n"
           "  <property name=\"stars\" value=\"[100,200,300]\"/>\n"
           "  <property name=\"typeMap\" value=\"" + escape(typeMapJson) + "\"/>\n"
           " </properties>\n <tileset firstgid=\"1\" name=\"board\" tilewidth=\"90\" tileheight=\"90\" tilecount=\"64\" "
           "columns=\"8\">\n  <image source=\"board_tiles.png\" width=\"720\" height=\"720\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"gems\" width=\"8\" height=\"9\">\n  <data encoding=\"csv\">\n" + csv.str() +
           "\n</data>\n </layer>\n</map>\n";
}

constexpr int kWood = 25, kStone = 26;

} // namespace

// Serves made-up levels from memory and opens the goal popup on them without a tap on the map, so
// a test controls exactly what the popup is told.
class LayerMissionInfoTest : public LevelMapTest {
protected:
    // Has to run before the level is created, since the model reads its map at that point. The
    // tests use numbers from 901 up, away from the real levels.
    void useLevel(int number, const std::string& map) {
        engine::FileUtils::getInstance()->addMemoryFile("maps/map_" + std::to_string(number) + ".tmx", map);
    }
    // A goal popup for a new level model of its own, added to the running scene and entered.
    LayerMissionInfo* openGoal(int number) {
        // The true passed to setup hands the new model to the popup, which from then on has to
        // release it or pass it on. A level that can't be created gives null, which every caller
        // checks before using the popup.
        Level* level = Level::create(number);
        if (!level) return nullptr;
        auto* goal = engine::createAutoreleased<LayerMissionInfo>();
        goal->setup(level, true);
        goal->addToCurrentScene();
        runFrames(25);  // "in" has played
        return goal;
    }
    std::vector<std::string> iconValues(LayerMissionInfo* goal) {
        std::vector<std::string> values;
        for (engine::Node* icon : goal->missionNode->getChildren()) values.push_back(textAt(icon, "value"));
        // Sorted as text, so the checks don't depend on the order of the icons; "12" comes before
        // "5000" because the first characters decide.
        std::sort(values.begin(), values.end());
        return values;
    }
};

// These are plain functions of their arguments and need no popup. An empty limit name gives an
// empty text, and each cage value other than "1" and "3" checked here falls back to the plain
// cage.
TEST_F(LayerMissionInfoTest, TheModeTextAndTheCageIconOfEachValue) {
    EXPECT_EQ(LayerMissionInfo::missionText("moves", 25), "in 25 moves, get");
    EXPECT_EQ(LayerMissionInfo::missionText("time", 90), "in 90 seconds, get");
    EXPECT_EQ(LayerMissionInfo::missionText("", 25), "");
    EXPECT_EQ(LayerMissionInfo::cageLayoutFor("1"), "cos/mission/cage_0.csb");
    EXPECT_EQ(LayerMissionInfo::cageLayoutFor("3"), "cos/mission/cage_1.csb");
    EXPECT_EQ(LayerMissionInfo::cageLayoutFor("2"), "cos/mission/cage.csb");
    EXPECT_EQ(LayerMissionInfo::cageLayoutFor("cage"), "cos/mission/cage.csb");
}

TEST_F(LayerMissionInfoTest, NumberBestStarsLimitAndOneIconPerMission) {
    std::vector<int> cells(72, 0);
    // Wood fills cells 8 to 19 and stone cells 40 to 42. The block mission names id 25 alone, so
    // its icon must show 12; counting all blocks would give 15.
    for (int i = 0; i < 12; ++i) cells[8 + i] = kWood;
    for (int i = 0; i < 3; ++i) cells[40 + i] = kStone;
    useLevel(901, levelMap("{\"score\":5000,\"block\":\"25\",\"unknown\":3}", "{\"moves\":25}", cells));
    UserData::share()->setScore(901, 4321);
    UserData::share()->setNumberStar(901, 2);
    LayerMissionInfo* goal = openGoal(901);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(textAt(goal->board, "levelLabel"), "LEVEL 901");
    EXPECT_EQ(textAt(goal->board, "_text_best"), "4321");
    EXPECT_EQ(textAt(goal->board, "_text_mission"), "in 25 moves, get");
    EXPECT_TRUE(goal->stars[0]->isVisible());
    EXPECT_TRUE(goal->stars[1]->isVisible());
    EXPECT_FALSE(goal->stars[2]->isVisible());
    ASSERT_EQ(goal->missionNode->getChildrenCount(), 2u) << "an unknown mission adds nothing";
    EXPECT_EQ(iconValues(goal), (std::vector<std::string>{"12", "5000"}));
    for (engine::Node* icon : goal->missionNode->getChildren()) {
        ASSERT_NE(icon->getChildByName("complete"), nullptr);
        EXPECT_FALSE(icon->getChildByName("complete")->isVisible());
    }
    // Two icons at the same x would hide each other, so their places have to differ.
    EXPECT_NE(goal->missionNode->getChildren()[0]->getPositionX(), goal->missionNode->getChildren()[1]->getPositionX());
}

TEST_F(LayerMissionInfoTest, TheFirstLevelWithNothingEarnedAndATimedLevel) {
    // The mission asks for 1, but the icon shows how many slimes the map holds, and an empty cell
    // list holds none. A count of 0 still gets its icon, unlike an unknown mission.
    useLevel(902, levelMap("{\"slime\":1}", "{\"time\":90}", {}));
    LayerMissionInfo* goal = openGoal(902);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(textAt(goal->board, "_text_best"), "0");
    for (engine::Node* star : goal->stars) EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(textAt(goal->board, "_text_mission"), "in 90 seconds, get");
    EXPECT_EQ(iconValues(goal), (std::vector<std::string>{"0"})) << "no slime on the map";
}

TEST_F(LayerMissionInfoTest, GemConnectShowsTheFirstTwoGemsWithACountAndTheStepCount) {
    // All three entries count as steps, hence "0/3", although blue asks for 0. For the pictures
    // blue is passed over, which leaves red in front and green behind. The second level has a
    // single gem, so there is nothing to put behind it.
    useLevel(903, levelMap("{\"gemconnect\":{\"1\":10,\"3\":0,\"2\":5}}", "{\"moves\":20}", {}));
    useLevel(904, levelMap("{\"gemconnect\":{\"4\":4}}", "{\"moves\":20}", {}));
    LayerMissionInfo* goal = openGoal(903);
    ASSERT_NE(goal, nullptr);
    ASSERT_EQ(goal->missionNode->getChildrenCount(), 1u);
    engine::Node* icon = goal->missionNode->getChildren()[0];
    EXPECT_EQ(textAt(icon, "value"), "0/3");
    EXPECT_EQ(visual::frameNameOf(icon->getChildByName("before")), "gem_red.png");
    EXPECT_EQ(visual::frameNameOf(icon->getChildByName("behind")), "gem_green.png");
    EXPECT_TRUE(icon->getChildByName("behind")->isVisible());
    EXPECT_FALSE(icon->getChildByName("number")->isVisible());
    // The first popup leaves before the second opens, so the scene never holds two of them.
    goal->removeFromParent();

    LayerMissionInfo* one = openGoal(904);
    ASSERT_NE(one, nullptr);
    engine::Node* single = one->missionNode->getChildren().at(0);
    EXPECT_EQ(visual::frameNameOf(single->getChildByName("before")), "gem_yellow.png");
    EXPECT_FALSE(single->getChildByName("behind")->isVisible());
}

TEST_F(LayerMissionInfoTest, PlayOnTheMapStartsTheLevelAndHandsItTheModel) {
    openPage(1);
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    // The button's callback is called directly with the end of a touch, so the test depends
    // neither on the scroll position nor on where the button lies.
    map->cb_showChoose(map->locations[0].button, engine::ui::TouchEventType::ENDED, 1);
    runFrames(25);
    LayerMissionInfo* goal = goalOnScene();
    ASSERT_NE(goal, nullptr);
    // Kept as a bare pointer, only to recognise the same object in the game later; the popup
    // itself may be gone by then.
    Level* model = goal->level();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(tapPath("LayerMissionInfo/layer_missioninfo/board/_btn_play"));
    // Busy and an untouchable button are both set in the tap itself, before the game exists, so a
    // second tap has no gap to slip through.
    EXPECT_TRUE(goal->isBusy());
    EXPECT_FALSE(goal->playButton->isTouchEnabled());
    // A close in the same moment is ignored: the game is about to own the level.
    goal->cb_close(nullptr, engine::ui::TouchEventType::ENDED);
    ASSERT_TRUE(runUntil([] { return LayerGamePlay::have(); }, 60));
    auto* game = dynamic_cast<LayerGamePlay*>(scene()->getChildByName("LayerGamePlay"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mainGame->level, model);
    // A count of 1 shows that the popup handed its reference over: 2 would mean it still holds
    // one, and the model would outlive the game.
    EXPECT_EQ(model->referenceCount(), 1u) << "the board layer holds the one reference";
}

TEST_F(LayerMissionInfoTest, CloseOnTheMapReleasesTheModelAndAPopupThatGoesUnusedToo) {
    openPage(1);
    LayerMissionInfo* goal = openGoal(1);
    ASSERT_NE(goal, nullptr);
    Level* model = goal->level();
    // It keeps the model alive after the popup is gone; without it the count below would be read
    // from freed memory. When only this reference is left, the popup has released its own.
    model->retain();  // the test's own reference
    ASSERT_TRUE(tapPath("LayerMissionInfo/layer_missioninfo/board/_btn_close"));
    runFrames(30);
    EXPECT_FALSE(LayerMissionInfo::have());
    EXPECT_EQ(model->referenceCount(), 1u);
    model->release();

    LayerMissionInfo* unused = openGoal(2);
    ASSERT_NE(unused, nullptr);
    Level* second = unused->level();
    second->retain();
    // Here no button is pressed: the popup is destroyed along with its scene, and its model has to
    // be released on that path too.
    openPage(1);  // the popup goes with the map's scene
    runFrames(2);
    EXPECT_EQ(second->referenceCount(), 1u);
    // Gives back the reference taken above, so the test leaves no model behind.
    second->release();
}

TEST_F(LayerMissionInfoTest, NoLifeOpensTheLivesPopupOverTheGoalAndItsCallbacksBringTheGoalBack) {
    openPage(1);
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    map->cb_showChoose(map->locations[0].button, engine::ui::TouchEventType::ENDED, 1);
    runFrames(25);
    LayerMissionInfo* goal = goalOnScene();
    ASSERT_NE(goal, nullptr);
    // A maximum of 5 counts as limited lives. With unlimited ones the zero on the next line would
    // not hold the player back.
    DailyEvents::share()->setBonusLifeMax(5);
    DailyEvents::share()->setCurrentLife(0);
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    runFrames(25);
    // The lives popup is looked up under the goal popup and not under the scene, so it is drawn
    // above the goal and goes away with it.
    auto* lives = dynamic_cast<LayerBuyLive*>(goal->getChildByName("LayerBuyLive"));
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->getLocalZOrder(), 10);
    EXPECT_FALSE(LayerGamePlay::have());
    // The goal stays busy while it is covered, yet its button must stay touchable; left disabled,
    // play would be dead once the goal is back.
    EXPECT_TRUE(goal->isBusy());
    EXPECT_TRUE(goal->playButton->isTouchEnabled());

    // The coins change only now, with the lives popup already open. The top bar can therefore show
    // 321 only if closing runs the map's own callback, which refreshes it.
    UserData::share()->setCoin(321);
    lives->cb_close(nullptr, engine::ui::TouchEventType::ENDED);
    // Long enough for the lives popup to leave and for the goal to come in again.
    runFrames(40);
    EXPECT_EQ(goal->getChildByName("LayerBuyLive"), nullptr);
    EXPECT_FALSE(goal->isBusy()) << "the goal popup plays \"in\" again";
    auto* coins = dynamic_cast<engine::ui::LabelWidget*>(map->hud->topBar->findChildRecursive("lbCoin"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "321") << "the map's callback ran";
    // One life is enough: the same popup, kept through the detour, can now start the game.
    DailyEvents::share()->setCurrentLife(1);
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    EXPECT_TRUE(runUntil([] { return LayerGamePlay::have(); }, 60));
}

TEST_F(LayerMissionInfoTest, OverAGamePlayOnlyClosesAndCloseGoesToTheSavedPage) {
    auto* game = engine::createAutoreleased<LayerGamePlay>();
    game->replaceScene(false);
    Level* level = Level::create(1);
    ASSERT_NE(level, nullptr);
    // Starting a game with true puts the goal popup over the board. The model belongs to the game
    // here, so the popup only borrows it.
    game->newGame(level, true);
    runFrames(25);
    LayerMissionInfo* goal = goalOnScene();
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->ownsLevel());
    EXPECT_EQ(goal->level(), level);
    // The same play button that starts a game from the map must here just uncover the one already
    // running, with its level untouched.
    goal->cb_play(goal->playButton, engine::ui::TouchEventType::ENDED);
    runFrames(25);
    EXPECT_FALSE(LayerMissionInfo::have());
    EXPECT_TRUE(LayerGamePlay::have());
    EXPECT_EQ(game->mainGame->level, level);

    // Level 1 lies on page 1, so arriving on page 3 proves that close follows the saved index and
    // not the level's own page.
    UserData::share()->setMapIndex(3);
    auto* again = engine::createAutoreleased<LayerMissionInfo>();
    // Set up without the second argument, because the level is still owned by the game behind the
    // popup.
    again->setup(level);
    scene()->addChild(again, 1, std::string("LayerMissionInfo"));
    runFrames(25);
    again->cb_close(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(30);
    LayerSelectLevel* map = runningMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pageFile, "layermap/3.xml");
}

TEST_F(LayerMissionInfoTest, ALayoutWithoutItsWidgetsIsSkippedNotDereferenced) {
    // A spare layout node without the widgets (and without a timeline), served first.
    engine::Node* bare = engine::Node::create();
    // The board itself is found but has nothing in it, so each widget lookup below it comes back
    // empty.
    bare->addChild(engine::Node::create(), 0, std::string("board"));
    // Stored under the popup's own layout name, so the popup picks it up with no special path for
    // the test.
    Factory::addToStore(LayerMissionInfo::kLayout, bare);
    LayerMissionInfo* goal = openGoal(1);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->missionNode, nullptr);
    EXPECT_EQ(goal->playButton, nullptr);
    // Play comes before close on purpose: having no button and no missions, it must neither crash
    // nor leave the popup in a state that blocks closing.
    goal->cb_play(nullptr, engine::ui::TouchEventType::ENDED);
    goal->cb_close(nullptr, engine::ui::TouchEventType::ENDED);
    runFrames(30);
    EXPECT_FALSE(LayerMissionInfo::have()) << "closed all the same";
}
