#pragma once
// A particle emitter. Headless it is state only: the emitter settings, whether it is
// active and how long it has run; the desktop draws a simple emitter from them.
//
// Timing: while running, an emitter with a duration >= 0 stops emitting after that
// many seconds; one set to remove itself on finish leaves its parent once its last
// particles would have died (duration + life + lifeVar). A duration of -1 emits forever.

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;

    static ParticleSystem* create();
    // Settings from a particle-editor property list (keys in engine/docs/render.md).
    // A missing or malformed file gives an inactive emitter without settings and a log line.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);

    bool init() override;
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    // Particles per second.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    void setTotalParticles(int count) { totalParticles_ = count; }
    int getTotalParticles() const { return totalParticles_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    const Vec2& getPosVar() const { return posVar_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setStartColor(const Rgba& color) { startColor_ = color; }
    const Rgba& getStartColor() const { return startColor_; }
    void setEndColor(const Rgba& color) { endColor_ = color; }
    const Rgba& getEndColor() const { return endColor_; }
    void setTextureFile(const std::string& file) { textureFile_ = file; }
    const std::string& getTextureFile() const { return textureFile_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish_ = value; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    bool isActive() const { return active_; }
    // Seconds of emission since the last reset.
    float getElapsed() const { return elapsed_; }
    void stopSystem();
    void resetSystem();

    void onEnter() override;
    void update(float dt) override;

protected:
    ParticleSystem() = default;

private:
    float emissionRate_ = 0;
    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float life_ = 0;
    float lifeVar_ = 0;
    float angle_ = 0;
    float angleVar_ = 0;
    float speed_ = 0;
    float speedVar_ = 0;
    Vec2 gravity_;
    Vec2 posVar_;
    float startSize_ = 0;
    float endSize_ = 0;
    Rgba startColor_;
    Rgba endColor_;
    std::string textureFile_;
    BlendFunc blend_ = BlendFunc::additive();
    bool autoRemoveOnFinish_ = false;
    bool active_ = true;
    float elapsed_ = 0;
    float sinceStop_ = 0;
};

} // namespace engine
