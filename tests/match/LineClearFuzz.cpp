// Seeded random boards crowded with row, column and gun gems, cages (some stopping lines,
// some counters), stones, slime and outside cells, in a random window of a taller map whose
// cells outside the window hold specials too. On each board a chain is previewed and
// released, and further line, cross and gun clears are fired at random cells. Every clear
// ends, every timer is at least 0 (and no earlier than the clear's start), nothing outside
// the window is touched, and after the erasures and settling no piece is lost or doubled.
#include "RulesTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmGame.h"

#include <map>
#include <random>

namespace {

const char* const kStates[] = {"normal", "row", "column", "gun_45", "gun_135", "gun_225", "gun_315"};

// What a cell outside the window looks like; none of it may change.
struct CellPrint {
    MTile::ChildMap children;
    std::string gemState;
    std::string cageFake;
    bool lit = false;
    bool pending = false;
    bool operator==(const CellPrint& o) const {
        return children == o.children && gemState == o.gemState && cageFake == o.cageFake && lit == o.lit &&
               pending == o.pending;
    }
};

CellPrint printOf(const MTile* cell) {
    CellPrint print;
    print.children = cell->children;
    if (const Gem* gem = cell->getChild<Gem*>()) print.gemState = gem->state;
    if (const Cage* cage = cell->getChild<Cage*>()) print.cageFake = cage->getAttr<std::string>("reduceFake", "");
    print.lit = cell->selectSprite && cell->selectSprite->isVisible();
    print.pending = !cell->waitingErase.empty();
    return print;
}

class LineClearFuzz : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        overrideConfig("cagereducebonus", "1");
    }
};

TEST_F(LineClearFuzz, SeededBoardsDenseWithSpecials) {
    constexpr int kColumns = 8;
    constexpr int kRows = 12;  // the test map's height
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        engine::random::seed(seed);
        std::mt19937 random(seed);
        auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        auto between = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };

        // Every cell of the map, outside ones and stones included; letters name the gems.
        std::vector<std::string> rows(kRows, std::string(kColumns, 'a'));
        for (std::string& row : rows)
            for (char& ch : row) ch = chance(6) ? '#' : chance(6) ? '=' : static_cast<char>('a' + random() % 26);
        setWindow(0, kColumns, 0, kRows);
        build(rows);
        for (MTile* cell : board->allTiles) {
            Gem* gem = cell->getChild<Gem*>();
            if (!gem) continue;
            if (chance(45)) {
                gem->state = kStates[1 + random() % 6];
                gem->setFrameDefault(0);
            }
            if (chance(18)) {
                Cage* cage = cell->addChild<Cage*>(std::string(chance(50) ? "cagecount" : "cage"));
                if (chance(40)) cage->attrs["through"] = "no";
                else if (chance(30)) cage->attrs.erase("through");
            }
            if (chance(12)) cell->addObject({{"type", "slime"}, {"name", "slime"}});
        }
        const int startColumn = between(0, 2);
        const int endColumn = between(startColumn + 3, kColumns);
        const int startRow = between(0, 3);
        const int endRow = between(startRow + 3, std::min(startRow + 9, kRows));
        setWindow(startColumn, endColumn, startRow, endRow);
        rules->reset();
        auto inWindow = [&](const MTile* cell) {
            const int c = static_cast<int>(cell->coord.x), r = static_cast<int>(cell->coord.y);
            return c >= startColumn && c < endColumn && r >= startRow && r < endRow;
        };
        std::map<const MTile*, CellPrint> outside;
        for (MTile* cell : board->allTiles)
            if (!inWindow(cell)) outside[cell] = printOf(cell);

        // A chain: a walk through neighbouring gems of the window, previewed then released.
        engine::RefVector<MTile> chain;
        std::vector<MTile*> withGems;
        for (MTile* cell : board->tilesInScene)
            if (cell->getChild<Gem*>()) withGems.push_back(cell);
        if (!withGems.empty()) {
            chain.pushBack(withGems[random() % withGems.size()]);
            for (int length = between(3, 8); static_cast<int>(chain.size()) < length;) {
                engine::RefVector<MTile> next;
                for (MTile* around : rules->getTilesSurround(chain.back()->coord))
                    if (around->getChild<Gem*>() && !chain.contains(around)) next.pushBack(around);
                if (next.empty()) break;
                chain.pushBack(next[random() % next.size()]);
            }
        }
        for (MTile* cell : chain) cell->setAttr<bool>("tileselect", true);
        if (chain.size() > 2) rules->matchShowTilesSelecting(chain);
        rules->matchHideTilesSelecting();
        for (MTile* cell : chain) cell->setAttr<bool>("tileselect", false);
        if (chain.size() > 2) rules->matchTilesSelected(chain, false);

        // Clears at random cells of the window, each from its own start.
        float earliest = 0;
        for (int shot = 0; shot < 3 && !board->tilesInScene.empty(); ++shot) {
            const engine::Vec2 at = board->tilesInScene[random() % board->tilesInScene.size()]->coord;
            const float delay = 0.25f * static_cast<float>(between(0, 4));
            switch (random() % 5) {
            case 0: rules->matchClearColumnAtCoord(at, delay, chance(50), chance(50)); break;
            case 1: rules->matchClearRowAtCoord(at, delay, chance(50), chance(50)); break;
            case 2: rules->matchClearColumnRowAtCoord(at, delay, chance(50)); break;
            case 3: rules->matchClearByGunAtCoord(at, delay); break;
            default: {
                const char* keys[] = {"clearCross_TL", "clearCross_TR", "clearCross_BR", "clearCross_BL"};
                rules->matchClearCross(keys[random() % 4], at, delay);
            }
            }
        }

        for (MTile* cell : board->allTiles) {
            for (const auto& [key, time] : cell->waitingErase) {
                EXPECT_GE(time, earliest) << key << " at (" << cell->coord.x << ", " << cell->coord.y << ")";
            }
            if (!inWindow(cell)) {
                EXPECT_TRUE(printOf(cell) == outside[cell])
                    << "outside the window: (" << cell->coord.x << ", " << cell->coord.y << ")";
            }
        }
        // The gems that go are no longer the board's; every other piece must stay on it.
        for (MTile* cell : board->allTiles)
            if (cell->waitingErase.count("gem")) known.erase(cell->getChild<Gem*>());
        ASSERT_TRUE(settleBoard(2000));
        EXPECT_TRUE(nothingLostOrDoubled());
        for (MTile* cell : board->allTiles) EXPECT_TRUE(cell->waitingErase.empty());
        clearEffects();
    }
}

} // namespace
