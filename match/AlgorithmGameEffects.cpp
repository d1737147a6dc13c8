// The two effects every rule shows: a floating score label and a delayed effect layout.
#include "match/AlgorithmGame.h"

#include "board/Factory.h"
#include "engine/actions/Actions.h"
#include "engine/render/ParticleSystem.h"
#include "match/Hud.h"
#include "services/Sound.h"

#include <string>

namespace {

// How long an effect layout stays on the board, in seconds.
constexpr float kEffectLife = 0.5f;

} // namespace

void AlgorithmGame::addLabelScore(int score, const engine::Vec2& position, float delay) {
    if (score < 1) return;
    if (hud) hud->setValueAttr("score", hud->getValueAttr("score", engine::Value(0)) + score);
    if (!effectNode) return;
    scoreLabels.show(effectNode, score, position, delay);
}

void AlgorithmGame::addParticleNode(const std::string& layoutPath, const std::string& soundKey,
                                    const engine::Vec2& position, float delay, int emissionRate) {
    engine::Node* target = effectNode;
    if (!target) return;
    // The step is an action of the effect node, so it dies with the board layer.
    auto show = [target, layoutPath, soundKey, position, emissionRate] {
        if (!soundKey.empty()) Sound::share()->PlaySoundEffect(soundKey, false);
        // An object without an effect (or with one that cannot be loaded) only sounds.
        if (layoutPath.empty()) return;
        engine::Node* effect = Factory::getNodeCSB(layoutPath, false);
        if (!effect) return;
        if (effect->getParent()) effect->removeFromParentAndCleanup(false);
        effect->setPosition(position);
        target->addChild(effect, 1);
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(kEffectLife),
                                                   engine::RemoveSelf::create(true)));
        if (emissionRate > 0)
            for (engine::Node* child : effect->getChildren())
                if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child))
                    particles->setEmissionRate(static_cast<float>(emissionRate));
    };
    target->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(show)));
}
