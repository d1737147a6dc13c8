#pragma once
// The headless frame run: boots the engine (no window), runs a scene for a number of
// frames at 1/60 s and reports frame statistics.

#include <cstdint>
#include <string>

namespace game {

struct FrameStats {
    long frames = 0;
    double simulatedSeconds = 0;
    double wallMilliseconds = 0;
    double meanMicroseconds = 0;
    double worstMicroseconds = 0;
    std::size_t nodes = 0;
    std::string scene;  // what ran: "level N" or "demo"
};

// Runs the level's game scene (or, without the level, a small demo scene of moving
// sprites) for `frames` frames.
FrameStats runHeadless(int levelNumber, long frames);

std::string formatStats(const FrameStats& stats);

} // namespace game
