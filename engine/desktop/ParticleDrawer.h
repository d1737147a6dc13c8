#pragma once
// The desktop's simple emitter: a particle system drawn from its settings and its
// elapsed time alone, without per-frame state. Particle i is born at i / rate (while
// the emitter runs: within its duration, or for ever at -1), lives life + lifeVar * h,
// and moves from a spread start point along angle + angleVar * h at speed + speedVar * h
// under gravity, its size and colour moving from the start to the end values; h are
// fixed pseudo-random numbers of i in [-1, 1]. At most totalParticles are alive. The
// texture is the system's picture, or a plain square when it has none.

#include "engine/scene/Transform.h"

namespace engine {

class ParticleSystem;
class Renderer;

namespace desktop {

void drawParticles(const ParticleSystem& system, const Transform& nodeToWorld, Renderer& renderer);

} // namespace desktop
} // namespace engine
