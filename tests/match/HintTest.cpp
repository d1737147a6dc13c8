// The hint after three idle seconds, its search window, and the reshuffle of a board with
// no chain, which ends the level after a hundred shuffles.
#include "MatchTestSupport.h"

#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/MainGame.h"

namespace {

bool pulsing(MTile* cell) {
    Gem* gem = cell->getChild<Gem*>();
    return gem && gem->sprite && gem->sprite->getActionByTag(MainGame::kHintActionTag);
}

// No two neighbours share a colour in rows 1..8; row 0 holds the only chain: r r r.
const std::vector<std::string> kOneChain = {"gygygygy", "ygygygyg", "gygygygy", "ygygygyg", "gygygygy",
                                            "ygygygyg", "gygygygy", "bpbpbpbp", "rrrobobo"};

} // namespace

TEST_F(MatchTest, HintFoundAtOnceShownAfterThreeSecondsDroppedByATouch) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    paint(kOneChain);
    board()->hideHint();
    step(1.0f / 64);
    ASSERT_EQ(board()->hintTiles.size(), 3u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(board()->hintTiles[c], cell(c, 0));
    EXPECT_FALSE(board()->hintShown);
    runFrames(3 * 64 - 2, 1.0f / 64);
    EXPECT_FALSE(board()->hintShown);
    step(1.0f / 64);
    EXPECT_TRUE(board()->hintShown);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(pulsing(cell(c, 0))) << c;
    press(cellPoint(5, 5));
    harness::moveTo(cellPoint(5, 5));
    EXPECT_FALSE(board()->hintShown);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(pulsing(cell(c, 0))) << c;
    release(cellPoint(5, 5));
}

TEST_F(MatchTest, HintSearchStaysInTheShownWindow) {
    ASSERT_TRUE(startLevel(3));  // twelve rows, the window on rows 3..11
    ASSERT_TRUE(settle());
    for (int i = 0; i < 20; ++i) {
        level()->shuffleGemOnScene();
        const engine::RefVector<MTile> found = AlgorithmConnect::getInstance()->findHint();
        for (MTile* c : found) EXPECT_GE(c->coord.y, 3);
        EXPECT_TRUE(AlgorithmConnect::getInstance()->selectedTiles.empty());
    }
}

TEST_F(MatchTest, AHintWhoseColoursNoLongerMatchIsDropped) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    paint(kOneChain);
    board()->hideHint();
    step(1.0f / 64);
    ASSERT_EQ(board()->hintTiles.size(), 3u);
    paint({".", ".", ".", ".", ".", ".", ".", ".", "rgr"});  // the hint's middle gem changes colour
    step(1.0f / 64);
    for (MTile* c : board()->hintTiles) EXPECT_NE(c, cell(1, 0));
}

TEST_F(MatchTest, BoardWithNoChainEndsTheLevelAfterAHundredShuffles) {
    ASSERT_TRUE(startLevel(4));  // one real cell: no chain is ever possible
    hud()->updateTypeMap("moves", hud()->typeMapValue);  // and no moves left either
    ASSERT_TRUE(runUntil([this] { return !popupsOpened.empty(); }, 100));
    runFrames(5);
    // The lost screen alone: the frame ended once it was on the scene.
    EXPECT_EQ(popupsOpened, std::vector<std::string>{"LayerGameOver"});
}

TEST_F(MatchTest, NoHintOrReshuffleOnceEveryMissionIsMet) {
    ASSERT_TRUE(startLevel(4));
    AlgorithmGame::getInstance()->missionComplete = true;
    runFrames(30);
    EXPECT_TRUE(board()->hintTiles.empty());
    EXPECT_TRUE(popupsOpened.empty());
}

TEST_F(MatchTest, BoardWithoutAChainIsReshuffledInTheSameFrame) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // Stripes of four colours where no two neighbours (diagonals too) match.
    paint({"rgbyrgby", "byrgbyrg", "rgbyrgby", "byrgbyrg", "rgbyrgby", "byrgbyrg", "rgbyrgby", "byrgbyrg", "rgbyrgby"});
    board()->hideHint();
    ASSERT_TRUE(AlgorithmConnect::getInstance()->findHint().empty());
    step(1.0f / 64);
    EXPECT_EQ(board()->hintTiles.size(), 0u) << "the found chain is not kept";
    EXPECT_FALSE(AlgorithmConnect::getInstance()->findHint().empty()) << "the board was reshuffled";
    EXPECT_TRUE(popupsOpened.empty());
}
