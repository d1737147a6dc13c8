// Conveyor belts: which cell stands where after one step, the arrows, the wrap of an open
// belt and when the belts move.
#include "RulesTestSupport.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "services/GameConstants.h"

#include <map>

namespace {

using Path = std::vector<engine::Vec2>;
using Coords = std::vector<std::pair<int, int>>;

class Conveyor : public RulesTest {
protected:
    // The cells standing at these coordinates now.
    std::vector<MTile*> cellsOn(const Coords& coords) const {
        std::vector<MTile*> cells;
        for (const auto& [c, r] : coords) cells.push_back(at(c, r));
        return cells;
    }
    static Path pathOf(const Coords& coords) {
        Path path;
        for (const auto& [c, r] : coords) path.emplace_back(static_cast<float>(c), static_cast<float>(r));
        return path;
    }
};

struct BeltCase {
    const char* name;
    int startRow, endRow;
    Coords path;
    // For each coordinate of `path`, the index in `path` of the coordinate whose cell stands
    // there after one step.
    std::vector<int> from;
    // The arrow frame code shown by the cell that started at each coordinate (0: not drawn).
    std::vector<int> arrows;
};

TEST_F(Conveyor, OneStepMovesEachCellOnePlaceAndDrawsItsArrow) {
    const std::vector<BeltCase> cases = {
        {"an open belt: the last cell comes back at the start", 0, 9,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {3, 0, 1, 2}, {1, 1, 1, 1}},
        {"an open belt turning upward ends with the last direction", 0, 9,
         {{5, 2}, {6, 2}, {6, 3}, {6, 4}}, {3, 0, 1, 2}, {1, 4, 4, 4}},
        {"a belt running left and down", 0, 9,
         {{4, 6}, {3, 6}, {3, 5}}, {2, 0, 1}, {2, 8, 8}},
        {"a closed loop rotates and every cell points to the next", 0, 9,
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {3, 0, 1, 2, 3}, {1, 4, 2, 8, 1}},
        {"a belt is trimmed to the window's rows", 2, 6,
         {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}}, {0, 1, 5, 2, 3, 4, 6, 7},
         {0, 0, 4, 4, 4, 4, 0, 0}},
    };
    for (const BeltCase& c : cases) {
        SCOPED_TRACE(c.name);
        build({});
        for (MTile* cell : board->allTiles) cell->addTileFrame("tile2_null.png");
        setWindow(0, 8, c.startRow, c.endRow);
        board->transformPaths = {pathOf(c.path)};
        settler->reset();
        const std::vector<MTile*> before = cellsOn(c.path);
        settler->updateFrameTileInTransformPath();
        const std::vector<MTile*> after = cellsOn(c.path);
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            EXPECT_EQ(after[i], before[static_cast<std::size_t>(c.from[i])]) << "at path index " << i;
            const std::string frame = c.arrows[i] ? "hiii_" + std::to_string(c.arrows[i]) + ".png" : "tile2_null.png";
            EXPECT_EQ(before[i]->tileSprite->getSpriteFrameName(), frame) << "arrow of the cell from index " << i;
        }
        EXPECT_TRUE(nothingLostOrDoubled());
        EXPECT_FALSE(settler->getAttr<bool>("transformpath", true));
        runFor(0.25f);  // let any wrap finish before the next case
    }
}

TEST_F(Conveyor, TheCellPushedOffAnOpenBeltShrinksAndGrowsBackAtTheStart) {
    build({});
    board->transformPaths = {pathOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}})};
    MTile* last = at(3, 0);
    settler->updateFrameTileInTransformPath();
    // The grid holds it at the start at once: no pass ever sees it twice or not at all.
    EXPECT_EQ(at(0, 0), last);
    EXPECT_TRUE(nothingLostOrDoubled());
    const engine::Vec2 start = Level::pointForCoord(0, 0, {0.5f, 0.5f});
    const engine::Vec2 end = Level::pointForCoord(3, 0, {0.5f, 0.5f});
    // Only the sprite waits: it shrinks where it stood, then jumps and grows back.
    runFor(0.09375f);
    EXPECT_LT(last->tileSprite->getScale(), 0.1f);
    EXPECT_EQ(last->tileSprite->getPosition(), end);
    runFor(0.15625f);
    EXPECT_FLOAT_EQ(last->tileSprite->getScale(), 1.0f);
    EXPECT_EQ(last->tileSprite->getPosition(), start);
}

TEST_F(Conveyor, TheWrapDiesWithItsSprite) {
    build({});
    board->transformPaths = {pathOf({{0, 0}, {1, 0}, {2, 0}})};
    MTile* last = at(2, 0);
    settler->updateFrameTileInTransformPath();
    EXPECT_GT(last->tileSprite->getNumberOfRunningActions(), 0u);
    last->tileSprite->removeFromParentAndCleanup(true);
    EXPECT_EQ(last->tileSprite->getNumberOfRunningActions(), 0u);
    runFor(0.25f);
    EXPECT_EQ(at(0, 0), last);
    boardNode->addChild(last->tileSprite);
}

TEST_F(Conveyor, BeltsMoveOnlyWhileTheirKeyIsAbsentOrOn) {
    build({});
    board->transformPaths = {pathOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})};
    struct Step {
        const char* name;
        int key;  // -1 absent, 0 false, 1 true
        bool moves;
    };
    for (const Step& s : {Step{"absent", -1, true}, Step{"off", 0, false}, Step{"on", 1, true}}) {
        SCOPED_TRACE(s.name);
        settler->reset();
        if (s.key >= 0) settler->attributes["transformpath"] = engine::Value(s.key == 1);
        MTile* was = at(1, 0);
        settler->updateFrameTileInTransformPath();
        EXPECT_EQ(at(1, 0) != was, s.moves);
    }
    // The rules switch the belts on with every resolved chain.
    settler->attributes["transformpath"] = engine::Value(false);
    build({"...", "abc"});
    rules->matchTilesSelected(cellsAt({{0, 0}, {1, 0}, {2, 0}}), false);
    EXPECT_TRUE(settler->getAttr<bool>("transformpath", false));
}

} // namespace
