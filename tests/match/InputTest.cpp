// Chain input: the connection rule, drawing, extending, backtracking and releasing a
// chain (a release of two cells or fewer takes no move), cancelled touches, the line
// sprites, the marker walk, the sounds and the praise texts.
#include "MatchTestSupport.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"
#include "match/RulesData.h"
#include "services/Sound.h"

#include <algorithm>
#include <cmath>

namespace {

AlgorithmConnect* chain() { return AlgorithmConnect::getInstance(); }

const char* kMarker = "cos/effect/ko_bit_dat_ten_la_gi.csb";

bool hasMarker(MTile* cell) { return cell->tileSprite->getChildByName(kMarker) != nullptr; }

int playedCount(const std::string& soundKey) {
    const auto paths = engine::AudioEngine::recorder().playedPaths();
    return int(std::count(paths.begin(), paths.end(), Sound::pathForKey(soundKey)));
}

// Rows top first; the bottom row (row 0) is the last text. Row 0: r r r r b b b b.
const std::vector<std::string> kBoard = {
    "gygygygy", "ygygygyg", "gygygygy", "ygygygyg", "gygygygy", "ygygygyg", "gygygygy", "pppppppp", "rrrrbbbb"};

} // namespace

class ChainInput : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        ASSERT_TRUE(startLevel(1));
        ASSERT_TRUE(settle());
        paint(kBoard);
        ASSERT_TRUE(settle());
    }
    float moves() const { return hud()->typeMapValue; }
};

TEST_F(ChainInput, ConnectionRuleTable) {
    Gem* rainbowGem = nullptr;
    struct Case {
        std::pair<int, int> a, b;
        bool connects;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {1, 0}, true, "same colour, right"},
        {{0, 0}, {2, 0}, false, "same colour two cells apart"},
        {{0, 0}, {1, 1}, false, "neighbour of another colour"},
        {{0, 1}, {1, 2}, false, "purple and yellow diagonal"},
        {{1, 2}, {0, 3}, true, "yellow diagonal up-left"},
        {{0, 0}, {0, 0}, false, "a cell and itself"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canConnect(cell(c.a.first, c.a.second), cell(c.b.first, c.b.second)), c.connects) << c.why;
    // A rainbow gem links two colours: red, rainbow, blue.
    cell(4, 0)->getChild<Gem*>()->changeAttrBase("rainbow");
    rainbowGem = cell(4, 0)->getChild<Gem*>();
    ASSERT_TRUE(rainbowGem->isTypeRainbow());
    EXPECT_TRUE(canConnect(cell(3, 0), cell(4, 0)));
    EXPECT_TRUE(canConnect(cell(4, 0), cell(5, 0)));
    EXPECT_FALSE(canConnect(cell(3, 0), cell(5, 0)));
}

TEST_F(ChainInput, ReleasedChainOfThreeTakesOneMoveAndResolves) {
    const float before = moves();
    drawChain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_FLOAT_EQ(moves(), before - 1);
    EXPECT_TRUE(chain()->selectedTiles.empty());
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(cell(c, 0)->waitingErase.empty()) << c;
        EXPECT_FALSE(cell(c, 0)->getAttr<bool>("tileselect"));
    }
    EXPECT_TRUE(cell(3, 0)->waitingErase.empty());
    EXPECT_TRUE(AlgorithmGame::getInstance()->getAttr<bool>("canMatchBomb", false)) << "the move's flags are on";
}

TEST_F(ChainInput, ShortReleaseAndCancelTakeNoMoveAndLeaveNoStaleChain) {
    const float before = moves();
    drawChain({{0, 0}, {1, 0}});
    EXPECT_FLOAT_EQ(moves(), before);
    EXPECT_TRUE(cell(0, 0)->waitingErase.empty());
    // A cancelled drag of four drops its chain at once...
    drawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
    EXPECT_EQ(chain()->selectedTiles.size(), 4u);
    engine::input::touchCancelled(cellPoint(3, 0));
    step();
    EXPECT_TRUE(chain()->selectedTiles.empty());
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(cell(c, 0)->getAttr<bool>("tileselect")) << c;
    for (engine::Sprite* line : chain()->lineSprites) EXPECT_FALSE(line->isVisible());
    // ...and a later touch's end resolves nothing stale.
    drawChain({{5, 0}, {6, 0}});
    EXPECT_FLOAT_EQ(moves(), before);
    for (int c = 0; c < 8; ++c) EXPECT_TRUE(cell(c, 0)->waitingErase.empty()) << c;
}

TEST_F(ChainInput, BacktrackingCutsTheChainAfterTheTouchedCell) {
    drawChain({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, false);
    ASSERT_EQ(chain()->selectedTiles.size(), 5u);
    EXPECT_TRUE(chain()->lineSprites[3]->isVisible());
    harness::moveTo(cellPoint(1, 1));
    ASSERT_EQ(chain()->selectedTiles.size(), 2u);
    EXPECT_TRUE(cell(1, 1)->getAttr<bool>("tileselect"));
    for (int c = 2; c < 5; ++c) EXPECT_FALSE(cell(c, 1)->getAttr<bool>("tileselect")) << c;
    EXPECT_TRUE(chain()->lineSprites[0]->isVisible());
    for (std::size_t i = 1; i < chain()->lineSprites.size(); ++i) EXPECT_FALSE(chain()->lineSprites[i]->isVisible());
    // Touching the last cell again, or an earlier cell of the chain, adds nothing.
    harness::moveTo(cellPoint(1, 1));
    EXPECT_EQ(chain()->selectedTiles.size(), 2u);
    release(cellPoint(1, 1));
}

TEST_F(ChainInput, LinesPointFromEachCellToTheNext) {
    drawChain({{0, 0}, {1, 0}}, false);
    harness::moveTo(cellPoint(1, 0));
    ASSERT_GE(chain()->lineSprites.size(), 1u);
    engine::Sprite* line = chain()->lineSprites[0];
    EXPECT_EQ(line->getParent(), board()->tileLayer);
    EXPECT_EQ(line->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(line->getAnchorPoint().x, 0);
    EXPECT_EQ(line->getPosition(), cell(0, 0)->tileSprite->getPosition());
    EXPECT_NEAR(line->getRotation(), 0, 1e-4);
    release(cellPoint(1, 0));
    // Up and to the left: -atan2(dy, dx) in degrees.
    drawChain({{1, 2}, {0, 3}}, false);
    EXPECT_NEAR(chain()->lineSprites[0]->getRotation(), -135, 1e-3);
    release(cellPoint(0, 3));
}

TEST_F(ChainInput, MarkerWalkSoundsAndPraiseTexts) {
    const std::vector<int> thresholds = RulesData::_specialGemData;
    ASSERT_FALSE(thresholds.empty());
    // Row 1 is eight purple gems: a chain of n along it.
    drawChain({{0, 1}, {1, 1}}, false);
    EXPECT_EQ(playedCount("jewel_bonus_3"), 1) << "a chain of two plays number 3";
    for (int c = 2; c < 8; ++c) harness::moveTo(cellPoint(c, 1));
    for (int t = 1; t <= 8; ++t) {
        const bool earns = std::find(thresholds.begin(), thresholds.end(), t) != thresholds.end();
        EXPECT_EQ(hasMarker(cell(t - 1, 1)), earns) << "cell " << t;
    }
    // Backtracking takes the markers of the cut cells away.
    harness::moveTo(cellPoint(2, 1));
    for (int c = 3; c < 8; ++c) EXPECT_FALSE(hasMarker(cell(c, 1))) << c;
    for (int c = 3; c < 8; ++c) harness::moveTo(cellPoint(c, 1));
    release(cellPoint(7, 1));
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(hasMarker(cell(c, 1))) << "released: " << c;
    EXPECT_EQ(playedCount("combo2"), 1) << "a chain of eight praises with combo2";
    EXPECT_EQ(playedCount("combo1"), 0);
    // The praise text stands on the effect node for its "in" clip, then leaves.
    EXPECT_NE(board()->effectSprite->getChildByName("text_greet"), nullptr);
    runFrames(52);
    EXPECT_EQ(board()->effectSprite->getChildByName("text_greet"), nullptr);
}

TEST_F(ChainInput, TouchesRefusedWhileTheBoardMovesOrTheLevelIsWon) {
    AlgorithmGame::getInstance()->missionComplete = true;
    press(cellPoint(0, 0));
    EXPECT_TRUE(chain()->selectedTiles.empty());
    release(cellPoint(0, 0));
    AlgorithmGame::getInstance()->missionComplete = false;
    cell(7, 8)->setTypeWaittingErase("gem", 1.0f);
    press(cellPoint(0, 0));
    EXPECT_TRUE(chain()->selectedTiles.empty());
    release(cellPoint(0, 0));
    ASSERT_TRUE(settle());
    // A touch that begins off the board is refused; one on the window is taken.
    press({5, 5});
    EXPECT_TRUE(chain()->selectedTiles.empty());
    release({5, 5});
    press(cellPoint(0, 0));
    EXPECT_EQ(chain()->selectedTiles.size(), 1u);
    release(cellPoint(0, 0));
}

TEST_F(ChainInput, AFingerCrossingACornerDoesNotTakeTheSideCells) {
    drawChain({{0, 2}}, false);  // a green gem
    // Just inside the corner between (0, 2) and (1, 3): within 15 points of both cells' edges.
    const engine::Vec2 a = cellPoint(0, 2), b = cellPoint(1, 3);
    harness::moveTo((a + b) * 0.5f);
    EXPECT_EQ(chain()->selectedTiles.size(), 1u);
    harness::moveTo(b);
    EXPECT_EQ(chain()->selectedTiles.size(), 2u);
    release(b);
}

namespace {

// A move tutorial whose one step asks for the chain (0,0) (1,0) (2,0); shown until hidden.
class OneStepTutorial : public MoveTutorial {
public:
    std::vector<engine::Vec2> cells = {{0, 0}, {1, 0}, {2, 0}};
    bool show() override { return true; }
    bool checkTileInTut(const engine::Vec2& coord, int index) override {
        return index < int(cells.size()) && int(cells[index].x) == int(coord.x) && int(cells[index].y) == int(coord.y);
    }
    std::vector<engine::Vec2> stepCells() const override { return cells; }
};

} // namespace

TEST_F(MatchTest, MoveTutorialGuidesTheChain) {
    MatchScreens::get().createMoveTutorial = []() -> MoveTutorial* {
        return engine::createAutoreleased<OneStepTutorial>();
    };
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    paint(kBoard);
    auto* tutorial = static_cast<OneStepTutorial*>(board()->tutorialGame);
    tutorial->setVisible(true);
    const float before = hud()->typeMapValue;
    // A cell off the step cannot start the chain; the step's chain cut short is dropped.
    press(cellPoint(3, 0));
    EXPECT_TRUE(chain()->selectedTiles.empty());
    release(cellPoint(3, 0));
    drawChain({{0, 0}, {1, 0}});
    EXPECT_FLOAT_EQ(hud()->typeMapValue, before);
    EXPECT_TRUE(tutorial->isVisible());
    // The step's chain is played and the step hides.
    drawChain({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_FLOAT_EQ(hud()->typeMapValue, before - 1);
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_TRUE(cell(3, 0)->waitingErase.empty()) << "(3, 0) is not in the step";
    // A message-only step: the touch hides it and is refused.
    ASSERT_TRUE(settle());
    tutorial->cells.clear();
    tutorial->setVisible(true);
    press(cellPoint(5, 5));
    EXPECT_FALSE(tutorial->isVisible());
    EXPECT_TRUE(chain()->selectedTiles.empty());
    release(cellPoint(5, 5));
}
