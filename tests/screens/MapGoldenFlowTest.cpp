// The golden flow through the level map: the menu's play leads to the map on the saved
// page, a level button to its goal popup, play into the level, a won level to the won
// screen (saved), and next to the following level with its goal popup over the game. All
// of it through taps and drags on the engine's input path.
#include "LevelMapFixture.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerEndGame.h"
#include "screens/startup/LayerMenu.h"
#include "services/UserData.h"

#include <sstream>

namespace {

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

// Level 2 made easy to win: every gem red, a score of 50 within three moves.
std::string easyLevel() {
    std::ostringstream csv;
    for (int i = 0; i < 72; ++i) csv << 1 << (i + 1 < 72 ? "," : "");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"8\" height=\"9\" "
           "tilewidth=\"90\" tileheight=\"90\" infinite=\"0\">\n <properties>\n"
           "  <property name=\"mission\" value=\"{&quot;score&quot;:50}\"/>\n"
           "  <property name=\"random\" value=\"{&quot;gem&quot;:{&quot;1&quot;:25,&quot;2&quot;:25,&quot;3&quot;:25,"
           "&quot;4&quot;:25}}\"/>\n"
           "  <property name=\"stars\" value=\"[50,100000,200000]\"/>\n"
           "  <property name=\"typeMap\" value=\"{&quot;moves&quot;:3}\"/>\n"
           " </properties>\n <tileset firstgid=\"1\" name=\"board\" tilewidth=\"90\" tileheight=\"90\" tilecount=\"64\" "
           "columns=\"8\">\n  <image source=\"board_tiles.png\" width=\"720\" height=\"720\"/>\n </tileset>\n"
           " <layer id=\"1\" name=\"gems\" width=\"8\" height=\"9\">\n  <data encoding=\"csv\">\n" + csv.str() +
           "\n</data>\n </layer>\n</map>\n";
}

LayerGamePlay* runningGame() {
    return scene() ? dynamic_cast<LayerGamePlay*>(scene()->getChildByName("LayerGamePlay")) : nullptr;
}

} // namespace

TEST_F(LevelMapTest, MenuMapGoalPopupPlayWinNext) {
    engine::FileUtils::getInstance()->addMemoryFile("maps/map_2.tmx", easyLevel());
    UserData::share()->setNumberStar(1, 2);
    UserData::share()->setLevelPassed(1);

    auto* menu = engine::createAutoreleased<LayerMenu>();
    ASSERT_NE(menu, nullptr);
    menu->replaceScene();
    runSeconds(1.5f);
    ASSERT_TRUE(tapPath("_btn_play"));
    ASSERT_TRUE(runUntil([] { return runningMap() != nullptr; }, 120)) << "the menu leads to the map";
    LayerSelectLevel* map = runningMap();
    EXPECT_EQ(map->pageFile, "layermap/1.xml");
    runSeconds(1.0f);

    // Level 2's button: the first unpassed level is open.
    engine::ui::Widget* button = map->locations.at(1).button;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    tap(harness::worldCenter(button));
    ASSERT_TRUE(LayerMissionInfo::have());
    runSeconds(0.5f);
    ASSERT_TRUE(tapPath("LayerMissionInfo/layer_missioninfo/board/_btn_play"));
    ASSERT_TRUE(runUntil([] { return runningGame() != nullptr; }, 120)) << "play starts the level";
    LayerGamePlay* game = runningGame();
    ASSERT_EQ(game->mainGame->level->getAttr<int>("levelMap"), 2);
    runSeconds(1.0f);

    // One chain along the bottom row of red gems meets the mission.
    engine::Node* tiles = game->mainGame->tileLayer;
    ASSERT_NE(tiles, nullptr);
    auto cellPoint = [tiles](int column) {
        return tiles->convertToWorldSpace(Level::pointForCoord(column, 0, {0.5f, 0.5f}));
    };
    press(cellPoint(0));
    for (int column = 1; column <= 4; ++column) harness::moveTo(cellPoint(column));
    release(cellPoint(4));
    ASSERT_TRUE(runUntil([] { return LayerEndGame::have(); }, 60 * 30)) << "the level is won";
    EXPECT_EQ(UserData::share()->getLevelPassed(), 2) << "the won screen records the level";
    EXPECT_GE(UserData::share()->getNumberStar(2), 1);
    runSeconds(3.0f);

    ASSERT_TRUE(tapPath("LayerEndGame/layer_endgame/board/_btn_next"));
    ASSERT_TRUE(runUntil(
        [] {
            LayerGamePlay* next = runningGame();
            return next && next->mainGame->level && next->mainGame->level->getAttr<int>("levelMap") == 3;
        },
        120))
        << "next starts level 3";
    runFrames(2);
    ASSERT_TRUE(LayerMissionInfo::have()) << "with its goal popup over the game";
    auto* goal = dynamic_cast<LayerMissionInfo*>(scene()->getChildByName("LayerMissionInfo"));
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->ownsLevel());
    EXPECT_EQ(goal->level(), runningGame()->mainGame->level);
}
