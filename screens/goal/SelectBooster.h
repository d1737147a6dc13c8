#pragma once
// Stand-in of the row of pre-level boosters in the level-goal popup: it keeps what the
// popup hands it (callbacks, the popup's `out`, the tutorial) and the boosters marked so
// far, in the order marked. It offers no booster yet, so nothing is ever marked.

#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class TutorialBooster;

class SelectBooster : public engine::Node {
public:
    // The popup's callbacks followed by its `in`: run by the booster store the row opens.
    std::vector<std::function<void()>> callbacks;
    // The popup's `out` (answers the clip's length).
    std::function<float()> parentOut;
    TutorialBooster* tutorial = nullptr;  // a child of the popup
    // Booster keys in the order they were marked.
    std::vector<std::string> chosenItems;

    // The booster button of `key` in the row; null when the row has none.
    engine::Node* getItemBoosterNode(const std::string& key) const;
};
