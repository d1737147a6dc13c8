#pragma once
// The rules' random draws over a list of cells, all from the engine's one generator so a
// seeded run replays the same board.

#include "engine/base/Random.h"

#include <cstddef>
#include <random>

// A uniform pick over [0, count - 1] from the engine's generator (count > 0).
inline std::size_t pickIndex(std::size_t count) {
    std::uniform_int_distribution<std::size_t> pick(0, count - 1);
    return pick(engine::random::engine());
}
