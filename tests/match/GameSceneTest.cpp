// The game scene and board layer: node tree and depths, the board's placement, the
// checkerboard, the border and conveyor codes, the clip rectangle, the window's glide.
#include "MatchTestSupport.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"
#include "services/VisibleRect.h"

#include <cmath>

#include <algorithm>
#include <map>

namespace {

// Starts levels through the fixture, runs frames, then reads positions, depths, scales and frame
// names straight from the live node tree. Where a drawn piece matters, it is looked up by the
// point it is centred on and its exact depth among the layer's direct children, so squares, border
// pieces and belts can be told apart. Comparing the whole returned list also proves that no second
// sprite lies there. The later tests replace the running scene and check what the shared rule
// objects still hold, so there the order of scene change and frame steps matters.
std::vector<std::string> framesAt(engine::Node* layer, const engine::Vec2& at, int z) {
    std::vector<std::string> frames;
    for (engine::Node* child : layer->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (!sprite || child->getLocalZOrder() != z) continue;
        // Positions are computed floats, so a match allows a hundredth of a unit on each axis
        // instead of asking for equality.
        if (std::abs(child->getPositionX() - at.x) < 0.01f && std::abs(child->getPositionY() - at.y) < 0.01f)
            frames.push_back(sprite->getSpriteFrameName());
    }
    return frames;
}

} // namespace

TEST_F(MatchTest, SceneTreeDepthsAndNames) {
    ASSERT_TRUE(startLevel(1));
    step();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Stops the test here if the layer is absent, because the lines below cast and dereference it.
    ASSERT_NE(scene->getChildByName("LayerGamePlay"), nullptr);
    EXPECT_TRUE(LayerGamePlay::have());
    LayerGamePlay* layer = static_cast<LayerGamePlay*>(scene->getChildByName("LayerGamePlay"));
    EXPECT_EQ(layer->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getChildByName("MainGame")->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getChildByName("Hud")->getLocalZOrder(), 2);
    MainGame* game = board();
    EXPECT_EQ(game->boardRoot->getParent(), game);
    EXPECT_EQ(game->clipper->getParent(), game->boardRoot);
    EXPECT_EQ(game->clipper->getLocalZOrder(), 2);
    EXPECT_EQ(game->tileLayer->getParent(), game->clipper);
    EXPECT_EQ(game->effectSprite->getLocalZOrder(), 5);
    EXPECT_EQ(game->effectSprite->getParent(), game->boardRoot);
    EXPECT_EQ(game->tutorialGame->getLocalZOrder(), 3);
    EXPECT_FALSE(game->clipper->isInverted());
    EXPECT_TRUE(MatchScreens::inGameLayer);
    // Cells from 9 x 8 + 3 downward, bottom row first, left to right.
    EXPECT_EQ(cell(0, 0)->tileSprite->getLocalZOrder(), 75);
    EXPECT_EQ(cell(1, 0)->tileSprite->getLocalZOrder(), 74);
    // With eight cells to a row the depth is 75 - (row * 8 + column), so the top right cell gets
    // 75 - (8 * 8 + 7) = 4. That is the lowest of the 72 cells and still above the checkerboard's
    // depth 0.
    EXPECT_EQ(cell(7, 8)->tileSprite->getLocalZOrder(), 4);
    // The checkerboard.
    const auto squares = framesAt(game->tileLayer, Level::pointForCoord(0, 0, {0.5f, 0.5f}), 0);
    // Searches the list instead of comparing it whole, so another depth 0 sprite centred on the
    // same point does not fail the check.
    EXPECT_NE(std::find(squares.begin(), squares.end(), "tile0.png"), squares.end());
    const auto next = framesAt(game->tileLayer, Level::pointForCoord(1, 0, {0.5f, 0.5f}), 0);
    EXPECT_NE(std::find(next.begin(), next.end(), "tile1.png"), next.end());
}

// The root's x follows the level's own column count, while the clip width stays at eight columns
// even for the six-column level 2. Level 3 has more rows than the window, yet both its height and
// its centring use the nine shown rows.
TEST_F(MatchTest, BoardCentredByItsColumnsAndClippedToEightColumns) {
    struct Case {
        int level;
        int columns;
        int shownRows;
    };
    for (const Case c : {Case{1, 8, 9}, Case{2, 6, 9}, Case{3, 8, 9}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(startLevel(c.level));
        step();
        const engine::Size size = MTile::_tileSize;
        const engine::Vec2 root = board()->boardRoot->getPosition();
        // The board's width is cut to a whole number before an integer halving, so the root lands
        // on a whole unit: a width of 451.5 would give 451, then 225, and x = 135.
        EXPECT_FLOAT_EQ(root.x, 360 - float(int(size.width * c.columns) / 2));
        EXPECT_FLOAT_EQ(root.y, 640 - float(int(size.height * c.shownRows) / 2));
        const engine::Rect clip = board()->clipRect();
        EXPECT_FLOAT_EQ(clip.origin.x, -15);
        EXPECT_FLOAT_EQ(clip.origin.y, -15);
        // The origin lies 15 before the board and the size adds 30, which leaves a margin of 15 on
        // every side.
        EXPECT_FLOAT_EQ(clip.size.width, size.width * 8 + 30);
        EXPECT_FLOAT_EQ(clip.size.height, size.height * c.shownRows + 30);
        engine::Node* stencil = board()->clipper->getStencil();
        ASSERT_NE(stencil, nullptr);
        // The stencil's child carries the clip width as its scale, so a change to the clip
        // rectangle has to reach this scale too.
        EXPECT_FLOAT_EQ(stencil->getChildren().front()->getScaleX(), size.width * 8 + 30);
    }
}

TEST_F(MatchTest, LoneCellBorderAndBeltPieces) {
    ASSERT_TRUE(startLevel(4));
    step();
    engine::Node* layer = board()->tileLayer;
    const engine::Size size = MTile::_tileSize;
    // Steps back half a tile from the cell's centre to its lower left corner. The upper right
    // corner of cell (2, 2) is therefore corner(3, 3).
    auto corner = [&](int i, int d) {
        return Level::pointForCoord(i, d, {0.5f, 0.5f}) - engine::Vec2(size.width / 2, size.height / 2);
    };
    // The lone real cell (2, 2): codes 8, 4, 2 and 1 at its four corners.
    const std::map<std::pair<int, int>, std::string> expected = {
        {{2, 3}, "tile2_1.png"}, {{3, 3}, "tile2_2.png"}, {{2, 2}, "tile2_3_1.png"}, {{3, 2}, "tile2_4_1.png"}};
    for (const auto& [at, frame] : expected) {
        const auto frames = framesAt(layer, corner(at.first, at.second), 0);
        // Comparing the whole list proves that each corner has exactly one border piece and
        // nothing else at depth 0.
        EXPECT_EQ(frames, std::vector<std::string>{frame}) << at.first << "," << at.second;
    }
    // Corner (1, 1) is shared by cells (0, 0), (1, 0), (0, 1) and (1, 1). None of them is the real
    // cell, so no piece is drawn.
    EXPECT_TRUE(framesAt(layer, corner(1, 1), 0).empty());
    // The two-cell belt: two end pieces, no middle; the closed loop: four turns.
    EXPECT_EQ(framesAt(layer, Level::pointForCoord(0, 0, {0.5f, 0.5f}), 1), std::vector<std::string>{"ditch_1.png"});
    // Belt pieces sit at depth 1, which keeps them out of the depth 0 lookups for the border.
    EXPECT_EQ(framesAt(layer, Level::pointForCoord(1, 0, {0.5f, 0.5f}), 1), std::vector<std::string>{"ditch_2.png"});
    const std::map<std::pair<int, int>, std::string> loop = {
        {{3, 3}, "ditch_6.png"}, {{4, 3}, "ditch_9.png"}, {{4, 4}, "ditch_5.png"}, {{3, 4}, "ditch_10.png"}};
    for (const auto& [at, frame] : loop)
        EXPECT_EQ(framesAt(layer, Level::pointForCoord(at.first, at.second, {0.5f, 0.5f}), 1),
                  std::vector<std::string>{frame})
            << at.first << "," << at.second;
}

TEST_F(MatchTest, TallLevelGlidesToItsStartWindowBeforeTouches) {
    ASSERT_TRUE(startLevel(3));
    // Moving the layer down by three tile heights brings row 3 to the bottom of the window.
    const float target = -3 * MTile::_tileSize.height;
    EXPECT_EQ(level()->getAttr<int>("startRow"), 3);
    EXPECT_FLOAT_EQ(board()->tileLayer->getPositionY(), 0);
    std::vector<float> heights;
    // The exact comparison with the target works only if the last step is shortened to land on it.
    // The limit of 40 frames ends the loop if the glide never arrives.
    for (int i = 0; i < 40 && board()->tileLayer->getPositionY() != target; ++i) {
        step();
        heights.push_back(board()->tileLayer->getPositionY());
    }
    ASSERT_FALSE(heights.empty());
    EXPECT_FLOAT_EQ(heights.front(), -15);
    EXPECT_FLOAT_EQ(heights.back(), target);
    // The glide moves 15 units a frame and rounds up for the remainder: a distance of 250 would
    // take 17 frames, sixteen full ones and a last one of 10.
    EXPECT_EQ(int(heights.size()), int(std::ceil(-target / 15)));
    // The effect sprite hangs from the board root and not from the tile layer, so it does not
    // inherit the glide and must be moved by the same amount.
    EXPECT_FLOAT_EQ(board()->effectSprite->getPositionY(), target);
}

TEST_F(MatchTest, AMissingLevelLeavesAnEmptyBoard) {
    auto* layer = engine::createAutoreleased<LayerGamePlay>();
    layer->replaceScene(false);
    layer->newGame(Level::create(99), false);
    runFrames(10);
    EXPECT_EQ(layer->mainGame->level, nullptr);
    // Nothing is checked after the tap. The test passes if a touch on a board without a level is
    // handled without a crash.
    harness::tap({360, 640});
}

TEST_F(MatchTest, BackKeyDoesNothing) {
    ASSERT_TRUE(startLevel(1));
    step();
    harness::pressBack();
    step();
    EXPECT_TRUE(LayerGamePlay::have());
}

TEST_F(MatchTest, DeviceShapesScaleTheBoard) {
    struct Case {
        float frameWidth, frameHeight;
        float layerScale, rootScale;
    };
    // The board root is a child of the game node, so the two scales multiply: in the second case
    // about 0.956 * 0.75 = 0.717.
    for (const Case c : {Case{720, 1280, 1.0f, 1.0f}, Case{768, 1024, 0.75f * 0.85f / 0.667f, 0.75f}}) {
        SCOPED_TRACE(c.frameWidth);
        harness::useGameView(c.frameWidth, c.frameHeight);
        // Empties the shared rectangle before the level starts, so the value left by the previous
        // frame size cannot shape this case's layout.
        VisibleRect::s_visibleRect = engine::Rect();
        ASSERT_TRUE(startLevel(1));
        step();
        EXPECT_FLOAT_EQ(board()->getScale(), c.layerScale);
        EXPECT_FLOAT_EQ(board()->boardRoot->getScale(), c.rootScale);
    }
}

TEST_F(MatchTest, GoalPopupOverANewGameHaltsPlay) {
    // A bare node stands in for the popup. It is given no name here, so finding it as
    // LayerMissionInfo shows that the code which opens it sets the name.
    MatchScreens::get().createMissionInfo = [](Level*) { return engine::Node::create(); };
    auto* layer = engine::createAutoreleased<LayerGamePlay>();
    layer->replaceScene(false);
    layer->newGame(Level::create(2), true);
    step();
    ASSERT_NE(engine::Director::getInstance()->getRunningScene()->getChildByName("LayerMissionInfo"), nullptr);
    // Level 2 is limited by time, so its value would fall over the next 60 frames if play went on.
    // A level limited by moves would stay still and prove nothing.
    const float seconds = layer->hud->typeMapValue;
    runFrames(60);
    EXPECT_FLOAT_EQ(layer->hud->typeMapValue, seconds);
}

TEST_F(MatchTest, AChainDrawnWhenTheSceneGoesIsDroppedWithIt) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    harness::press(cellPoint(0, 0));
    // The touch is left down on purpose, so a chain is still being drawn when the scene is
    // replaced.
    ASSERT_EQ(AlgorithmConnect::getInstance()->selectedTiles.size(), 1u);
    ASSERT_TRUE(startLevel(1));  // the next game replaces the scene
    step();
    EXPECT_TRUE(AlgorithmConnect::getInstance()->selectedTiles.empty());
    ASSERT_TRUE(settle());
    // Uses touch 1 because the first press was never released. The new game must accept a chain
    // although the old touch did not end.
    harness::press(cellPoint(0, 0), 1);
    EXPECT_EQ(AlgorithmConnect::getInstance()->selectedTiles.size(), 1u);
    harness::release(cellPoint(0, 0), 1);
}

// Screens that read the rules' game pointers after a game has gone (a late video reward)
// find nothing rather than the freed level, HUD and effect node.
TEST_F(MatchTest, TheRulesLetGoOfAGameThatHasGone) {
    ASSERT_TRUE(startLevel(1));
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    // These pointers must be set first, or finding them null later would show nothing.
    ASSERT_NE(rules->level, nullptr);
    ASSERT_NE(rules->hud, nullptr);
    ASSERT_NE(rules->effectNode, nullptr);
    AlgorithmTransform* settling = AlgorithmTransform::getInstance();
    ASSERT_EQ(settling->level, rules->level);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The replacement takes effect as frames run, so the old game is checked for only after two of
    // them.
    step();
    step();
    EXPECT_EQ(rules->level, nullptr);
    EXPECT_EQ(rules->hud, nullptr);
    EXPECT_EQ(rules->effectNode, nullptr);
    // The settling code keeps a level pointer of its own, which has to be cleared along with the
    // one in the rules.
    EXPECT_EQ(settling->level, nullptr);
    // The next game points them at its own again.
    ASSERT_TRUE(startLevel(1));
    EXPECT_NE(rules->level, nullptr);
    EXPECT_NE(rules->hud, nullptr);
}
