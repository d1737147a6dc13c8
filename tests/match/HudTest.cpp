// The HUD: the score counter, the bar and stars, the limit as moves, "M:SS" or "N/A",
// the mission counters and values, the gem-connect steps and the pause button.
#include "MatchTestSupport.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"

#include <algorithm>

namespace {

// Drives the HUD through its own methods and compares label texts, node visibility, bar
// percentages and played clips with worked values. Most tests start a level and step a frame, then
// feed scores, limits or mission counts in by hand, so the result does not depend on play. Some
// rewrite the level's stars or missions first; they must then call setLevel and reset before the
// HUD is read. The mission flag in the shared rules object changes both the counter's speed and
// the pause button, so tests put it back when later checks need it.
std::string scoreText(Hud* hud) { return hud->labels.at("score")->getString(); }

// Counts exact matches in the list of played clips. The list keeps growing, so a test clears it
// first to count only its own clips.
int clipCount(const std::string& entry) {
    const auto clips = harness::clipsPlayed();
    return int(std::count(clips.begin(), clips.end(), entry));
}

} // namespace

TEST_F(MatchTest, ScoreCounterClimbsAHundredAFrameOrThreeHundredOnceWon) {
    ASSERT_TRUE(startLevel(1));
    step();
    for (bool won : {false, true}) {
        SCOPED_TRACE(won);
        board()->resetGame();
        step();
        EXPECT_EQ(scoreText(hud()), "0") << "a replay shows 0 at once";
        // The flag is set after the reset and before the first update, because it decides how far
        // each update moves the counter.
        AlgorithmGame::getInstance()->missionComplete = won;
        hud()->setValueAttr("score", 1250);
        const int stepSize = won ? 300 : 100;
        std::vector<std::string> shown;
        // The limit of 20 updates ends the loop if the counter stalls below its target.
        for (int i = 0; i < 20 && hud()->displayedScore < 1250; ++i) {
            // Passes zero seconds, which shows that the counter climbs by a fixed amount per
            // update whatever time has passed.
            hud()->updateUI(0);
            shown.push_back(scoreText(hud()));
        }
        // Rounds up, since the last step is cut short at the score: 1250 takes 13 updates at 100
        // or 5 at 300, and both end by moving from 1200 to 1250.
        EXPECT_EQ(int(shown.size()), (1250 + stepSize - 1) / stepSize);
        EXPECT_EQ(shown.front(), std::to_string(stepSize));
        EXPECT_EQ(shown.back(), "1250");
        // The bar is measured against the last star threshold, so 1250 of 3000 fills about 41.7
        // percent.
        EXPECT_FLOAT_EQ(hud()->pbarScore->getPercent(), 1250.0f / 3000 * 100);
        // The rules object is shared, so the flag is put back for the code that runs next.
        AlgorithmGame::getInstance()->missionComplete = false;
    }
}

TEST_F(MatchTest, StarsNeedAScoreStrictlyAboveTheirThreshold) {
    ASSERT_TRUE(startLevel(1));  // thresholds 1000, 2000, 3000
    step();
    ASSERT_EQ(hud()->starNodes.size(), 3u);
    // Stars stand along the bar in proportion to their thresholds: 1000 of 3000 is a third of its
    // width.
    EXPECT_FLOAT_EQ(hud()->starNodes[0]->getPositionX(), hud()->pbarScore->getContentSize().width / 3);
    harness::clearClipsPlayed();
    hud()->displayedScore = 1000;
    hud()->showStars();
    EXPECT_TRUE(hud()->shownStars.empty());
    hud()->displayedScore = 1001;
    hud()->showStars();
    EXPECT_EQ(hud()->shownStars.size(), 1u);
    // A second call at the same score must neither add a star nor play its clip again.
    hud()->showStars();
    EXPECT_EQ(clipCount("star show"), 1) << "each star's clip plays once";
    // From 900 to 3100 in one frame: all three.
    board()->resetGame();
    harness::clearClipsPlayed();
    hud()->displayedScore = 900;
    hud()->setValueAttr("score", 3100);
    // One update now carries the counter from 3000 to 3100. The first two thresholds were passed
    // without a check, so this single update has to show all three stars.
    hud()->displayedScore = 3000;
    hud()->updateUI(0);
    EXPECT_EQ(hud()->shownStars.size(), 3u);
    // The first star was already shown before the reset, so three clips also prove that the reset
    // forgets shown stars.
    EXPECT_EQ(clipCount("star show"), 3);
    // 3100 of 3000 would be over 103 percent, so the bar is held at 100.
    EXPECT_FLOAT_EQ(hud()->pbarScore->getPercent(), 100);
}

TEST_F(MatchTest, StarListsOutsideTheSupportedShapeDrawAtMostThreeAndNeverDivideByZero) {
    ASSERT_TRUE(startLevel(1));
    step();
    // An empty list has no last threshold to divide by, and in the second list the last one is
    // zero. The third list has more entries than there are stars.
    const std::vector<std::vector<int>> lists = {{}, {500, 0}, {100, 200, 300, 400, 500}};
    for (const auto& stars : lists) {
        SCOPED_TRACE(stars.size());
        level()->stars = stars;
        // The HUD is given the level again because its stars were changed after it was first set
        // up.
        hud()->setLevel(level());
        hud()->reset();
        hud()->setValueAttr("score", 450);
        for (int i = 0; i < 6; ++i) hud()->updateUI(0);
        // With the five-entry list a score of 450 passes four thresholds, so the limit of three is
        // really put to the test.
        EXPECT_LE(hud()->shownStars.size(), 3u);
        const float percent = hud()->pbarScore->getPercent();
        // Both comparisons are false for a NaN, so this also catches a zero divided by zero.
        EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
        EXPECT_LE(hud()->starThresholds().size(), 3u);
    }
    // Three further setLevel calls must reuse or replace the star nodes and not add to them.
    EXPECT_EQ(hud()->starNodes.size(), 3u);
}

TEST_F(MatchTest, LimitTexts) {
    struct Case {
        int level;
        std::string title;
        std::string start;
    };
    for (const Case& c : {Case{1, "MOVES", "20"}, Case{2, "TIMES", "1:30"}, Case{5, "MOVES", "N/A"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(startLevel(c.level));
        step();
        EXPECT_EQ(hud()->typeMapTitleT->getString(), c.title);
        EXPECT_EQ(hud()->typeValue->getString(), c.start);
        // On level 5 only the visibility changes: the title's text still reads MOVES while
        // typeMapTitle is hidden.
        EXPECT_EQ(hud()->typeMapTitle->isVisible(), c.level != 5);
    }
    // A time level: 89.5 s shows 1:29, and the copy follows within 0.1 s; never below 0:00.
    ASSERT_TRUE(startLevel(2));
    step();
    // The amount is taken away from the limit: 90 - 0.5 leaves 89.5 seconds, and the text drops
    // the fraction.
    hud()->updateTypeMap("time", 0.5f);
    EXPECT_EQ(hud()->typeValue->getString(), "1:29");
    // Seven frames of 1/64 s make about 0.109 s, just past the copy's 0.1 s delay. The clock only
    // falls to about 89.39, so the text is still 1:29.
    runFrames(7, 1.0f / 64);
    EXPECT_EQ(hud()->typeValueT->getString(), "1:29");
    hud()->updateTypeMap("time", 500);
    EXPECT_EQ(hud()->typeValue->getString(), "0:00");
    EXPECT_FLOAT_EQ(hud()->typeMapValue, 0);
    hud()->updateTypeMap("moves", 3);
    EXPECT_FLOAT_EQ(hud()->typeMapValue, 0) << "a time level ignores moves";
    // A moves level: the clock changes nothing; bought moves add.
    ASSERT_TRUE(startLevel(1));
    step();
    hud()->updateTypeMap("moves", 20);
    hud()->update(1.0f);
    EXPECT_EQ(hud()->typeValue->getString(), "0");
    // Amounts are subtracted, so a negative one adds moves: 0 - (-5) = 5.
    hud()->updateTypeMap("moves", -5);
    EXPECT_EQ(hud()->typeValue->getString(), "5");
    // A level of no limit kind never counts down.
    ASSERT_TRUE(startLevel(5));
    step();
    hud()->updateTypeMap("moves", 1);
    hud()->update(1.0f);
    EXPECT_EQ(hud()->typeValue->getString(), "N/A");
}

TEST_F(MatchTest, MissionCountersAndValues) {
    ASSERT_TRUE(startLevel(5));  // gem-connect steps [red 5, blue 3, red 4] and slime
    step();
    ASSERT_TRUE(hud()->missionNodes.count("gemconnect"));
    ASSERT_TRUE(hud()->missionNodes.count("slime"));
    // The layout depends on the mission's value as well as its kind: cages have separate layouts
    // for 1 and 3, and 7 gets the general one.
    EXPECT_EQ(Hud::missionLayoutFor("cage", engine::Value("1")), "cos/mission/cage_0.csb");
    EXPECT_EQ(Hud::missionLayoutFor("cage", engine::Value("3")), "cos/mission/cage_1.csb");
    EXPECT_EQ(Hud::missionLayoutFor("cage", engine::Value("7")), "cos/mission/cage.csb");
    EXPECT_EQ(Hud::missionLayoutFor("bottle", engine::Value(1)), "");
    // Slime is counted over the whole map.
    EXPECT_EQ(hud()->getValueAttr("slime", engine::Value(1)), 0);
    // The object goes straight into the tile without telling the HUD, so the new count must come
    // from looking at the map.
    level()->tileAt(0, 0)->addObject(AttrMap{{"type", "slime"}, {"name", "slime"}});
    EXPECT_EQ(hud()->getValueAttr("slime", engine::Value(1)), 1);
    hud()->updateStateMission("slime", 1);
    EXPECT_EQ(hud()->labels.at("slime")->getString(), "1");
    hud()->updateStateMission("slime", 0);
    // At zero the number is emptied and the complete mark takes its place. Resetting the HUD hides
    // the mark again.
    EXPECT_EQ(hud()->labels.at("slime")->getString(), "");
    EXPECT_TRUE(hud()->missionNodes.at("slime")->getChildByName("complete")->isVisible());
    hud()->reset();
    EXPECT_FALSE(hud()->missionNodes.at("slime")->getChildByName("complete")->isVisible());

    // Gem-connect: the walk over [red 5, blue 3, red 4].
    const auto& steps = level()->missions.at("gemconnect").asValueVector();
    ASSERT_EQ(steps.size(), 3u);
    // Recolours the first n cells of row 1 and returns them as a chain. Each of those cells must
    // hold a gem, because it is used without a null check. The colours stay on the board, so a
    // later call paints over an earlier one.
    auto chainOf = [this](const std::string& colour, int n) {
        engine::RefVector<MTile> cells;
        for (int c = 0; c < n; ++c) {
            MTile* tile = cell(c, 1);
            tile->getChild<Gem*>()->changeAttrBase(colour);
            cells.pushBack(tile);
        }
        return cells;
    };
    // Each step is a map from one colour to a chain length, so its first key is the colour.
    const std::string red = steps[0].asValueMap().begin()->first;
    const std::string blue = steps[1].asValueMap().begin()->first;
    hud()->checkMissionConnectGem(chainOf(red, 4));
    // Four reds fall short of the first step's five. They do not count for the later step of four
    // either, so the result stays 0.
    EXPECT_EQ(hud()->getValueAttr("gemconnect", level()->missions.at("gemconnect")), 0);
    hud()->checkMissionConnectGem(chainOf(blue, 3));
    // The blue step counts although the red step before it is still open.
    EXPECT_EQ(hud()->getValueAttr("gemconnect", level()->missions.at("gemconnect")), 1);
    hud()->checkMissionConnectGem(chainOf(red, 5));
    // The count rises by two: with a red chain of five, both red steps are met, the one of five
    // and the one of four.
    EXPECT_EQ(hud()->getValueAttr("gemconnect", level()->missions.at("gemconnect")), 3);
    hud()->updateStateMission("gemconnect", 2);
    // The text uses the count passed in, here 2, and not the 3 reached above. The total is the
    // number of steps.
    EXPECT_EQ(hud()->labels.at("gemconnect")->getString(), "2/3");
    hud()->updateStateMission("gemconnect", 3);
    EXPECT_EQ(hud()->labels.at("gemconnect")->getString(), "");
    EXPECT_TRUE(hud()->missionNodes.at("gemconnect")->getChildByName("complete")->isVisible());
}

TEST_F(MatchTest, PauseButtonRefusalsAndTheFirstPlayOfLevelOne) {
    ASSERT_TRUE(startLevel(1));
    step();
    EXPECT_FALSE(hud()->btnMenu->isVisible()) << "the first play of level 1 has no pause button";
    // Shown by hand so that a hidden button cannot be the reason for the refusals below.
    hud()->btnMenu->setVisible(true);
    auto pause = [this] { hud()->cb_pause(hud()->btnMenu, engine::ui::TouchEventType::ENDED); };
    // Only the end of a touch counts as a click; its start opens nothing.
    hud()->cb_pause(hud()->btnMenu, engine::ui::TouchEventType::BEGAN);
    EXPECT_TRUE(popupsOpened.empty());
    hud()->itemTutorial->setVisible(true);
    pause();
    EXPECT_TRUE(popupsOpened.empty());
    // Each obstacle is removed before the next is set, so every refusal has a single cause.
    hud()->itemTutorial->setVisible(false);
    AlgorithmGame::getInstance()->missionComplete = true;
    pause();
    EXPECT_TRUE(popupsOpened.empty());
    AlgorithmGame::getInstance()->missionComplete = false;
    pause();
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerPause"});
    pause();
    EXPECT_EQ(popupsOpened.size(), 1u) << "refused while a halting popup is open";
}

// Checks the two directions of counting. Score, item and gemconnect climb to a target, while
// slime, block and cage give what is left and are complete at zero. A score mission is met at
// exactly 500, unlike a star, which needs a score above its threshold.
TEST_F(MatchTest, CounterTextsOfEveryMissionKind) {
    ASSERT_TRUE(startLevel(1));
    step();
    engine::ValueVector steps{engine::Value(engine::ValueMap{{"red", engine::Value(5)}}),
                              engine::Value(engine::ValueMap{{"blue", engine::Value(3)}})};
    // Replaces all the missions with one of each kind, so setLevel must run afterwards to build
    // their counters. The gemconnect target is the number of steps, here 2.
    level()->missions = engine::ValueMap{{"score", engine::Value(500)},   {"item", engine::Value(10)},
                                         {"slime", engine::Value("slime")}, {"block", engine::Value("wood")},
                                         {"cage", engine::Value("3")},      {"gemconnect", engine::Value(steps)}};
    hud()->setLevel(level());
    hud()->reset();
    struct Case {
        const char* key;
        int current;
        const char* text;  // nullptr: the key has no counter text (score keeps its target)
        bool complete;
    };
    const std::vector<Case> cases = {
        {"score", 499, nullptr, false}, {"score", 500, nullptr, true},  {"item", 3, "3/10", false},
        {"item", 10, "", true},         {"slime", 4, "4", false},       {"slime", 0, "", true},
        {"block", 2, "2", false},       {"cage", 0, "", true},          {"gemconnect", 1, "1/2", false},
        {"gemconnect", 2, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.current));
        // Clears the text and complete mark left by the previous case, so the order of the cases
        // does not matter.
        hud()->reset();
        hud()->updateStateMission(c.key, c.current);
        engine::Node* counter = hud()->missionNodes.at(c.key);
        EXPECT_EQ(counter->getChildByName("complete")->isVisible(), c.complete);
        if (c.text) {
            EXPECT_EQ(hud()->labels.at(c.key)->getString(), c.text);
        }
    }
    auto* target = dynamic_cast<engine::ui::Text*>(hud()->missionNodes.at("score")->getChildByName("value"));
    ASSERT_NE(target, nullptr);
    // After every case the score mission still shows its target, so progress is not written over
    // it.
    EXPECT_EQ(target->getString(), "500");
}
