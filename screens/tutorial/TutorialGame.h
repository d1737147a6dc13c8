#pragma once
// Stand-in of the move tutorial: it keeps the level's steps but shows none, so every cell
// may start or join a chain.

#include "match/MatchScreens.h"

class TutorialGame : public MoveTutorial {
public:
    void loadTut(const engine::ValueVector& steps) override { steps_ = steps; }
    const engine::ValueVector& steps() const { return steps_; }

private:
    engine::ValueVector steps_;
};
