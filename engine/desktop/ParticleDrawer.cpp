/*
 * Draws a particle system by recomputing every particle from its index and the elapsed time.
 * drawParticles first narrows the indices to those that can still be alive, then takes each one's
 * life, angle, speed and start offset from separate channels of spread, and passes a quad to the
 * renderer. The only state kept between frames is the idle time of systems that have stopped
 * emitting.
 */
#include "engine/desktop/ParticleDrawer.h"

#include "engine/core/Director.h"
#include "engine/desktop/PictureFiles.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace engine {
namespace desktop {

namespace {

// A fixed pseudo-random number in [-1, 1] for particle i and channel k.
float spread(std::uint32_t i, std::uint32_t k) {
    // The same i and k give the same value on each frame, so a particle keeps its path. The low 24
    // bits are scaled: 0 gives -1 and 0xFFFFFF gives about 1.
    std::uint32_t x = i * 0x9E3779B1u ^ (k + 1) * 0x85EBCA77u;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return float(x & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
}

// Time since a system stopped emitting, so its last particles still age and die (the
// system's own clock stops with the emission). Keyed by node; an entry is dropped when
// the node emits again (the table is cleared should it ever grow large).
struct Idle {
    float elapsed = 0;
    float since = 0;
};
// The node pointers serve only as keys and are not dereferenced.
std::map<const ParticleSystem*, Idle>& idleTimes() {
    static std::map<const ParticleSystem*, Idle> times;
    return times;
}

float idleTime(const ParticleSystem& ps, float maxLife) {  // seconds
    auto& times = idleTimes();
    if (ps.isActive()) {
        times.erase(&ps);
        return 0;
    }
    if (times.size() > 4096) times.clear();
    auto it = times.find(&ps);
    // A different elapsed value means the system has run again since the entry was made, so the
    // count restarts at 0.
    if (it == times.end() || it->second.elapsed != ps.getElapsed()) {
        times[&ps] = Idle{ps.getElapsed(), 0};
        return 0;
    }
    Idle& idle = it->second;
    // Growth stops once since exceeds maxLife, as every particle is dead by then.
    if (idle.since <= maxLife) idle.since += Director::getInstance()->getDeltaTime();
    return idle.since;
}

uint8_t lerp8(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

} // namespace

void drawParticles(const ParticleSystem& ps, const Transform& nodeToWorld, Renderer& renderer) {
    const float rate = ps.getEmissionRate();
    const float emitted = ps.getElapsed();
    // Also protects the division by rate in the loop.
    if (rate <= 0 || emitted <= 0) return;
    const float duration = ps.getDuration();
    const float emitEnd = duration < 0 ? emitted : std::min(emitted, duration);
    // At rate 10 and emitEnd 0.55 this gives 6: particles 0 to 5, the last born at 0.5 s.
    const long born = long(std::floor(emitEnd * rate)) + 1;
    const float maxLife = ps.getLife() + std::fabs(ps.getLifeVar());
    const float elapsed = emitted + idleTime(ps, maxLife);
    // With rate 10, 5 s elapsed, a longest life of 2 s and 15 particles at most, born is 51; the
    // cap gives 36 and the age limit 30, so the loop runs from 36 to 50.
    const long first = std::max(0L, std::max(born - long(std::max(1, ps.getTotalParticles())),
                                             long(std::floor((elapsed - maxLife) * rate))));
    Texture2D* texture = pictureFile(ps.getTextureFile());
    const Rgb tint = ps.getDisplayedColor();
    const float opacity = float(ps.getDisplayedOpacity()) / 255.0f;
    for (long i = first; i < born; ++i) {
        const std::uint32_t n = std::uint32_t(i);
        const float age = elapsed - float(i) / rate;
        const float life = ps.getLife() + ps.getLifeVar() * spread(n, 0);
        // A variance larger than the life can make life zero or negative; skipping it here keeps
        // age / life valid and t below 1.
        if (age < 0 || life <= 0 || age >= life) continue;
        const float t = age / life;
        const float angle = (ps.getAngle() + ps.getAngleVar() * spread(n, 1)) * 3.14159265f / 180.0f;
        const float speed = ps.getSpeed() + ps.getSpeedVar() * spread(n, 2);
        const Vec2 start(ps.getPosVar().x * spread(n, 3), ps.getPosVar().y * spread(n, 4));
        const Vec2 g = ps.getGravity();
        // Position follows directly from age, so skipped frames do not alter the path.
        const Vec2 p(start.x + std::cos(angle) * speed * age + 0.5f * g.x * age * age,
                     start.y + std::sin(angle) * speed * age + 0.5f * g.y * age * age);
        const float size = std::max(0.0f, ps.getStartSize() + (ps.getEndSize() - ps.getStartSize()) * t);
        if (size <= 0) continue;
        const Rgba& c0 = ps.getStartColor();
        const Rgba& c1 = ps.getEndColor();
        Rgba c(lerp8(c0.r, c1.r, t), lerp8(c0.g, c1.g, t), lerp8(c0.b, c1.b, t), lerp8(c0.a, c1.a, t));
        c = Rgba(uint8_t(c.r * tint.r / 255), uint8_t(c.g * tint.g / 255), uint8_t(c.b * tint.b / 255),
                 uint8_t(std::lround(float(c.a) * opacity)));
        const Rect quad(p.x - size / 2, p.y - size / 2, size, size);
        if (texture)
            renderer.drawTexture(nodeToWorld, *texture, Rect(Vec2(), texture->getContentSize()), false, quad, c,
                                 ps.getBlendFunc());
        else
            renderer.drawSolidRect(nodeToWorld, quad, c, ps.getBlendFunc());
    }
}

} // namespace desktop
} // namespace engine
