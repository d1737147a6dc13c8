#pragma once
// The pure rules of the level-lost and level-won screens.

#include <vector>

namespace result_rules {

// The count-up's increment per frame: 5 below 500, else a hundredth of the score.
inline int countUpStep(int levelScore) { return levelScore < 500 ? 5 : levelScore / 100; }

// One frame of the count-up: the step added, capped at the target.
inline int countUpNext(int shown, int target, int step) {
    if (shown == target) return shown;
    const int next = shown + step;
    return next > target ? target : next;
}

// Stars earned: thresholds walked in order while the score is strictly above them.
inline int starsEarned(const std::vector<int>& thresholds, int score) {
    int stars = 0;
    for (int threshold : thresholds) {
        if (score <= threshold) break;
        ++stars;
    }
    return stars;
}

// Coins paid for each new star.
constexpr int kCoinsPerNewStar = 10;
// The booster a first win of a milestone level sets to kMilestoneGift ("" for other levels).
inline const char* milestoneBooster(int level) {
    switch (level) {
    case 5: return "watersplash";
    case 10: return "colorburst";
    case 20: return "rainbowjelly";
    case 40: return "crossblast";
    default: return "";
    }
}
constexpr int kMilestoneGift = 5;

} // namespace result_rules
