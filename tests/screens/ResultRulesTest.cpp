// The pure rules of the result screens: count-up steps and frames, stars strictly above
// their thresholds, milestone boosters.
#include "screens/popups/ResultRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Table-driven checks of the result_rules functions, with no engine, screen or save file behind
// them. The count-up test asks for the step once, then feeds each shown value back into
// countUpNext until it reaches the score, counting the frames. The star and booster tests are
// single calls on both sides of a limit.
TEST(ResultRules, CountUpStepsAndFrames) {
    struct Case {
        int score, step, frames;
    };
    // The steps fit a hundredth of the score, rounded down, with a minimum of 5: 499 gives 4,
    // raised to 5, and 12345 gives 123.
    for (const Case& c : std::vector<Case>{{0, 5, 0}, {12, 5, 3}, {499, 5, 100}, {500, 5, 100}, {501, 5, 101},
                                           {12345, 123, 101}, {100000, 1000, 100}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(result_rules::countUpStep(c.score), c.step);
        int shown = 0, frames = 0;
        // The 1000-frame cap turns a count that overshoots or stalls into a failure instead of a
        // hang. Score 12 runs 5, 10, 12, which is 3 frames.
        while (shown != c.score && frames < 1000) {
            shown = result_rules::countUpNext(shown, c.score, c.step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(ResultRules, StarsNeedAScoreStrictlyAboveTheThreshold) {
    struct Case {
        std::vector<int> thresholds;
        int score, stars;
    };
    // Equality earns nothing: 100 against a threshold of 100 gives 0 stars, 101 gives 1.
    for (const Case& c : std::vector<Case>{{{100, 200, 300}, 250, 2},
                                           {{100, 200, 300}, 100, 0},
                                           {{100, 200, 300}, 101, 1},
                                           {{100, 200, 300}, 301, 3},
                                           {{100, 200, 300}, 0, 0},
                                           {{}, 500, 0}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(result_rules::starsEarned(c.thresholds, c.score), c.stars);
    }
}

TEST(ResultRules, MilestoneGifts) {
    EXPECT_STREQ(result_rules::milestoneBooster(5), "watersplash");
    EXPECT_STREQ(result_rules::milestoneBooster(10), "colorburst");
    EXPECT_STREQ(result_rules::milestoneBooster(20), "rainbowjelly");
    EXPECT_STREQ(result_rules::milestoneBooster(40), "crossblast");
    EXPECT_STREQ(result_rules::milestoneBooster(6), "");
}

} // namespace
