// Offscreen screenshots of the level map's first page and the level-goal popup, drawn
// with the game's own pages, layouts and art: each level button, its number and its star
// are on the screen and draw where they stand (the frame changes there when they are
// hidden), locked buttons look locked, and the goal popup draws its number, stars, limit,
// mission icon, best score and both buttons. Not pixel-exact images.
#include "tests/desktop/GameScreenshotFixture.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelWidget.h"
#include "engine/ui/Widget.h"
#include "screens/goal/LayerMissionInfo.h"
#include "screens/map/LayerSelectLevel.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"
#include "support/VisualReaders.h"

#include <string>
#include <vector>

class MapAndGoalScreenshotTest : public GameScreenshotTest {
protected:
    void TearDown() override {
        LayerSelectLevel::_dataMap.clear();
        GameScreenshotTest::TearDown();
    }
    LayerSelectLevel* openPageOne() {
        LayerSelectLevel* map = LayerSelectLevel::openPage(1);
        runSeconds(1.0f);  // the uncovering overlay has gone
        host->renderFrame();
        return map;
    }
};

TEST_F(MapAndGoalScreenshotTest, PageOneDrawsItsButtonsNumbersStarsAndLocks) {
    UserData::share()->setLevelPassed(3);
    UserData::share()->setNumberStar(1, 3);
    UserData::share()->setNumberStar(2, 1);
    LayerSelectLevel* map = openPageOne();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(host->screenshot(writableDir() + "map_page1.png"));
    // At the page's bottom the first five slots are whole on the screen.
    for (int i = 0; i < 5; ++i) {
        engine::ui::Widget* button = map->locations.at(i).button;
        ASSERT_NE(button, nullptr);
        const std::string level = std::to_string(i + 1);
        expectDrawn(button, "button " + level);
        EXPECT_EQ(button->getWorldPosition(), map->mapNode->convertToWorldSpace(map->locations[i].position));
        if (i + 1 <= 4) {
            expectDrawn(under(button, "level"), "number " + level);
            EXPECT_EQ(visual::frameNameOf(button), "level_open.png");
        } else {
            EXPECT_FALSE(visual::isVisibleInTree(under(button, "level"))) << "a locked button shows no number";
            EXPECT_EQ(visual::frameNameOf(button), "level_locked.png");
        }
    }
    for (const char* star : {"star3/on1", "star3/on2", "star3/on3"})
        expectDrawn(under(map->locations[0].button, star), std::string("level 1 ") + star);
    expectDrawn(under(map->locations[1].button, "star1/on"), "one star of level 2");
    EXPECT_EQ(map->locations[2].button->getChildByName("star1"), nullptr) << "no star of level 3";
    // The page's ground is drawn under the buttons.
    const engine::Rgba ground = pixelAtWorld(690, 40);
    EXPECT_GT(int(ground.g), int(ground.r)) << "page 1's green ground";
}

TEST_F(MapAndGoalScreenshotTest, TheGoalPopupDrawsItsLevelStarsLimitMissionBestAndButtons) {
    UserData::share()->setScore(3, 2500);
    UserData::share()->setNumberStar(3, 2);
    UserData::share()->setLevelPassed(3);
    LayerSelectLevel* map = openPageOne();
    ASSERT_NE(map, nullptr);
    map->cb_showChoose(map->locations[2].button, engine::ui::TouchEventType::ENDED, 3);
    runSeconds(1.0f);  // "in" has played
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "goal_popup.png"));
    auto* goal = dynamic_cast<LayerMissionInfo*>(
        engine::Director::getInstance()->getRunningScene()->getChildByName("LayerMissionInfo"));
    ASSERT_NE(goal, nullptr);
    engine::Node* board = goal->board;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(visual::textOf(under(board, "levelLabel")), "LEVEL 3");
    EXPECT_EQ(visual::textOf(under(board, "_text_best")), "2500");
    EXPECT_EQ(visual::textOf(under(board, "_text_mission")), "in 20 moves, get");
    for (const char* path : {"levelLabel", "_text_mission", "_text_best", "_btn_play", "_btn_close", "_img_star_on_1",
                             "_img_star_on_2"})
        expectDrawn(under(board, path), path);
    EXPECT_FALSE(under(board, "_img_star_on_3")->isVisible());
    ASSERT_EQ(goal->missionNode->getChildrenCount(), 1u);
    engine::Node* icon = goal->missionNode->getChildren()[0];
    expectDrawn(under(icon, "value"), "the mission's target");
    EXPECT_EQ(visual::textOf(under(icon, "value")), "2000");
    // The popup stands in the middle of the screen, the level number above the play button.
    EXPECT_NEAR(board->getWorldPosition().x, 360, 1);
    EXPECT_GT(under(board, "levelLabel")->getWorldPosition().y, under(board, "_btn_play")->getWorldPosition().y);
}
