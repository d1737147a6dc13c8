#pragma once
// The root of the game scene: a background, the board layer (`MainGame`, depth 1, named
// "MainGame") and the HUD (depth 2, named "Hud"). The opener makes the layer (two-step
// creation), calls replaceScene, then newGame with the level it built, whose creation
// reference the board layer takes over. The back key does nothing during play.

#include "engine/scene/Layer.h"

class Hud;
class Level;
class MainGame;

class LayerGamePlay : public engine::Layer {
public:
    MainGame* mainGame = nullptr;  // a child of this layer
    Hud* hud = nullptr;            // a child of this layer

    // The running scene holds a "LayerGamePlay".
    static bool have();

    bool init() override;
    void onEnter() override;
    void onKeyReleased(engine::KeyCode keyCode) override;

    // A new scene holding this layer (depth 1, "LayerGamePlay") becomes the running scene.
    void replaceScene(bool unused = false);
    // Starts the level; with showGoal the goal popup opens over it.
    void newGame(Level* level, bool showGoal);
};
