#pragma once
// The floating score labels of the rules. A big clear shows hundreds at once, so a label
// that has run its course goes back to a small spare store with its actions and shows the
// next score instead of a new label being built. A label on the board belongs to its parent
// alone: when the board layer's effect node goes, its labels go with it.

#include "engine/base/Geometry.h"

#include <cstddef>
#include <vector>

namespace engine {
class Node;
} // namespace engine

class ScoreLabelPool {
public:
    ScoreLabelPool();
    ~ScoreLabelPool();
    ScoreLabelPool(const ScoreLabelPool&) = delete;
    ScoreLabelPool& operator=(const ScoreLabelPool&) = delete;

    // Puts the score on `parent` at `position` (depth 2): hidden for `delay` seconds, then it
    // pops up, rises, fades and leaves.
    void show(engine::Node* parent, int score, const engine::Vec2& position, float delay);

    std::size_t spareCount() const { return spare_.size(); }

private:
    class ScoreLabel;
    void giveBack(ScoreLabel* label);

    std::vector<ScoreLabel*> spare_;  // retained, detached
};
