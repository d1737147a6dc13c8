#pragma once
// Stand-in of the booster tutorial of the level-goal popup: it keeps the booster it would
// teach and its links, and shows nothing (the row offers no booster button to point at).

#include "engine/scene/Node.h"

#include <string>

class SelectBooster;

class TutorialBooster : public engine::Node {
public:
    std::string itemKey;
    std::string message;
    SelectBooster* selectBooster = nullptr;  // not owned
    engine::Node* playButton = nullptr;      // not owned
    // The tutorial has moved on to the play button.
    bool atPlayStep = false;

    void setup() {}
    // Points at the booster button; with no button the tutorial stays hidden.
    void showItemBoost(engine::Node* boosterButton) {
        if (boosterButton) setVisible(true);
    }
};
