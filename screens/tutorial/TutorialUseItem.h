#pragma once
// Stand-in of the item (booster) tutorial overlay: it keeps its steps and stays hidden.

#include "match/MatchScreens.h"

class TutorialUseItem : public ItemTutorial {
public:
    void loadTut(const engine::ValueVector& steps) override { steps_ = steps; }
    const engine::ValueVector& steps() const { return steps_; }

private:
    engine::ValueVector steps_;
};
