#pragma once
// The move tutorial of a level (its map's object group "tg"): step by step, a message and
// as a rule a path of cells lit through a dark overlay, with a hand tracing it. The board
// lets a chain start and grow only along the path, and resolves it only when it follows
// the whole path; a step without a path is closed by the next touch on the board.
//
// A child of the board root that scrolls with the board, so it works in the cells'
// coordinates; the overlay starts at (-1000, -1000) and covers the board four times over.

#include "match/MatchScreens.h"
#include "screens/tutorial/TutorialOverlay.h"

#include <string>
#include <vector>

class TutorialGame : public MoveTutorial {
public:
    struct Step {
        std::string text;                // a key of the localised texts
        std::vector<engine::Vec2> cells;  // the path, in chain order; empty for a message only
    };

    bool init() override;
    void setup(Level* level) override;
    void loadTut(const engine::ValueVector& objects) override;
    bool show() override;
    // Fades the step out; the tutorial counts as visible until the fade has ended (0.5 s).
    void hide() override;
    bool checkTileInTut(const engine::Vec2& cell, int index) override;
    std::vector<engine::Vec2> stepCells() const override { return stepCells_; }

    const std::vector<Step>& steps() const { return steps_; }
    const std::string& stepText() const { return stepText_; }
    // The step is fading out (still counted as visible).
    bool fading() const { return fading_; }
    const tutorial_overlay::Parts& parts() const { return parts_; }

private:
    tutorial_overlay::Parts parts_;
    std::vector<Step> steps_;
    Level* level_ = nullptr;
    std::string stepText_;
    std::vector<engine::Vec2> stepCells_;
    bool fading_ = false;
};
