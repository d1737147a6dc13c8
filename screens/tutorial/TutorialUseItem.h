#pragma once
// The item tutorial of a level (its map's object group "tui"): at the start of a new game
// it gives one booster of the step's kind, lights that booster's slot in the HUD and, when
// the step names a cell in the shown window, that cell too, with a hand sliding from the
// slot to the cell (or bobbing on the slot). While it shows, board chains are refused and
// only its booster answers; applying the booster hides it. Only the first step is shown.
//
// A child of the HUD, in the screen's coordinates.

#include "engine/base/Value.h"
#include "match/MatchScreens.h"
#include "screens/tutorial/TutorialOverlay.h"

#include <vector>

class TutorialUseItem : public ItemTutorial {
public:
    bool init() override;
    void setup(Level* level, Hud* hud) override;
    void setBoardNode(engine::Node* boardNode) override { boardNode_ = boardNode; }
    void loadTut(const engine::ValueVector& objects) override;
    bool show() override;
    void hide() override { setVisible(false); }
    bool checkItemInTutorial(const std::string& key) override;
    bool checkItemInTutorial(const engine::Vec2& cell) override;

    // Steps left, each with "text", "key" and "coord" (the target cell as point text).
    const std::vector<engine::ValueMap>& steps() const { return steps_; }
    const engine::ValueMap& currentStep() const { return currentStep_; }
    const tutorial_overlay::Parts& parts() const { return parts_; }

private:
    std::string stepValue(const char* key) const;

    std::vector<engine::ValueMap> steps_;
    engine::ValueMap currentStep_;
    tutorial_overlay::Parts parts_;
    engine::Node* boardNode_ = nullptr;
    Level* level_ = nullptr;
    Hud* hud_ = nullptr;
};
