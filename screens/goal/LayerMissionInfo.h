#pragma once
// Stand-in of the level-goal popup: over a running game it only refers to the game's level.

#include "screens/popups/StandInPopup.h"

class Level;

class LayerMissionInfo : public StandInPopup {
public:
    LayerMissionInfo() : StandInPopup("LayerMissionInfo") {}
    static bool have() { return haveNamed("LayerMissionInfo"); }
    void setup(Level* level) { level_ = level; }
    Level* level() const { return level_; }

private:
    Level* level_ = nullptr;
};
