// The program's game scene in the desktop backend: a screenshot shows the board with its
// HUD, and the mouse plays it (a drag over the window's pixels draws a chain that takes
// a move and scores).
#include "tests/desktop/DesktopTest.h"

#include "app/game/GameBoot.h"
#include "app/game/GameScene.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "match/AlgorithmConnect.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"

#include <SDL.h>

#include <cmath>

using engine::Rgb;
using engine::Vec2;

class GameSceneWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_TRUE(game::boot(fixtureRoot()));
        openTarget();
        game = game::startGameScene(1);
        ASSERT_NE(game, nullptr);
        // The window glides to its start and the first frame settles.
        for (int i = 0; i < 120; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);
        host->renderFrame();  // the renderer knows the frame's pixel mapping from here on
    }
    void TearDown() override {
        AlgorithmConnect::getInstance()->unSelectAllTiles();
        engine::Director::getInstance()->reset();
        DesktopTest::TearDown();
    }

    // The window pixel of a cell's centre.
    void cellPixel(int column, int row, int& x, int& y) const {
        const Vec2 world = game->mainGame->tileLayer->convertToWorldSpace(
            Level::pointForCoord(column, row, Vec2(0.5f, 0.5f)));
        float px = 0, py = 0;
        host->renderer()->worldToPixel(world, px, py);
        x = int(std::lround(px));
        y = int(std::lround(py));
    }

    void mouse(Uint32 type, int column, int row) {
        int x = 0, y = 0;
        cellPixel(column, row, x, y);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        host->handleEvent(e);
        engine::Director::getInstance()->step(1.0f / 60.0f);
        engine::Director::getInstance()->step(1.0f / 60.0f);
    }

    LayerGamePlay* game = nullptr;
};

TEST_F(GameSceneWindowTest, ScreenshotShowsTheBoardUnderItsHud) {
    // The HUD's top bar covers the top of the screen; the background shows below the board.
    EXPECT_NE(pixelAtWorld(360, 1260), pixelAtWorld(360, 60));
    ASSERT_NE(game->hud, nullptr);
    EXPECT_TRUE(game->hud->isVisible());
    // The gems of the tutorial's row are drawn red where the board model has them.
    for (int column = 1; column <= 4; ++column) {
        MTile* cell = game->mainGame->level->tileAt(column, 3);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->getChild<Gem*>(), nullptr);
        const Vec2 world = game->mainGame->tileLayer->convertToWorldSpace(
            Level::pointForCoord(column, 3, Vec2(0.5f, 0.5f)));
        EXPECT_TRUE(colourNear(pixelAtWorld(world), Rgb(0xe8, 0x28, 0x3a), 60)) << "column " << column;
    }
}

TEST_F(GameSceneWindowTest, AMouseDragPlaysAChain) {
    Hud* hud = game->hud;
    ASSERT_EQ(hud->typeMapName, "moves");
    const float movesBefore = hud->typeMapValue;
    mouse(SDL_MOUSEBUTTONDOWN, 1, 3);
    mouse(SDL_MOUSEMOTION, 2, 3);
    mouse(SDL_MOUSEMOTION, 3, 3);
    mouse(SDL_MOUSEMOTION, 4, 3);
    mouse(SDL_MOUSEBUTTONUP, 4, 3);
    for (int i = 0; i < 120; ++i) engine::Director::getInstance()->step(1.0f / 60.0f);
    EXPECT_EQ(hud->typeMapValue, movesBefore - 1);
    EXPECT_GT(hud->getValueAttr("score", engine::Value()), 0);
}
