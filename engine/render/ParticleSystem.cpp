/*
 * Holds emitter settings and runs the clock that ends an emitter; no single particle is simulated
 * here. Settings come from the defaults, the setters or a dictionary. Entering the scene schedules
 * update, which counts elapsed_ while active and sinceStop_ afterwards, until the node may remove
 * itself.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/render/Plist.h"

#include <algorithm>

namespace engine {
namespace {

float number(const ValueMap& map, const char* key, float fallback = 0) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

uint8_t channel(const ValueMap& map, const std::string& key) {
    // A missing channel counts as 1, so a colour absent from the file becomes opaque white.
    float v = number(map, key.c_str(), 1.0f);
    // Clamped first because the cast cannot hold values outside 0 to 255; adding 0.5 rounds, so
    // 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

Rgba colour(const ValueMap& map, const std::string& prefix) {
    return Rgba(channel(map, prefix + "Red"), channel(map, prefix + "Green"), channel(map, prefix + "Blue"),
                channel(map, prefix + "Alpha"));
}

} // namespace

ParticleSystem* ParticleSystem::create() {
    auto* system = new ParticleSystem();
    system->init();
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = create();
    ValueMap dictionary;
    if (!plist::readDictionary(plistFile, dictionary)) {
        log("ParticleSystem: particle file \"%s\" is missing or malformed", plistFile.c_str());
        // Life is still 0 here, so with auto-removal on, the first update under a parent takes the
        // node out.
        system->active_ = false;
        return system;
    }
    // The slash is kept because the texture name is appended directly: "fx/fire.plist" gives
    // "fx/".
    size_t slash = plistFile.find_last_of('/');
    system->initWithDictionary(dictionary, slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    ParticleSystem* system = create();
    system->setTotalParticles(count);
    return system;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& dirname) {
    totalParticles_ = static_cast<int>(number(d, "maxParticles"));
    duration_ = number(d, "duration", DURATION_INFINITY);
    life_ = number(d, "particleLifespan");
    lifeVar_ = number(d, "particleLifespanVariance");
    angle_ = number(d, "angle");
    angleVar_ = number(d, "angleVariance");
    speed_ = number(d, "speed");
    speedVar_ = number(d, "speedVariance");
    gravity_ = Vec2(number(d, "gravityx"), number(d, "gravityy"));
    posVar_ = Vec2(number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey"));
    startSize_ = number(d, "startParticleSize");
    endSize_ = number(d, "finishParticleSize");
    startColor_ = colour(d, "startColor");
    endColor_ = colour(d, "finishColor");
    // The current factor is the fallback, so a missing key leaves it unchanged.
    blend_.src = static_cast<unsigned>(number(d, "blendFuncSource", float(blend_.src)));
    blend_.dst = static_cast<unsigned>(number(d, "blendFuncDestination", float(blend_.dst)));
    // Editors save the rate implicitly: enough particles to keep the pool full.
    emissionRate_ = d.count("emissionRate") ? number(d, "emissionRate")
                                            : (life_ > 0 ? float(totalParticles_) / life_ : 0.f);
    auto texture = d.find("textureFileName");
    if (texture != d.end() && !texture->second.asString().empty())
        textureFile_ = dirname + texture->second.asString();
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    // Stopping again restarts the wait before auto-removal.
    sinceStop_ = 0;
}

void ParticleSystem::resetSystem() {
    // Restarts the clocks only; settings stay, and update is not scheduled here.
    active_ = true;
    elapsed_ = 0;
    sinceStop_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // A negative duration never stops by itself; 0 stops on the first update. The wait starts
        // with the following update.
        if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
        return;
    }
    sinceStop_ += dt;
    // Waits out the longest possible life: life 2 with variance 0.5 leaves 2.5 seconds after the
    // stop.
    if (autoRemoveOnFinish_ && sinceStop_ >= life_ + lifeVar_ && getParent()) {
        unscheduleUpdate();
        // Keep this last: the parent may hold the final reference, so members must not be touched
        // afterwards.
        removeFromParentAndCleanup(true);
    }
}

} // namespace engine
