// Row, column and gun clears: where each line runs and stops, when its cells erase, what it
// scores and which special gems in its way it fires. s = normal step, p = special step.
#include "RulesTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "match/AlgorithmGame.h"

#include <functional>

namespace {

constexpr float s = RulesTest::kNormalStep;
constexpr float p = RulesTest::kSpecialStep;

struct GemTimer {
    int column, row;
    float at;  // < 0: no gem erase pending
};

struct LineCase {
    const char* name;
    int columns, rows;
    std::function<void(RulesTest&)> prepare;
    std::function<void(AlgorithmGame&)> fire;
    std::vector<GemTimer> gems;   // the gem timers to check (every other cell of the window has none)
    std::vector<LabelSeen> labels;
};

void setState(RulesTest& t, int c, int r, const char* state) { t.at(c, r)->getChild<Gem*>()->state = state; }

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
            auto it = timers.find("gem");
            if (t.at < 0) {
                EXPECT_EQ(it, timers.end()) << "(" << t.column << ", " << t.row << ")";
            } else {
                ASSERT_NE(it, timers.end()) << "(" << t.column << ", " << t.row << ")";
                EXPECT_FLOAT_EQ(it->second, t.at) << "(" << t.column << ", " << t.row << ")";
            }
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

} // namespace
