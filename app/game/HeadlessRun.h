#pragma once
// The headless frame run: runs a scene for a number of frames at 1/60 s without
// rendering and reports frame statistics.

#include <cstddef>
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct FrameStats {
    long frames = 0;
    double simulatedSeconds = 0;
    double wallMilliseconds = 0;
    double meanMicroseconds = 0;
    double worstMicroseconds = 0;
    std::size_t nodes = 0;
    std::string scene;  // what ran, e.g. "level 3"
};

// Runs `scene` (which the director takes over, unless it is already the running
// scene) for `frames` frames; `name` says what it is in the statistics.
FrameStats runHeadless(engine::Scene* scene, const std::string& name, long frames);

std::string formatStats(const FrameStats& stats);

} // namespace game
