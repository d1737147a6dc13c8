#pragma once
// The first scene: a white screen with the splash picture for one second. At half a
// second the texts load and, for a player who has a star on level 1, the menu's scene is
// built (its music and events start then, under the splash); from one second on the
// splash hands over once: to that menu, or straight into level 1 (no goal popup).

#include "engine/scene/LayerColor.h"

namespace engine {
class Scene;
}

class SplashLayer : public engine::LayerColor {
public:
    static constexpr const char* kPicture = "res/splash.png";
    static constexpr float kPrepareAt = 0.5f;
    static constexpr float kHandOverAt = 1.0f;

    // A new scene holding one new, initialised splash layer.
    static engine::Scene* createScene();

    ~SplashLayer() override;
    bool init() override;
    void update(float dt) override;

    float elapsed = 0;
    bool prepared = false;
    bool replaced = false;
    engine::Scene* menuScene = nullptr;  // one reference held while the splash lives

private:
    void prepare();
    void handOver();
};
