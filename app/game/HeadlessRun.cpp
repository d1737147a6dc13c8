/*
 * Steps the director a fixed number of times and measures each step. The simulated time advances
 * by 1/60 s a frame however long the step really takes, so the timings tell the cost and not the
 * pace.
 */
#include "app/game/HeadlessRun.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace game {

FrameStats runHeadless(engine::Scene* scene, const std::string& name, long frames) {
    FrameStats stats;
    auto* director = engine::Director::getInstance();
    stats.scene = name;
    // A scene already made the running one (the game scene) is not started again.
    if (scene && scene != director->getRunningScene()) director->runWithScene(scene);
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
    // For example, 60 frames in 1.5 ms give a mean of 25 us. The loop's own overhead is included,
    // and zero frames give 0 instead of a division by zero.
    stats.meanMicroseconds = stats.frames ? stats.wallMilliseconds * 1000.0 / double(stats.frames) : 0;
    // Counts the scene running after the last frame, which may have replaced the one passed in.
    if (engine::Scene* running = director->getRunningScene())
        running->walkInDrawOrder([&stats](engine::Node*) { ++stats.nodes; });
    return stats;
}

std::string formatStats(const FrameStats& s) {
    char text[512];
    // snprintf cuts the report at 511 characters if the scene name is very long.
    std::snprintf(text, sizeof text,
                  "scene: %s\nframes: %ld\nsimulated: %.3f s\nwall: %.3f ms\nmean frame: %.2f us\n"
                  "worst frame: %.2f us\nnodes: %zu\n",
                  s.scene.c_str(), s.frames, s.simulatedSeconds, s.wallMilliseconds, s.meanMicroseconds,
                  s.worstMicroseconds, s.nodes);
    return text;
}

} // namespace game
