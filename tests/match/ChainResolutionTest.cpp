// Resolving a released chain: its labels (value and delay), erase timers, flags, markers and
// the line it clears, as one table of boards; then the markers and the effect operations.
// Scores are those of the shipped data/score.json; s = normal step, p = special step.
#include "RulesTestSupport.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/Hud.h"
#include "match/RulesData.h"
#include "services/Sound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Sets up small boards, resolves a chain with one direct call to the rules, and reads the result
// at once, while the erase timers are still waiting in the cells and the labels and markers still
// hang under the effects node. In the chain table the window is set before the board is built,
// special pieces are placed after it, and the sound record is cleared last before the call. The
// marker, effect and label tests call those operations directly and let time pass where something
// has to fly, sound or fade. The closing test plays the same kind of chain by touch in a running
// scene.
constexpr float s = RulesTest::kNormalStep;
constexpr float p = RulesTest::kSpecialStep;
// The gem at index i gets its label at i * s and its erase timer at (i + 1) * s, so the third goes
// at 3 * s.
constexpr float D3 = 3 * s;  // a chain of three: its line starts when its last gem goes

using Coords = std::vector<std::pair<int, int>>;

// An expected erase timer: cell, type key, seconds.
struct Timer {
    int column, row;
    // Timers collected from the board borrow this text from the cell's own map, so they must be
    // compared before any erase removes the entry.
    const char* key;
    float at;
};

struct ResolutionCase {
    const char* name;
    std::vector<std::string> board;  // window of 4 columns by 3 rows
    // Order matters: a cell's delays follow from its place in this path, and a line is cleared
    // through the last cell.
    Coords chain;
    bool quiet;
    // Runs on the finished board, before the rules are reset; null leaves the board as built.
    std::function<void(RulesTest&)> prepare;
    // The chain's own labels come first in path order, then those of line cells or struck blocks.
    std::vector<LabelSeen> labels;   // in the order they are made
    std::vector<Timer> timers;       // every timer on the board afterwards
    bool elec;
    // Flags not listed here must be true after the call, so an empty list expects the full set on.
    std::vector<std::string> flagsOff = {};  // per-move flags left false
};

class ChainResolution : public RulesTest {
protected:
    // Scans the 4 by 3 window used by the table. The member function at() is reached through this
    // because the timer's value in the loop has the same name.
    std::vector<Timer> timersOnBoard() const {
        std::vector<Timer> timers;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                for (const auto& [key, at] : this->at(c, r)->waitingErase) timers.push_back({c, r, key.c_str(), at});
        return timers;
    }

    // The cell must hold a gem. Setting the state alone does not redraw it, so the frame is
    // refreshed as well.
    static void setState(RulesTest& t, int c, int r, const char* state) {
        Gem* gem = t.at(c, r)->getChild<Gem*>();
        gem->state = state;
        gem->setFrameDefault(0);
    }
};

// Counts plays since the recorder was last cleared, which callers must do first. The comparison is
// by file path, so keys sharing a path would be counted together.
int timesPlayed(const std::string& key) {
    const auto paths = engine::AudioEngine::recorder().playedPaths();
    return static_cast<int>(std::count(paths.begin(), paths.end(), Sound::pathForKey(key)));
}

TEST_F(ChainResolution, TableOfChains) {
    const std::vector<std::string> plain = {"ijkl", "efgh", "abcd"};
    const Coords row0 = {{0, 0}, {1, 0}, {2, 0}};
    // This fills the window's whole height, so the column half of a cross through its last cell
    // finds no further gems and the expected timers name row 2 alone.
    const Coords column0 = {{0, 0}, {0, 1}, {0, 2}};
    // Worked example, the row gem case: the last cell shows 20 + 200 = 220. The three other cells
    // of row 2 show 30 each, with labels s apart from D3, but their gems go p apart, at D3 + p, D3
    // + 2p and D3 + 3p. With two line gems the base is 30 and the range 40, or 30 when quiet. A
    // block struck at s and at 3 * s gets two labels of 100 and keeps the earlier timer, s.
    const std::vector<ResolutionCase> cases = {
        {"three plain gems", plain, row0, false, nullptr,
         {{20, 0}, {20, s}, {20, 2 * s}},
         {{0, 0, "gem", s}, {1, 0, "gem", 2 * s}, {2, 0, "gem", 3 * s}}, false},
        {"a row gem in the second cell clears the row of the last cell", plain, column0, false,
         [](RulesTest& t) { setState(t, 0, 1, "row"); },
         {{20, 0}, {20, s}, {220, 2 * s}, {30, D3}, {30, D3 + s}, {30, D3 + 2 * s}},
         {{0, 0, "gem", s}, {0, 1, "gem", 2 * s}, {0, 2, "gem", 3 * s}, {1, 2, "gem", D3 + p},
          {2, 2, "gem", D3 + 2 * p}, {3, 2, "gem", D3 + 3 * p}},
         true},
        {"a row and a column gem: a cross at the last cell, every range score with the bonus", plain, column0,
         false, [](RulesTest& t) { setState(t, 0, 0, "row"); setState(t, 0, 1, "column"); },
         {{30, 0}, {30, s}, {230, 2 * s}, {40, D3}, {40, D3 + s}, {40, D3 + 2 * s}},
         {{0, 0, "gem", s}, {0, 1, "gem", 2 * s}, {0, 2, "gem", 3 * s}, {1, 2, "gem", D3 + p},
          {2, 2, "gem", D3 + 2 * p}, {3, 2, "gem", D3 + 3 * p}},
         true},
        {"the same cells quiet: only the first line gem's line, no sound", plain, column0, true,
         [](RulesTest& t) { setState(t, 0, 0, "row"); setState(t, 0, 1, "column"); },
         {{30, 0}, {30, s}, {230, 2 * s}, {30, D3}, {30, D3 + s}, {30, D3 + 2 * s}},
         {{0, 0, "gem", s}, {0, 1, "gem", 2 * s}, {0, 2, "gem", 3 * s}, {1, 2, "gem", D3 + p},
          {2, 2, "gem", D3 + 2 * p}, {3, 2, "gem", D3 + 3 * p}},
         false},
        {"slime under a chain gem scores and goes with it", plain, row0, false,
         [](RulesTest& t) { t.at(1, 0)->addObject({{"type", "slime"}, {"name", "slime"}}); },
         {{20, 0}, {70, s}, {20, 2 * s}},
         {{0, 0, "gem", s}, {1, 0, "gem", 2 * s}, {1, 0, "slime", 2 * s}, {2, 0, "gem", 3 * s}}, false},
        {"a cage that stops lines takes its hit, keeps its gem and shields its neighbours",
         {"ijkl", "e.gh", "abcd"}, row0, false,
         [](RulesTest& t) {
             // The expected timer in this cell is the cage's and not the gem's: the hit is spent
             // on the cage.
             t.at(1, 0)->addChild<Cage*>(std::string("cage"))->attrs["through"] = "no";
             // The caged cell is this block's one neighbour in the chain, so the absence of a 100
             // label and of a block timer proves the shielding.
             t.at(1, 1)->addChild<Block*>(std::string("wood"));
         },
         {{20, 0}, {20, s}, {20, 2 * s}},
         {{0, 0, "gem", s}, {1, 0, "cage", 2 * s}, {2, 0, "gem", 3 * s}}, false},
        {"a block next to two chain cells: two labels, one erase at the earlier delay",
         {"ijkl", "e.gh", "abcd"}, {{0, 1}, {0, 0}, {1, 0}}, false,
         [](RulesTest& t) { t.at(1, 1)->addChild<Block*>(std::string("wood")); },
         {{20, 0}, {20, s}, {20, 2 * s}, {100, s}, {100, 3 * s}},
         {{0, 0, "gem", 2 * s}, {0, 1, "gem", s}, {1, 0, "gem", 3 * s}, {1, 1, "block", s}}, false},
        {"a chain cell next to an eating block: no block eats this move",
         {"ijkl", "e.gh", "abcd"}, row0, false,
         [](RulesTest& t) { t.at(1, 1)->addChild<Block*>(std::string("honey")); },
         {{20, 0}, {20, s}, {20, 2 * s}, {100, 2 * s}},
         {{0, 0, "gem", s}, {1, 0, "gem", 2 * s}, {1, 1, "block", 2 * s}, {2, 0, "gem", 3 * s}}, false,
         {"canBlockEatGem"}},
        {"a single row gem resolved by the bonus phase", plain, {{1, 1}}, true,
         [](RulesTest& t) { setState(t, 1, 1, "row"); },
         {{200, 0}, {30, s}, {30, s}, {30, 2 * s}},
         {{1, 1, "gem", s}, {0, 1, "gem", s + p}, {2, 1, "gem", s + p}, {3, 1, "gem", s + 2 * p}}, false},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 4, 0, 3);
        build(c.board);
        if (c.prepare) c.prepare(*this);
        rules->reset();
        // Building and preparing come before this, so the later count covers the resolution alone.
        engine::AudioEngine::recorder().clear();
        // No time passes between this call and the checks, so the timers still hold their full
        // starting values.
        rules->matchTilesSelected(cellsAt(c.chain), c.quiet);

        const std::vector<Timer> timers = timersOnBoard();
        // The expected timers name distinct cells and keys, so equal counts plus a match for each
        // one rule out extra timers.
        ASSERT_EQ(timers.size(), c.timers.size());
        for (const Timer& expected : c.timers) {
            auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) {
                // Both keys are plain character pointers; converting one to a string compares the
                // text instead of the addresses.
                return t.column == expected.column && t.row == expected.row && std::string(t.key) == expected.key;
            });
            // Stops the test here, because the next check dereferences the iterator.
            ASSERT_NE(it, timers.end()) << expected.key << " at (" << expected.column << ", " << expected.row << ")";
            EXPECT_FLOAT_EQ(it->at, expected.at) << expected.key << " at (" << expected.column << ", " << expected.row
                                                 << ")";
        }
        for (const std::string& flag : AlgorithmGame::perMoveFlags()) {
            const bool off = std::find(c.flagsOff.begin(), c.flagsOff.end(), flag) != c.flagsOff.end();
            // A missing flag reads as false, so a flag the resolution forgot to set fails here
            // unless the case lists it.
            EXPECT_EQ(rules->getAttr<bool>(flag, false), !off) << flag;
        }
        EXPECT_TRUE(settler->getAttr<bool>("transformpath", false));
        // The default of -1 tells a count set to 0 from an absent one; these chains are all too
        // short to earn a marker.
        EXPECT_EQ(rules->getAttr<int>("numberGemSpecialCreate", -1), 0);
        EXPECT_EQ(timesPlayed("elec"), c.elec ? 1 : 0);
        EXPECT_EQ(watchLabels(), c.labels);
        // Leftover labels would otherwise be read as part of the next case.
        clearEffects();
    }
}

TEST_F(ChainResolution, LongChainsEarnMarkersOnTheirThresholdCells) {
    // Thresholds 6 and 10 (the shipped file).
    const Coords snake = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 1}, {6, 1}};
    // One length below the first threshold, one between the two and one exactly on the second: 0,
    // 1 and 2 markers.
    for (std::size_t length : {5u, 7u, 10u}) {
        SCOPED_TRACE(length);
        setWindow(0, 8, 0, 4);
        build({"abcdefgh", "ijklmnop", "qrstuvwx", "yzabcdef"});
        rules->reset();
        // Takes the first cells of the path, which turns up at the right edge so that ten
        // neighbouring cells fit a board eight wide.
        rules->matchTilesSelected(cellsAt(Coords(snake.begin(), snake.begin() + static_cast<long>(length))), false);
        const std::size_t earned = length >= 10 ? 2 : length >= 6 ? 1 : 0;
        ASSERT_EQ(rules->specialGemMarkers.size(), earned);
        EXPECT_EQ(rules->getAttr<int>("numberGemSpecialCreate", -1), static_cast<int>(earned));
        const std::size_t thresholdCells[] = {5, 9};  // cells 6 and 10, counted from 1
        for (std::size_t m = 0; m < earned; ++m) {
            const auto [c, r] = snake[thresholdCells[m]];
            EXPECT_EQ(rules->specialGemMarkers.at(m)->getPosition(), at(c, r)->tileSprite->getPosition());
            EXPECT_EQ(rules->specialGemMarkers.at(m)->getParent(), effects);
        }
    }
}

// Markers are made by hand rather than earned by a chain, so that there can be more of them than
// gems able to take them.
TEST_F(ChainResolution, MarkersTurnPlainUncagedGemsIntoLineGems) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int markers;
        int converted;
    };
    for (const Case& c : {
             Case{"two markers, plenty of plain gems", {"abcd", "efgh"}, 2, 2},
             // Caged, already special or changer-ridden gems are skipped; the extra marker vanishes.
             Case{"one plain gem for two markers", {"%%%a", "%%%%"}, 2, 1},
             Case{"no plain gem at all", {"%%%%", "%%%%"}, 1, 0},
         }) {
        SCOPED_TRACE(c.name);
        setWindow(0, 4, 0, 2);
        build(c.board);
        rules->reset();
        for (int m = 0; m < c.markers; ++m) {
            engine::Node* marker = engine::Node::create();
            // The effects node and the rules' list both hold the marker, and the test expects both
            // to let it go.
            effects->addChild(marker);
            rules->specialGemMarkers.pushBack(marker);
        }
        // Keeps the count in step with the list, as a resolved long chain leaves it.
        rules->attributes["numberGemSpecialCreate"] = engine::Value(c.markers);
        rules->matchAddSpecialGem();
        // None of these boards starts with a row or column gem, so each one found was converted by
        // the call.
        int lineGems = 0;
        for (MTile* cell : board->tilesInScene)
            if (Gem* gem = cell->getChild<Gem*>(); gem && (gem->state == "row" || gem->state == "column")) {
                EXPECT_EQ(cell->getChild<Cage*>(), nullptr);
                ++lineGems;
            }
        EXPECT_EQ(lineGems, c.converted);
        // List and count are used up even when fewer gems were converted than there were markers.
        EXPECT_TRUE(rules->specialGemMarkers.empty());
        EXPECT_FALSE(rules->isPresent("numberGemSpecialCreate"));
        runFor(1.0f);  // the markers fly to their gems and leave
        EXPECT_TRUE(effects->getChildren().empty());
    }
}

TEST_F(ChainResolution, EffectWithoutLayoutStillSounds) {
    engine::AudioEngine::recorder().clear();
    // Three calls cover an empty layout, a layout that yields no node, and a real layout without a
    // sound. Together they must give two sounds and one node.
    rules->addParticleNode("", "jewel_score", {100, 100}, 2 * s, -1);
    rules->addParticleNode("cos/effect/none.csb", "jewel_score", {100, 100}, 0, -1);
    rules->addParticleNode("cos/effect/slime.csb", "", {100, 100}, s, 100);
    // Long enough to pass the delays of s and 2 * s, yet short enough that the shown effect has
    // not removed itself.
    runFor(3 * s);
    EXPECT_EQ(timesPlayed("jewel_score"), 2);
    ASSERT_EQ(effects->getChildren().size(), 1u);
    engine::Node* shown = effects->getChildren().front();
    EXPECT_EQ(shown->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(shown->getLocalZOrder(), 1);
    // The emission rate reaches the layout's particle systems.
    bool rated = false;
    for (engine::Node* child : shown->getChildren())
        if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child))
            rated = particles->getEmissionRate() == 100.0f;
    EXPECT_TRUE(rated);
    runFor(0.5f);
    EXPECT_TRUE(effects->getChildren().empty());
}

// Scores are taken on both sides of a band's edge, such as 199 and 200, 349 and 350, or 749 and
// 750, to pin down which band owns the boundary.
TEST_F(ChainResolution, ScoreLabelsTakeTheirColourBand) {
    struct Case {
        int score;
        engine::Rgb colour;
    };
    const engine::Rgb own = engine::Rgb::white();
    for (const Case& c : {Case{0, own}, Case{199, own}, Case{200, {0, 255, 164}}, Case{250, {0, 255, 56}},
                          Case{349, {144, 255, 0}}, Case{350, {255, 135, 0}}, Case{400, {255, 0, 170}},
                          Case{749, {158, 0, 255}}, Case{750, {255, 13, 0}}}) {
        clearEffects();
        rules->addLabelScore(c.score, {10, 20}, 0);
        // A score of 0 makes no label at all, so the remaining checks would have nothing to read.
        if (c.score < 1) {
            EXPECT_TRUE(effects->getChildren().empty());
            continue;
        }
        // The label exists as soon as the call returns; no frame has to run first.
        ASSERT_EQ(effects->getChildren().size(), 1u) << c.score;
        auto* label = dynamic_cast<engine::Label*>(effects->getChildren().front());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(c.score));
        EXPECT_EQ(label->getColor(), c.colour) << c.score;
        EXPECT_EQ(label->getLocalZOrder(), 2);
    }
}

} // namespace

namespace {

// The same rules in a running game scene: a chain drawn by touches scores into the HUD, its
// row gem clears the row of its last cell, and the board refills with every cell taken.
class ChainInTheGame : public MatchTest {};

TEST_F(ChainInTheGame, ADrawnChainWithARowGemScoresClearsItsRowAndRefills) {
    ASSERT_TRUE(startLevel(201));  // 8 by 12, all red; the window shows rows 3 to 11
    ASSERT_EQ(level()->getAttr<int>("startRow"), 3);
    runFrames(120);
    // The board must be at rest before a gem is changed and touched, or falling pieces could move
    // it out of the drawn path.
    ASSERT_TRUE(settle());
    Gem* rowGem = cell(0, 4)->getChild<Gem*>();
    // The row gem lies in row 4, but the line it causes runs through row 5, where the chain ends.
    rowGem->state = "row";
    rowGem->setFrameDefault(0);
    const float movesBefore = hud()->typeMapValue;
    drawChain({{0, 3}, {0, 4}, {0, 5}});
    // 20 + 20 for the first two cells, 200 + 20 for the last, 30 for each of the 7 cells of
    // row 5 beside it.
    EXPECT_EQ(hud()->valueAttrs["score"], 470);
    // Drawing the chain costs one move, however many cells it clears.
    EXPECT_FLOAT_EQ(hud()->typeMapValue, movesBefore - 1);
    // Column 0 is left out because it is the chain's own last cell. This must run before settling,
    // which uses up the timers.
    for (int c = 1; c < 8; ++c) EXPECT_EQ(cell(c, 5)->waitingErase.count("gem"), 1u) << c;
    ASSERT_TRUE(settle());
    // Covers the window's rows 3 to 11; the map's rows below it are not checked.
    for (int r = 3; r < 12; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_NE(cell(c, r)->getChild<Gem*>(), nullptr) << c << ", " << r;
            // A timer left here would mean the board was reported as settled with an erase still
            // waiting.
            EXPECT_TRUE(cell(c, r)->waitingErase.empty()) << c << ", " << r;
        }
}

} // namespace
