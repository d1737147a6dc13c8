// One rendered frame offscreen (software renderer, 720x1280) of a full board: 8 x 9
// cells with checkerboard squares, gems and a border inside the board's clipping
// window, the background, and a HUD's worth of labels (score, moves, stars, missions,
// booster counts: 24 labels, TrueType and bitmap font).
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times repeated drawing of one fixed scene, with no director step inside the timed loop, so the
// figure is render cost alone. The director is reset, then resources, design size and sprite
// sheets are set up before the scene is built, because sprites look up their frames by name as
// they are created. The offscreen host must open before the scene runs and is drawn once untimed.
// A name without a frame gives an empty sprite instead of null, so the node tree keeps its shape.
engine::Sprite* frameSprite(const std::string& name, float x, float y) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
    if (!s) s = engine::Sprite::create();
    s->setPosition(x, y);
    return s;
}

// Coordinates are design units: 8 columns of 90 fill the 720 width. Inside the board layer squares
// draw at 0, the border at 1 and gems at 2; in the scene the background is at -1 and the labels at
// 3, over the board.
engine::Scene* fullBoardScene() {
    const float cell = 90;
    const char* gems[] = {"gem_red.png", "gem_green.png", "gem_blue.png", "gem_yellow.png", "gem_purple.png",
                          "gem_orange.png", "gem_red_row.png", "gem_blue_bom1.png"};
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bg = engine::Sprite::create("background/bg1.png");
    if (bg) {
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg, -1);
    }
    engine::Node* board = engine::Node::create();
    // Nine rows of 90 take y from 235 to 1045, between the upper labels (1160 to 1240) and the
    // lower ones (60 to 140).
    board->setPosition(0, 235);
    scene->addChild(board);
    engine::Node* stencil = engine::Node::create();
    engine::Sprite* mask = engine::Sprite::create("black.png");
    if (!mask) mask = engine::Sprite::create();
    mask->setAnchorPoint({0, 0});
    mask->setPosition(-15, -15);
    // The scale multiplies the picture's own size, so a one-pixel picture becomes 750 by 840: the
    // 720 by 810 board plus 15 on each side, matching the -15 offset. The margin leaves room for
    // border pieces placed on the outer edges.
    mask->setScale(cell * 8 + 30, cell * 9 + 30);
    stencil->addChild(mask);
    engine::ClippingNode* clipper = engine::ClippingNode::create(stencil);
    board->addChild(clipper);
    engine::Node* layer = engine::Node::create();
    clipper->addChild(layer);
    for (int r = 0; r < 9; ++r)
        for (int k = 0; k < 8; ++k) {
            const float x = cell * k + cell / 2, y = cell * r + cell / 2;
            layer->addChild(frameSprite((k + r) % 2 ? "tile1.png" : "tile0.png", x, y), 0);
            // Since 3 and 8 share no factor, each row shows all eight pictures once; k = 2, r = 1
            // gives 11 % 8 = 3, the yellow gem.
            layer->addChild(frameSprite(gems[(k * 3 + r * 5) % 8], x, y), 2);
        }
    // Eight columns have nine grid lines, hence k <= 8, with corner pieces at both ends.
    for (int k = 0; k <= 8; ++k) {
        layer->addChild(frameSprite(k == 0 ? "tile2_1.png" : k == 8 ? "tile2_2.png" : "tile2_6.png", cell * k, cell * 9), 1);
        layer->addChild(frameSprite(k == 0 ? "tile2_3_1.png" : k == 8 ? "tile2_4_1.png" : "tile2_5.png", cell * k, 0), 1);
    }
    for (int r = 1; r < 9; ++r) {
        layer->addChild(frameSprite("tile2_8.png", 0, cell * r), 1);
        layer->addChild(frameSprite("tile2_7.png", cell * 8, cell * r), 1);
    }
    // Integer division gives the row: i = 5 puts "Moves 15" at (270, 1200) and "7404" at (270,
    // 100).
    for (int i = 0; i < 12; ++i) {
        engine::Label* t = engine::Label::createWithTTF("Moves " + std::to_string(20 - i), "fonts/Marker Felt.ttf", 28);
        t->setPosition(90.0f + 180.0f * float(i % 4), 1240.0f - 40.0f * float(i / 4));
        scene->addChild(t, 3);
        engine::Label* n = engine::Label::createWithBMFont("fonts/font_score_show.fnt", std::to_string(1234 * (i + 1)));
        n->setPosition(90.0f + 180.0f * float(i % 4), 140.0f - 40.0f * float(i / 4));
        scene->addChild(n, 3);
    }
    return scene;
}

void BM_DesktopRenderFullBoardFrame(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    // The design size equals the offscreen surface below, so one design unit is one pixel.
    director->getOpenGLView()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/gems.plist");
    frames->addSpriteFramesWithFile("sheets/board.plist");
    engine::desktop::DesktopHost host;
    if (!host.openOffscreen(720, 1280)) {
        state.SkipWithError("no software renderer");
        return;
    }
    director->runWithScene(fullBoardScene());
    director->step(1.0f / 60.0f);
    host.renderFrame();  // first frame uploads textures and glyphs
    for (auto _ : state) host.renderFrame();
    // Read after the loop, so it adds nothing to the timing; a plain value is reported as it
    // stands, not as a rate.
    state.counters["quads"] = double(host.renderer()->quadsRecorded());
    director->reset();
}
BENCHMARK(BM_DesktopRenderFullBoardFrame)->Unit(benchmark::kMillisecond);

} // namespace
