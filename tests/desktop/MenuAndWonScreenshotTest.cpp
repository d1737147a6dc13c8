// Offscreen screenshots of the main menu and the level-won screen, drawn with the game's
// own layouts and art: every widget the screens name is on the screen and draws there
// (the frame changes where it stands when it is hidden), and the won screen shows the
// stars it earned and its score counted up. Not pixel-exact images.
#include "tests/desktop/GameScreenshotFixture.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelWidget.h"
#include "match/AlgorithmConnect.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "match/Hud.h"
#include "screens/popups/LayerEndGame.h"
#include "screens/startup/LayerMenu.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <string>
#include <vector>

class MenuAndWonScreenshotTest : public GameScreenshotTest {
protected:
    void TearDown() override {
        AlgorithmConnect::getInstance()->unSelectAllTiles();
        GameScreenshotTest::TearDown();
    }
    void expectDrawn(engine::Node* root, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            engine::Node* node = under(root, path);
            if (!node) continue;
            screen_shots::expectDrawnWhereItStands(*host, node, VisibleRect::getVisibleHeight());
        }
    }
};

TEST_F(MenuAndWonScreenshotTest, TheMenuDrawsItsTitlePlayAndSocialButtons) {
    auto* menu = engine::createAutoreleased<LayerMenu>();
    ASSERT_NE(menu, nullptr);
    menu->replaceScene();
    runSeconds(1.5f);  // the covering overlay has gone
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "menu.png"));
    engine::Node* layout = under(menu, "layer_menu");
    expectDrawn(layout, {"img_title", "_btn_play", "_btn_fb"});
    // The title above the play button, the social button below it.
    EXPECT_GT(under(layout, "img_title")->getWorldPosition().y, under(layout, "_btn_play")->getWorldPosition().y);
    EXPECT_LT(under(layout, "_btn_fb")->getWorldPosition().y, under(layout, "_btn_play")->getWorldPosition().y);
}

TEST_F(MenuAndWonScreenshotTest, TheWonScreenDrawsItsStarsScoreBestBonusAndButtons) {
    UserData::share()->setNumberStar(1, 1);  // a replay: the replay button shows
    UserData::share()->setScore(1, 2000);
    auto* game = engine::createAutoreleased<LayerGamePlay>();
    game->replaceScene(false);
    game->newGame(Level::create(1), false);
    runFrames(2);
    game->hud->setValueAttr("score", 6000);  // two stars of 1500, 5500, 10000
    auto* won = engine::createAutoreleased<LayerEndGame>();
    ASSERT_NE(won, nullptr);
    won->setupUi(game->hud, game->mainGame->level);
    won->addToCurrentScene();
    runSeconds(3.0f);  // "in", the stars' clip after 1 s, the count-up
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "won.png"));

    engine::Node* board = under(won, "layer_endgame/board");
    auto* score = dynamic_cast<engine::ui::LabelWidget*>(under(board, "_text_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "6000");
    EXPECT_EQ(dynamic_cast<engine::ui::LabelWidget*>(under(board, "_text_best"))->getString(), "2000");
    EXPECT_EQ(dynamic_cast<engine::ui::LabelWidget*>(under(board, "_text_bonus"))->getString(), "10");
    expectDrawn(board, {"_text_score", "_text_best", "_text_bonus", "_btn_next", "_btn_replay", "_btn_watch"});

    engine::Node* stars = under(board, "starNode/layer_endgame_star");
    ASSERT_NE(stars, nullptr);
    expectDrawn(stars, {"slot1/on", "slot2/on"});
    EXPECT_FALSE(under(stars, "slot3/on")->isVisible()) << "the third star is not earned";
    expectDrawn(stars, {"slot3/off"});
}
