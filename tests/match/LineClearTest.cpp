// Row, column and gun clears: where each line runs and stops, when its cells erase, what it
// scores and which special gems in its way it fires. s = normal step, p = special step.
#include "RulesTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/services/AudioEngine.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmGame.h"
#include "services/Sound.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

constexpr float s = RulesTest::kNormalStep;
constexpr float p = RulesTest::kSpecialStep;

struct GemTimer {
    int column, row;
    float at;                 // < 0: no erase of this object pending
    const char* key = "gem";  // the object whose timer is checked
};

struct LineCase {
    const char* name;
    int columns, rows;
    std::function<void(RulesTest&)> prepare;
    std::function<void(AlgorithmGame&)> fire;
    std::vector<GemTimer> gems;   // the gem timers to check (every other cell of the window has none)
    std::vector<LabelSeen> labels;
};

void setState(RulesTest& t, int c, int r, const char* state) {
    Gem* gem = t.at(c, r)->getChild<Gem*>();
    gem->state = state;
    gem->setFrameDefault(0);
}

// "c,r c,r ..." in list order.
std::string coordsOf(const engine::RefVector<MTile>& cells) {
    std::ostringstream out;
    for (MTile* cell : cells)
        out << (out.tellp() > 0 ? " " : "") << static_cast<int>(cell->coord.x) << "," << static_cast<int>(cell->coord.y);
    return out.str();
}

// The effect layouts now on the effect node, by their root's name.
std::vector<engine::Node*> effectsNamed(engine::Node* effects, const std::string& name) {
    std::vector<engine::Node*> found;
    for (engine::Node* child : effects->getChildren())
        if (child->getName() == name) found.push_back(child);
    return found;
}

int timesPlayed(const std::string& key) {
    const auto paths = engine::AudioEngine::recorder().playedPaths();
    return static_cast<int>(std::count(paths.begin(), paths.end(), Sound::pathForKey(key)));
}

class LineClear : public RulesTest {};

TEST_F(LineClear, TableOfClears) {
    const std::vector<LineCase> cases = {
        {"a column clear from the bottom row runs up to the window's top and no further", 2, 3, nullptr,
         [](AlgorithmGame& g) { g.matchClearColumnAtCoord({1, 0}, 0, false, false); },
         {{1, 1, p}, {1, 2, 2 * p}, {1, 3, -1}},
         {{30, 0}, {30, s}}},
        {"a cage that stops lines is hit, keeps its gem and shields what lies behind it", 2, 4,
         [](RulesTest& t) {
             t.at(1, 2)->addChild<Cage*>(std::string("cage"))->attrs["through"] = "no";
             setState(t, 1, 3, "row");
         },
         [](AlgorithmGame& g) { g.matchClearColumnAtCoord({1, 0}, 0, false, false); },
         {{1, 1, p}, {1, 2, -1}, {1, 3, -1}, {0, 3, -1}},
         {{30, 0}, {30, s}}},
        {"line gems in a column clear's way become row clears, each at its own index", 3, 3,
         [](RulesTest& t) {
             setState(t, 0, 1, "row");
             setState(t, 0, 2, "column");
         },
         [](AlgorithmGame& g) { g.matchClearColumnAtCoord({0, 0}, 0, false, false); },
         {{0, 1, p}, {0, 2, 2 * p}, {1, 1, p}, {2, 1, 2 * p}, {1, 2, 2 * p}, {2, 2, 3 * p}, {1, 0, -1}},
         // Line gems are not scored by the line that reaches them; each chained clear adds its
         // centre value once per half.
         {{200, 0}, {30, 0}, {30, s}, {200, 0}, {200, p}, {30, p}, {30, p + s}, {200, p}}},
        {"with every mission met a single line scores from the end-of-game table", 3, 1,
         [](RulesTest& t) { t.rules->missionComplete = true; },
         [](AlgorithmGame& g) { g.matchClearRowAtCoord({0, 0}, 0, false, true); },
         {{1, 0, p}, {2, 0, 2 * p}},
         {{500, 0}, {60, 0}, {60, s}, {500, 0}}},
        {"a cross keeps the cross values when every mission is met", 2, 2,
         [](RulesTest& t) { t.rules->missionComplete = true; },
         [](AlgorithmGame& g) { g.matchClearColumnRowAtCoord({0, 0}, 0, false); },
         {{0, 1, p}, {1, 0, p}, {1, 1, -1}},
         {{40, 0}, {40, 0}}},
        {"a pending cell keeps its place in the line's timing but scores nothing", 3, 1,
         [](RulesTest& t) { t.at(1, 0)->waitingErase["gem"] = 5; },
         [](AlgorithmGame& g) { g.matchClearRowAtCoord({0, 0}, 0, false, false); },
         {{1, 0, 5}, {2, 0, 2 * p}},
         {{30, s}}},
        {"a column clear from the middle, late: both halves spread from the centre and the specials in its "
         "way fire at delay + k p",
         3, 5,
         [](RulesTest& t) {
             setState(t, 1, 0, "gun_135");
             setState(t, 1, 4, "row");
         },
         [](AlgorithmGame& g) { g.matchClearColumnAtCoord({1, 2}, 0.5f, false, false); },
         {{1, 1, 0.5f + p}, {1, 0, 0.5f + 2 * p}, {1, 3, 0.5f + p}, {1, 4, 0.5f + 2 * p},
          // the gun (lower half, k = 1) fires at 0.5 + p; its ray leaves the window after one cell
          {2, 1, 0.5f + 2 * p}, {2, 0, -1}, {0, 1, -1},
          // the row gem (upper half, k = 1) clears its row from 0.5 + p
          {0, 4, 0.5f + 2 * p}, {2, 4, 0.5f + 2 * p}, {1, 2, -1}, {0, 2, -1}, {2, 3, -1}},
         {{30, 0.5f}, {30, 0.5f + s}, {30, 0.5f}, {30, 0.5f + p}, {200, 0.5f + p}, {30, 0.5f + p}, {200, 0.5f + p}}},
        {"a cage without a through attribute lets the line pass; caged specials are not fired", 5, 2,
         [](RulesTest& t) {
             setState(t, 1, 0, "column");
             setState(t, 2, 0, "gun_135");
             for (int c : {1, 2}) t.at(c, 0)->addChild<Cage*>(std::string("cage"))->attrs.erase("through");
         },
         [](AlgorithmGame& g) { g.matchClearRowAtCoord({0, 0}, 0, false, false); },
         {{1, 0, p, "cage"}, {2, 0, 2 * p, "cage"}, {1, 0, -1}, {2, 0, -1}, {3, 0, 3 * p}, {4, 0, 4 * p},
          {1, 1, -1}, {3, 1, -1}},
         // a caged gun scores as a plain gem; the caged column gem is a line gem and scores nothing
         {{30, s}, {30, 2 * s}, {30, 3 * s}}},
        {"a gun fires its diagonal", 4, 4, [](RulesTest& t) { setState(t, 0, 0, "gun_135"); },
         [](AlgorithmGame& g) { g.matchClearByGunAtCoord({0, 0}, 0); },
         {{1, 1, p}, {2, 2, 2 * p}, {3, 3, 3 * p}, {0, 0, -1}, {1, 0, -1}},
         {}},
        {"a diagonal fires a row gem along its row", 3, 3,
         [](RulesTest& t) {
             setState(t, 2, 0, "gun_45");
             setState(t, 1, 1, "row");
         },
         [](AlgorithmGame& g) { g.matchClearByGunAtCoord({2, 0}, 0); },
         {{1, 1, p}, {0, 2, 2 * p}, {0, 1, p}, {2, 1, p}},
         {{30, 0}, {200, 0}, {30, 0}, {200, 0}}},
        {"a gun in a chain fires when its own cell is erased", 4, 3,
         [](RulesTest& t) { setState(t, 1, 0, "gun_135"); },
         [](AlgorithmGame& g) {
             engine::RefVector<MTile> chain;
             for (int c = 0; c < 3; ++c) chain.pushBack(g.level->tileAt(c, 0));
             g.matchTilesSelected(chain, false);
         },
         {{0, 0, s}, {1, 0, 2 * s}, {2, 0, 3 * s}, {2, 1, 2 * s + p}, {3, 2, 2 * s + 2 * p}, {0, 1, -1}},
         {{20, 0}, {20, s}, {20, 2 * s}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, c.columns, 0, c.rows);
        std::vector<std::string> rows(static_cast<std::size_t>(c.rows) + 2, std::string(8, 'a'));
        setWindow(0, 8, 0, c.rows + 2);
        build(rows);  // gems beyond the window too
        setWindow(0, c.columns, 0, c.rows);
        rules->reset();
        if (c.prepare) c.prepare(*this);
        c.fire(*rules);
        for (const GemTimer& t : c.gems) {
            const auto& timers = at(t.column, t.row)->waitingErase;
            auto it = timers.find(t.key);
            if (t.at < 0) {
                EXPECT_EQ(it, timers.end()) << t.key << " (" << t.column << ", " << t.row << ")";
            } else {
                ASSERT_NE(it, timers.end()) << t.key << " (" << t.column << ", " << t.row << ")";
                EXPECT_FLOAT_EQ(it->second, t.at) << t.key << " (" << t.column << ", " << t.row << ")";
            }
        }
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < c.rows + 2; ++row)
                if (col >= c.columns || row >= c.rows) {
                    EXPECT_TRUE(at(col, row)->waitingErase.empty()) << "outside the window: (" << col << ", " << row << ")";
                }
        EXPECT_EQ(watchLabels(), c.labels);
        clearEffects();
    }
}

TEST_F(LineClear, ACageThatStopsLinesIsScheduledAndKeepsItsGem) {
    setWindow(0, 1, 0, 3);
    build({"a", "b", "c"});
    Cage* cage = at(0, 1)->addChild<Cage*>(std::string("cage"));
    cage->attrs["through"] = "no";
    rules->matchClearColumnAtCoord({0, 0}, 0, false, false);
    EXPECT_FLOAT_EQ(at(0, 1)->waitingErase.at("cage"), p);
    EXPECT_EQ(at(0, 1)->waitingErase.count("gem"), 0u);
    EXPECT_TRUE(at(0, 2)->waitingErase.empty());
}

// The six queries on windows with holes (grid slots without a cell) and at window edges,
// with the map going on beyond the window.
TEST_F(LineClear, GeometryQueriesStayInTheWindowAndSkipHoles) {
    struct GeometryCase {
        const char* name;
        int startColumn, endColumn, startRow, endRow;
        engine::Vec2 point;
        std::vector<std::pair<int, int>> holes;
        const char* surround;
        const char* orthogonal;  // right, up, left, down
        const char* below;
        const char* above;
        const char* left;
        const char* right;
        const char* topRight;
        const char* topLeft;
        const char* bottomLeft;
        const char* bottomRight;
    };
    const std::vector<GeometryCase> cases = {
        {"the middle of the whole window, two holes", 0, 8, 0, 9, {3, 4}, {{3, 6}, {4, 5}},
         "2,3 3,3 4,3 2,4 4,4 2,5 3,5", "4,4 3,5 2,4 3,3", "3,3 3,2 3,1 3,0", "3,5 3,7 3,8", "2,4 1,4 0,4",
         "4,4 5,4 6,4 7,4", "5,6 6,7 7,8", "2,5 1,6 0,7", "2,3 1,2 0,1", "4,3 5,2 6,1 7,0"},
        {"the bottom-left corner of a small window, its parts truncated", 2, 5, 3, 7, {2.9f, 3.5f}, {},
         "3,3 2,4 3,4", "3,3 2,4", "", "2,4 2,5 2,6", "", "3,3 4,3", "3,4 4,5", "", "", ""},
        {"the top-right corner of a small window", 2, 5, 3, 7, {4, 6}, {}, "3,5 4,5 3,6", "3,6 4,5", "4,5 4,4 4,3",
         "", "3,6 2,6", "", "", "", "3,5 2,4", ""},
        {"a window reaching past the map's last row (slots without cells)", 0, 8, 6, 15, {0, 11}, {},
         "0,10 1,10 1,11", "1,11 0,10", "0,10 0,9 0,8 0,7 0,6", "", "", "1,11 2,11 3,11 4,11 5,11 6,11 7,11", "",
         "", "", "1,10 2,9 3,8 4,7 5,6"},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(c.startColumn, c.endColumn, c.startRow, c.endRow);
        // Holes: the slot is emptied for the query and given its cell back afterwards.
        std::vector<std::pair<std::pair<int, int>, MTile*>> taken;
        for (const auto& [col, row] : c.holes) {
            taken.push_back({{col, row}, board->tiles[col][row]});
            board->tiles[col][row] = nullptr;
        }
        EXPECT_EQ(coordsOf(rules->getTilesSurround(c.point)), c.surround);
        EXPECT_EQ(coordsOf(rules->getTilesSurround(static_cast<int>(c.point.x), static_cast<int>(c.point.y))),
                  c.surround);
        EXPECT_EQ(coordsOf(rules->getTilesSurroundSameColumnOrRow(c.point)), c.orthogonal);
        const auto column = rules->getTilesAtColumn(c.point);
        EXPECT_EQ(coordsOf(column.first), c.below);
        EXPECT_EQ(coordsOf(column.second), c.above);
        const auto row = rules->getTilesAtRow(c.point);
        EXPECT_EQ(coordsOf(row.first), c.left);
        EXPECT_EQ(coordsOf(row.second), c.right);
        EXPECT_EQ(coordsOf(rules->getTilesCross_TR(c.point)), c.topRight);
        EXPECT_EQ(coordsOf(rules->getTilesCross_TL(c.point)), c.topLeft);
        EXPECT_EQ(coordsOf(rules->getTilesCross_BL(c.point)), c.bottomLeft);
        EXPECT_EQ(coordsOf(rules->getTilesCross_BR(c.point)), c.bottomRight);
        for (const auto& [slot, cell] : taken) board->tiles[slot.first][slot.second] = cell;
    }
}

// Each gun state fires its own diagonal, with the gun effect turned like the gem.
TEST_F(LineClear, GunDirections) {
    struct GunCase {
        const char* state;
        const char* ray;  // the cells given a gem timer, in ray order
        float rotation;
    };
    const std::vector<GunCase> cases = {{"gun_45", "1,3 0,4", 45},
                                        {"gun_135", "3,3 4,4", 135},
                                        {"gun_225", "3,1 4,0", 225},
                                        {"gun_315", "1,1 0,0", 315}};
    for (const GunCase& c : cases) {
        SCOPED_TRACE(c.state);
        setWindow(0, 5, 0, 5);
        build({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"});
        rules->reset();
        setState(*this, 2, 2, c.state);
        rules->matchClearByGunAtCoord({2, 2}, 0);
        engine::RefVector<MTile> timed;
        for (MTile* cell : board->tilesInScene)
            if (cell->waitingErase.count("gem")) timed.pushBack(cell);
        std::sort(timed.begin(), timed.end(), [](MTile* a, MTile* b) {
            return a->waitingErase.at("gem") < b->waitingErase.at("gem");
        });
        EXPECT_EQ(coordsOf(timed), c.ray);
        ASSERT_EQ(timed.size(), 2u);
        EXPECT_FLOAT_EQ(timed[0]->waitingErase.at("gem"), p);
        EXPECT_FLOAT_EQ(timed[1]->waitingErase.at("gem"), 2 * p);
        const auto guns = effectsNamed(effects, "clearGun");
        ASSERT_EQ(guns.size(), 1u);
        EXPECT_FLOAT_EQ(guns[0]->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(guns[0]->getRotation(), at(2, 2)->getChild<Gem*>()->sprite->getRotation());
        EXPECT_EQ(guns[0]->getPosition(), at(2, 2)->tileSprite->getPosition());
        clearEffects();
    }
    // A cell without a gun does nothing, and a diagonal key that is none of the four clears nothing.
    for (MTile* cell : board->tilesInScene) cell->waitingErase.clear();
    rules->matchClearByGunAtCoord({0, 0}, 0);
    rules->matchClearCross("clearCross_XX", {2, 2}, 0);
    for (MTile* cell : board->tilesInScene) EXPECT_TRUE(cell->waitingErase.empty());
    EXPECT_TRUE(effectsNamed(effects, "clearGun").empty());
}

// The line effects show at once at the centre cell, whatever the delay, and go after 1 s.
TEST_F(LineClear, LineEffectsShowAtOnceAndGoAfterASecond) {
    setWindow(0, 4, 0, 4);
    build({"aaaa", "aaaa", "aaaa", "aaaa"});
    rules->matchClearColumnRowAtCoord({1, 2}, 2.0f, false);
    const auto columns = effectsNamed(effects, "clearCol");
    const auto rows = effectsNamed(effects, "clearRow");
    ASSERT_EQ(columns.size(), 1u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(columns[0]->getPosition(), at(1, 2)->tileSprite->getPosition());
    EXPECT_EQ(rows[0]->getPosition(), at(1, 2)->tileSprite->getPosition());
    runFor(0.95f);
    EXPECT_EQ(effectsNamed(effects, "clearCol").size(), 1u);
    runFor(0.1f);
    EXPECT_TRUE(effectsNamed(effects, "clearCol").empty());
    EXPECT_TRUE(effectsNamed(effects, "clearRow").empty());
    // A later clear takes the spent node again and plays it from the start.
    engine::Node* spent = columns[0];
    for (MTile* cell : board->tilesInScene) cell->waitingErase.clear();
    rules->matchClearColumnAtCoord({2, 1}, 0, false, false);
    const auto again = effectsNamed(effects, "clearCol");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], spent);
    EXPECT_TRUE(again[0]->isVisible());
    EXPECT_EQ(again[0]->getPosition(), at(2, 1)->tileSprite->getPosition());
    auto* timeline = dynamic_cast<engine::Timeline*>(again[0]->getActionByTag(again[0]->getTag()));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    runFor(0.5f);
    EXPECT_GT(timeline->getCurrentFrame(), 20);
    runFor(0.55f);
    EXPECT_TRUE(effectsNamed(effects, "clearCol").empty());
}

// A diagonal fires its row gem before it schedules its own ray; that row's clear reaches a
// column gem whose column crosses the ray at a gun, which both the column and the ray took
// before either scheduled it: the gun fires twice. The second firing finds its ray pending:
// it scores nothing, fires nothing and moves no timer, and every chain of clears ends.
TEST_F(LineClear, ASpecialInTwoLinesTakenBeforeEitherScheduledItFiresTwice) {
    setWindow(0, 5, 0, 7);
    build({"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"});
    setState(*this, 0, 0, "gun_135");  // its ray: (1,1) (2,2) (3,3) (4,4)
    setState(*this, 1, 1, "row");      // ray k = 0: clears row 1 from 0
    setState(*this, 3, 1, "column");   // row 1, k = 1: clears column 3 from p
    setState(*this, 3, 3, "gun_45");   // column 3 above, k = 1, and ray k = 2: up and left
    const int elec = timesPlayed("elec");
    rules->matchClearByGunAtCoord({0, 0}, 0);
    EXPECT_EQ(effectsNamed(effects, "clearGun").size(), 3u);  // (0,0) once, (3,3) twice
    EXPECT_EQ(timesPlayed("elec") - elec, 1);                 // the diagonal's one row gem
    const std::vector<std::tuple<int, int, float>> timers = {
        {1, 1, p},     {2, 2, 2 * p}, {3, 3, 3 * p}, {4, 4, 4 * p},  // the ray (3,3 first scheduled by the column)
        {0, 1, p},     {2, 1, p},     {3, 1, 2 * p}, {4, 1, 3 * p},  // row 1
        {3, 0, 2 * p}, {3, 2, 2 * p}, {3, 4, 4 * p}, {3, 5, 5 * p}, {3, 6, 6 * p},  // column 3
        {2, 4, 3 * p}, {1, 5, 4 * p}, {0, 6, 5 * p},  // the second gun's ray, fired at 2p
    };
    for (const auto& [c, r, time] : timers) {
        SCOPED_TRACE(::testing::Message() << "(" << c << ", " << r << ")");
        ASSERT_EQ(at(c, r)->waitingErase.count("gem"), 1u);
        EXPECT_FLOAT_EQ(at(c, r)->waitingErase.at("gem"), time);
    }
    int timed = 0;
    for (MTile* cell : board->tilesInScene) timed += cell->waitingErase.empty() ? 0 : 1;
    EXPECT_EQ(timed, static_cast<int>(timers.size()));
    // Row 1: 30 for (0,1) and (2,1) and (4,1), 200 twice at (1,1); column 3: 30 for (3,0),
    // (3,2), (3,3) (a gun scores as a plain gem), (3,4), (3,5), (3,6), and 200 twice at (3,1).
    int total = 0;
    for (const LabelSeen& label : watchLabels()) total += label.value;
    EXPECT_EQ(total, 3 * 30 + 2 * 200 + 6 * 30 + 2 * 200);
}

} // namespace
