// The two effects every rule shows: a floating score label and a delayed effect layout.
#include "match/AlgorithmGame.h"

#include "board/Factory.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "match/Hud.h"
#include "services/Sound.h"

#include <string>

namespace {

constexpr const char* kScoreFont = "fonts/font_score_show.fnt";
// How long an effect layout stays on the board, in seconds.
constexpr float kEffectLife = 0.5f;

// The label colour of a score; false for the font's own colour.
bool scoreColour(int score, engine::Rgb& colour) {
    struct Band {
        int from;
        engine::Rgb colour;
    };
    static const Band bands[] = {
        {750, {255, 13, 0}},  {450, {158, 0, 255}}, {400, {255, 0, 170}}, {350, {255, 135, 0}},
        {300, {144, 255, 0}}, {250, {0, 255, 56}},  {200, {0, 255, 164}},
    };
    for (const Band& band : bands) {
        if (score >= band.from) {
            colour = band.colour;
            return true;
        }
    }
    return false;
}

} // namespace

void AlgorithmGame::addLabelScore(int score, const engine::Vec2& position, float delay) {
    if (score < 1) return;
    if (hud) hud->setValueAttr("score", hud->getValueAttr("score", engine::Value(0)) + score);
    if (!effectNode) return;
    engine::Label* label = engine::Label::createWithBMFont(kScoreFont, std::to_string(score));
    engine::Rgb colour;
    if (scoreColour(score, colour)) label->setColor(colour);
    label->setPosition(position);
    label->setScale(0);
    effectNode->addChild(label, 2);
    label->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::ScaleTo::create(0, 1.2f),
                                              engine::MoveBy::create(0.1f, engine::Vec2(0, 10)),
                                              engine::DelayTime::create(0.2f), engine::FadeOut::create(0.1f),
                                              engine::RemoveSelf::create()));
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
