#include "app/game/HeadlessRun.h"

#include "app/game/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace game {

namespace {

// Sprites that keep moving, so the frames have actions and updates to run.
engine::Scene* demoScene() {
    engine::Scene* scene = engine::Scene::create();
    const char* gems[] = {"gem_red.png", "gem_green.png", "gem_blue.png", "gem_yellow.png", "gem_purple.png",
                          "gem_orange.png"};
    for (int i = 0; i < 48; ++i) {
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(gems[i % 6]);
        if (!s) s = engine::Sprite::create();
        s->setPosition(45.0f + 90.0f * float(i % 8), 300.0f + 90.0f * float(i / 8));
        s->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        scene->addChild(s);
    }
    return scene;
}

} // namespace

FrameStats runHeadless(int levelNumber, long frames) {
    FrameStats stats;
    auto* director = engine::Director::getInstance();
    const bool game = startGameScene(levelNumber) != nullptr;
    stats.scene = game ? "level " + std::to_string(levelNumber) : "demo";
    if (!game) director->runWithScene(demoScene());
    const float dt = 1.0f / 60.0f;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        director->step(dt);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        stats.worstMicroseconds = std::max(stats.worstMicroseconds, us);
        ++stats.frames;
        stats.simulatedSeconds += dt;
    }
    stats.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats.meanMicroseconds = stats.frames ? stats.wallMilliseconds * 1000.0 / double(stats.frames) : 0;
    if (engine::Scene* running = director->getRunningScene())
        running->walkInDrawOrder([&stats](engine::Node*) { ++stats.nodes; });
    return stats;
}

std::string formatStats(const FrameStats& s) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "scene: %s\nframes: %ld\nsimulated: %.3f s\nwall: %.3f ms\nmean frame: %.2f us\n"
                  "worst frame: %.2f us\nnodes: %zu\n",
                  s.scene.c_str(), s.frames, s.simulatedSeconds, s.wallMilliseconds, s.meanMicroseconds,
                  s.worstMicroseconds, s.nodes);
    return text;
}

} // namespace game
