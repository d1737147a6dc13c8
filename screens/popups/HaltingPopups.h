#pragma once
// Stand-ins of the popups that halt play, under the names of the screens that replace
// them: pause and quit, out of moves and out of time, level lost and level won.

#include "screens/popups/StandInPopup.h"

class Hud;
class Level;

STAND_IN_POPUP(LayerPause);
STAND_IN_POPUP(LayerGamePlayQuit);
STAND_IN_POPUP(LayerGamePlayOutOfMove);
STAND_IN_POPUP(LayerGamePlayOutOfTime);

// The level-lost and level-won screens: they read the level's HUD and level.
class LayerResultStandIn : public StandInPopup {
public:
    using StandInPopup::StandInPopup;
    void setupUi(Hud* hud, Level* level) {
        hud_ = hud;
        level_ = level;
    }
    Hud* hud() const { return hud_; }
    Level* level() const { return level_; }

private:
    Hud* hud_ = nullptr;
    Level* level_ = nullptr;
};

class LayerGameOver : public LayerResultStandIn {
public:
    LayerGameOver() : LayerResultStandIn("LayerGameOver") {}
    static bool have() { return haveNamed("LayerGameOver"); }
};

class LayerEndGame : public LayerResultStandIn {
public:
    LayerEndGame() : LayerResultStandIn("LayerEndGame") {}
    static bool have() { return haveNamed("LayerEndGame"); }
};
