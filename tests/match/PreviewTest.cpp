// The chain preview: which cells a chain being drawn lights up, the fake damage it shows on
// counter cages (and that their next erase applies), its removal, and the hit test.
#include "RulesTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "match/AlgorithmGame.h"
#include "services/MConfig.h"
#include "services/TextForms.h"

#include <functional>
#include <sstream>

namespace {

using Coords = std::vector<std::pair<int, int>>;

// The helpers are public because the case tables below call them from lambdas that are handed the
// fixture as an argument.
class Preview : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Pins the bonus so that the expected damages below can be plain numbers, whatever the
        // loaded config says.
        overrideConfig("cagereducebonus", "1");
    }

public:
    // The chain as chain input holds it: its cells flagged "tileselect".
    engine::RefVector<MTile> chainOf(const Coords& coords) {
        engine::RefVector<MTile> chain = cellsAt(coords);
        // The flag stays on the cells after the call. Each test clears it itself, or the next
        // chain would inherit selected cells.
        for (MTile* cell : chain) cell->setAttr<bool>("tileselect", true);
        return chain;
    }
    // Turns the cell's existing gem into a line gem or a gun; the cell must hold a gem. In the
    // cases below "gun_135" fires up and right, "gun_45" up and left, "gun_225" down and right,
    // "gun_315" down and left.
    void setState(int c, int r, const char* state) {
        Gem* gem = at(c, r)->getChild<Gem*>();
        gem->state = state;
        gem->setFrameDefault(0);
    }
    // A counter cage showing `count` over the cell's gem.
    Cage* addCounterCage(int c, int r, int count) {
        Cage* cage = at(c, r)->addChild<Cage*>(std::string("cagecount"));
        // The remaining count lives in this attribute as text; setFrame then brings the picture
        // and label in line with it.
        cage->attrs["curentFrame"] = std::to_string(count);
        cage->setFrame();
        return cage;
    }
    // The "through" attribute is what makes a cage stop lines and rays. A cage added without it
    // lets them pass on, as the cases below show.
    void addStopCage(int c, int r) { at(c, r)->addChild<Cage*>(std::string("cage"))->attrs["through"] = "no"; }
    // The lit cells of the window, bottom row first, left to right: "c,r c,r ...".
    std::string lit() const {
        std::ostringstream out;
        // The text follows the order of `tilesInScene`, so the expected strings must list cells in
        // that same order. A cell that has no highlight sprite yet counts as unlit.
        for (MTile* cell : board->tilesInScene)
            if (cell->selectSprite && cell->selectSprite->isVisible())
                out << (out.tellp() > 0 ? " " : "") << static_cast<int>(cell->coord.x) << ","
                    << static_cast<int>(cell->coord.y);
        // An empty string means that nothing is lit, which is also what each case expects after
        // hiding.
        return out.str();
    }
};

// A cage that was never previewed may lack the attribute, so absence reads as zero damage.
int fakeOf(const Cage* cage) { return cage->getAttr<int>("reduceFake", 0); }
int countOf(const Cage* cage) { return cage->getAttr<int>("curentFrame", 0); }
// The question mark makes a cage without a label fail the comparison readably instead of
// dereferencing null.
std::string shownOf(const Cage* cage) { return cage->label ? cage->label->getString() : "?"; }

// Boards are 5 by 5 of plain gems unless a case says otherwise.
const std::vector<std::string> kPlain = {"aaaaa", "aaaaa", "aaaaa", "aaaaa", "aaaaa"};

// A case runs `prepare`, then previews `chain` if it has cells, then runs `show`, and last
// compares `lit`. Either function may be null and is then skipped.
struct LitCase {
    const char* name;
    std::function<void(Preview&)> prepare;
    Coords chain;  // empty: the case calls a preview itself
    std::function<void(Preview&)> show;
    const char* lit;
};

TEST_F(Preview, WhatAChainLightsUp) {
    const std::vector<LitCase> cases = {
        {"plain gems light nothing", nullptr, {{0, 0}, {1, 0}, {2, 0}}, nullptr, ""},
        {"a row gem anywhere in the chain lights the last cell's row and the last cell",
         [](Preview& t) { t.setState(0, 0, "row"); }, {{0, 0}, {0, 1}, {1, 2}}, nullptr, "0,2 1,2 2,2 3,2 4,2"},
        {"a column gem lights the last cell's column", [](Preview& t) { t.setState(1, 0, "column"); },
         {{0, 0}, {1, 0}, {2, 1}}, nullptr, "2,0 2,1 2,2 2,3 2,4"},
        {"two line gems light the cross through the last cell",
         [](Preview& t) {
             // Row 0 and column 2 share the last cell (2,0), so the cross has 5 + 5 - 1 = 9 cells.
             // The lines go through the last cell, not through the gems that cause them.
             t.setState(0, 0, "row");
             t.setState(1, 0, "column");
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "0,0 1,0 2,0 3,0 4,0 2,1 2,2 2,3 2,4"},
        {"a caged last cell previews no line",
         [](Preview& t) {
             // The row gem at (0,0) is free, yet nothing lights: the cage on the cell where the
             // line would start is enough to cancel it.
             t.setState(0, 0, "row");
             t.at(2, 0)->addChild<Cage*>(std::string("cage"));
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, ""},
        {"a column line stops at a cage that stops lines, which is lit",
         [](Preview& t) {
             // The line starts at (2,0) and climbs to the cage at (2,3), so only (2,4) stays dark.
             t.setState(2, 0, "column");
             t.addStopCage(2, 3);
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "2,0 2,1 2,2 2,3"},
        {"row and column gems on a previewed column each light their row",
         [](Preview& t) {
             t.setState(2, 0, "column");
             // Both gems are met by a vertical line, so both continue across it, even the one
             // whose own state is "column". That gives 5 cells of column 2 plus 4 more in each of
             // rows 2 and 3, 13 in all.
             t.setState(2, 2, "row");
             t.setState(2, 3, "column");
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "2,0 2,1 0,2 1,2 2,2 3,2 4,2 0,3 1,3 2,3 3,3 4,3 2,4"},
        {"a column gem on a previewed row lights its column, a gun there its ray",
         [](Preview& t) {
             t.setState(0, 0, "row");
             // The row gem sends a line along row 2, where the last cell is. The column gem at
             // (3,2) then adds column 3, and the gun at (1,2) adds (2,3) and (3,4). Cell (3,4) is
             // reached both ways but listed once.
             t.setState(3, 2, "column");
             t.setState(1, 2, "gun_135");
         },
         {{0, 0}, {0, 1}, {0, 2}}, nullptr, "3,0 3,1 0,2 1,2 2,2 3,2 4,2 2,3 3,3 3,4"},
        {"a caged line gem on a previewed row is lit but not followed",
         [](Preview& t) {
             t.setState(0, 0, "row");
             // Without its cage this gem would light column 3 as in the case above; with it, only
             // the five cells of row 2 light.
             t.setState(3, 2, "column");
             t.at(3, 2)->addChild<Cage*>(std::string("cage"));
         },
         {{0, 0}, {0, 1}, {0, 2}}, nullptr, "0,2 1,2 2,2 3,2 4,2"},
        {"a gun in the chain lights its ray; a gun the ray meets lights its own; its cell lit by the first",
         [](Preview& t) {
             // The first ray runs (2,1), (3,2), (4,3). It meets the second gun at (3,2), whose own
             // ray adds (4,1). The first gun's cell (1,0) belongs to the chain and is not lit by
             // its own ray.
             t.setState(1, 0, "gun_135");
             t.setState(3, 2, "gun_225");
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "2,1 4,1 3,2 4,3"},
        {"a gun ray lights a row gem's row and passes over the chain's cells",
         [](Preview& t) {
             // The ray's first step is (1,1), a chain cell: it stays unlit but does not end the
             // ray, which goes on to the row gem at (2,2) and then to (3,3) and (4,4).
             t.setState(0, 0, "gun_135");
             t.setState(2, 2, "row");
         },
         {{0, 0}, {1, 1}, {2, 1}}, nullptr, "0,2 1,2 2,2 3,2 4,2 3,3 4,4"},
        {"a gun ray stops at a cage that stops lines, as the diagonal clear does",
         [](Preview& t) {
             t.setState(0, 0, "gun_135");
             t.addStopCage(2, 2);
             // This gem lies just behind the cage on the same diagonal. Row 3 staying dark proves
             // that the ray ended at (2,2) and was not merely left unlit there.
             t.setState(3, 3, "row");
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "1,1 2,2"},
        {"a caged line gem on a gun's ray is lit but not followed",
         [](Preview& t) {
             t.setState(0, 0, "gun_135");
             // Column 1 stays dark because the gem is caged, while the ray itself continues to
             // (4,4): this cage has no "through" of "no".
             t.setState(1, 1, "column");
             t.at(1, 1)->addChild<Cage*>(std::string("cage"));
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "1,1 2,2 3,3 4,4"},
        {"outside cells of the field are never lit",
         [](Preview& t) {
             // Rebuilding replaces the board made by the loop, so it has to come before any gem
             // state is set. The line skips the hole at (2,2) and carries on to (2,3) and (2,4).
             t.build({"aaaaa", "aaaaa", "aa#aa", "aaaaa", "aaaaa"});
             t.setState(0, 0, "column");
         },
         {{0, 0}, {1, 0}, {2, 0}}, nullptr, "2,0 2,1 2,3 2,4"},
        {"a ring of four guns, each aiming at the next, ends and lights each gun's cell once",
         [](Preview& t) {
             // Each ray reaches the next gun in two steps: (2,0) to (4,2) to (2,4) to (0,2) and
             // back to (2,0). The following must stop there, or it would go round without end. The
             // start cell is in the chain, so it is missing from the expected list.
             t.setState(2, 0, "gun_135");
             t.setState(4, 2, "gun_45");
             t.setState(2, 4, "gun_315");
             t.setState(0, 2, "gun_225");
         },
         {{1, 0}, {2, 0}, {3, 0}}, nullptr, "1,1 3,1 0,2 4,2 1,3 3,3 2,4"},
        {"the same ring started from a gun outside any chain comes back and lights the first gun too",
         [](Preview& t) {
             // The same four guns with no cell flagged as selected: when the last ray comes back
             // to (2,0), that cell is now lit as well.
             t.setState(2, 0, "gun_135");
             t.setState(4, 2, "gun_45");
             t.setState(2, 4, "gun_315");
             t.setState(0, 2, "gun_225");
         },
         {}, [](Preview& t) { t.rules->showGunAtCoord({2, 0}); }, "2,0 1,1 3,1 0,2 4,2 1,3 3,3 2,4"},
        {"two guns aiming at each other", [](Preview& t) {
             // The first ray lights (2,2), (3,3), (4,4); the second gun answers with (2,2), (1,1),
             // (0,0). Together they cover the whole diagonal, and the first gun is not followed
             // again.
             t.setState(1, 1, "gun_135");
             t.setState(3, 3, "gun_315");
         },
         {}, [](Preview& t) { t.rules->showGunAtCoord({1, 1}); }, "0,0 1,1 2,2 3,3 4,4"},
        {"a line preview through a coordinate: both halves, the centre unlit", nullptr, {},
         [](Preview& t) { t.rules->showClearColumnRowAtCoord({1, 3}); }, "1,0 1,1 1,2 0,3 2,3 3,3 4,3 1,4"},
    };
    for (const LitCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 5, 0, 5);
        // Every case gets a new board, so gem states and cages from the previous one are gone; the
        // rules are reset after it, before `prepare` changes anything.
        build(kPlain);
        rules->reset();
        if (c.prepare) c.prepare(*this);
        if (!c.chain.empty()) rules->matchShowTilesSelecting(chainOf(c.chain));
        if (c.show) c.show(*this);
        EXPECT_EQ(lit(), c.lit);
        // Checks removal for every shape of preview, including those shown by a direct call
        // without a chain.
        rules->hideTilesShowSelected();
        EXPECT_EQ(lit(), "");
        for (MTile* cell : board->tilesInScene) cell->setAttr<bool>("tileselect", false);
    }
}

// The damage each counter cage shows while a chain is drawn, with "cagereducebonus" 1.
TEST_F(Preview, FakeDamageOnCounterCages) {
    struct FakeCase {
        const char* name;
        std::function<void(Preview&)> prepare;
        Coords chain;
        // The three lists run in parallel: entry i of `fake` and `shown` belongs to cage i here,
        // so they must have equal lengths.
        std::vector<std::tuple<int, int, int>> cages;  // column, row, count: in order
        std::vector<int> fake;                         // per cage
        std::vector<std::string> shown;                // per cage
    };
    // `fake` is the damage held in "reduceFake" and `shown` is the label, the count less that
    // damage but not below 0. Five plain gems over 7 hold 5 and show 2; four over a count of 2
    // still hold 4 but show 0, so the clamp is on the label only.
    const std::vector<FakeCase> cases = {
        {"five plain gems over a cage showing 7: the chain's length", nullptr, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {{2, 0, 7}}, {5}, {"2"}},
        {"with a column gem the chain's cage takes bonus + length; a cage on the column takes the bonus",
         [](Preview& t) { t.setState(0, 0, "column"); }, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         {{1, 0, 7}, {4, 3, 7}}, {6, 1}, {"1", "6"}},
        {"a cage that a column and a gun ray both reach takes the bonus once",
         [](Preview& t) {
             // The chain ends at (2,0), so the column covers (2,1), and the gun's ray from (1,0)
             // steps there first. The cage takes 1 rather than 2, and 4 becomes 3.
             t.setState(0, 0, "column");
             t.setState(1, 0, "gun_135");
         },
         {{0, 0}, {1, 0}, {2, 0}}, {{2, 1, 4}}, {1}, {"3"}},
        {"the chain's own cage on its previewed line is charged by the chain, last",
         [](Preview& t) { t.setState(0, 0, "row"); }, {{0, 0}, {1, 0}, {2, 0}}, {{1, 0, 9}}, {4}, {"5"}},
        {"a damage above the count shows 0", nullptr, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 0, 2}}, {4}, {"0"}},
        {"a cage that no line reaches takes nothing", [](Preview& t) { t.setState(0, 0, "row"); },
         {{0, 0}, {1, 0}, {2, 0}}, {{3, 3, 5}}, {0}, {"5"}},
    };
    for (const FakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, 5, 0, 5);
        build(kPlain);
        rules->reset();
        if (c.prepare) c.prepare(*this);
        std::vector<Cage*> cages;
        // Cages go in after `prepare`, and in table order, so that `cages[i]` matches the expected
        // values at i.
        for (const auto& [col, row, count] : c.cages) cages.push_back(addCounterCage(col, row, count));
        rules->matchShowTilesSelecting(chainOf(c.chain));
        // The preview changes the held damage and the label but not the real count, so all three
        // are read separately.
        for (std::size_t i = 0; i < cages.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fakeOf(cages[i]), c.fake[i]);
            EXPECT_EQ(shownOf(cages[i]), c.shown[i]);
            EXPECT_EQ(countOf(cages[i]), std::get<2>(c.cages[i]));  // nothing applied yet
        }
        // Hiding with the damage kept, then hiding the whole preview.
        rules->matchHideTilesSelecting();
        EXPECT_EQ(lit(), "");
        // This first way of hiding takes only the highlights. The damage has to survive it because
        // a release resolves the chain afterwards.
        for (std::size_t i = 0; i < cages.size(); ++i) EXPECT_EQ(fakeOf(cages[i]), c.fake[i]);
        // The second way gives the preview up altogether: the damage returns to 0 and the label
        // shows the full count again.
        rules->hideTilesShowSelected();
        for (std::size_t i = 0; i < cages.size(); ++i) {
            EXPECT_EQ(fakeOf(cages[i]), 0);
            EXPECT_EQ(shownOf(cages[i]), std::to_string(std::get<2>(c.cages[i])));
        }
        for (MTile* cell : board->tilesInScene) cell->setAttr<bool>("tileselect", false);
    }
}

// The preview's damage is the release's: the chain resolves with it in place and each
// counter cage's erase applies it once; a cage that a clear reaches unpreviewed keeps its count.
TEST_F(Preview, TheReleaseAppliesThePreviewedDamage) {
    setWindow(0, 5, 0, 5);
    build(kPlain);
    setState(0, 0, "column");
    // On the chain: bonus 1 plus length 5 is 6, so 7 should end at 1.
    Cage* onChain = addCounterCage(1, 0, 7);
    // On column 4, which lights because the chain ends at (4,0): the bonus alone, so 7 should end
    // at 6.
    Cage* onColumn = addCounterCage(4, 3, 7);
    Cage* unpreviewed = addCounterCage(0, 4, 7);
    const engine::RefVector<MTile> chain = chainOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    rules->matchShowTilesSelecting(chain);
    // Must be this call and not hideTilesShowSelected, which would zero the held damage before the
    // chain resolves and leave both cages at 7.
    rules->matchHideTilesSelecting();
    for (MTile* cell : chain) cell->setAttr<bool>("tileselect", false);
    rules->matchTilesSelected(chain, false);
    // Unpreviewed: a clear that no preview foresaw (the bonus phase's way).
    rules->matchClearRowAtCoord({1, 4}, 0, false, false);
    // Steps the cells by hand for 128 / 64 = 2 seconds, since the erases take effect over cell
    // updates and not within the calls above.
    for (int frame = 0; frame < 128; ++frame)
        for (MTile* cell : board->tilesInScene) cell->update(1.0f / 64);
    EXPECT_EQ(countOf(onChain), 1);
    EXPECT_EQ(countOf(onColumn), 6);
    // The row clear at row 4 passes over this cage, but it held no previewed damage, so there was
    // nothing to subtract.
    EXPECT_EQ(countOf(unpreviewed), 7);
    // Zero afterwards means that the damage was used up by the erase, so a later one cannot
    // subtract it again.
    for (Cage* cage : {onChain, onColumn, unpreviewed}) EXPECT_EQ(fakeOf(cage), 0);
}

// A drag point counts as touching a cell only inside the cell's box shrunk by 15 points.
TEST_F(Preview, HitTestLeavesAFifteenPointBand) {
    setWindow(0, 5, 0, 5);
    build(kPlain);
    MTile* cell = at(2, 2);
    cell->addTileFrame("tile2_null.png");  // the cell's picture, as the board layer gives it
    cell->setCorrectPosition();
    const engine::Rect box = cell->tileSprite->getBoundingBox();
    // A box of 30 or less would have no inside left after 15 points are taken from both sides, and
    // the cases below would mean nothing.
    ASSERT_GT(box.size.width, 30);
    const float midY = box.getMidY();
    struct HitCase {
        float inset;
        bool inside;
    };
    // The edge itself belongs to the cell: 15.0 already counts as inside, 14.9 does not. Left,
    // right and bottom edges are each probed, with the other axis held at the middle.
    for (const HitCase& h : {HitCase{14.9f, false}, HitCase{15.0f, true}, HitCase{15.1f, true}}) {
        SCOPED_TRACE(h.inset);
        EXPECT_EQ(rules->touchInTile(engine::Vec2(2, 2), {box.getMinX() + h.inset, midY}), h.inside);
        EXPECT_EQ(rules->touchInTile(cell, {box.getMaxX() - h.inset, midY}), h.inside);
        // A fractional coordinate names the cell of its whole part: (2.6, 2.2) must mean (2,2).
        // Rounding to (3,2) would miss this point.
        EXPECT_EQ(rules->touchInTile(engine::Vec2(2.6f, 2.2f), {box.getMidX(), box.getMinY() + h.inset}), h.inside);
    }
    EXPECT_FALSE(rules->touchInTile(static_cast<const MTile*>(nullptr), {box.getMidX(), midY}));
    EXPECT_FALSE(rules->touchInTile(engine::Vec2(8, 2), {box.getMidX(), midY}));   // off the grid
    EXPECT_FALSE(rules->touchInTile(engine::Vec2(2, 20), {box.getMidX(), midY}));  // a slot without a cell
}

// Through the board layer's input: the preview follows every drag step, goes when the chain
// is cut back to two cells, and the release applies the damage it showed last.
class PreviewWhileDrawing : public MatchTest {};

TEST_F(PreviewWhileDrawing, ThePreviewFollowsTheChainAndTheReleaseAppliesIt) {
    ASSERT_TRUE(startLevel(1));
    ASSERT_TRUE(settle());
    // Row 0 (the bottom row): four red gems, then blue.
    paint({"gygygygy", "ygygygyg", "gygygygy", "ygygygyg", "gygygygy", "ygygygyg", "gygygygy", "pppppppp",
           "rrrrbbbb"});
    ASSERT_TRUE(settle());
    // The gem's colour stays red, so it can still start the chain, while its state now asks for a
    // column line.
    Gem* columnGem = cell(0, 0)->getChild<Gem*>();
    columnGem->state = "column";
    columnGem->setFrameDefault(0);
    Cage* cage = cell(1, 0)->addChild<Cage*>(std::string("cagecount"));
    cage->attrs["curentFrame"] = "7";
    cage->setFrame();
    // This fixture does not pin the bonus, so the expected labels are computed from the loaded
    // config.
    const int bonus = strTo<int>((*MConfig::getInstance())["cagereducebonus"]);
    // Counts 1 for a lit cell in the wanted column and 100 for one elsewhere. With nine rows, a
    // result of 9 means exactly that column, and a single stray cell would give 109.
    auto litColumn = [&](int column) {
        int count = 0;
        for (MTile* c : level()->tilesInScene)
            if (c->selectSprite->isVisible()) count += static_cast<int>(c->coord.x) == column ? 1 : 100;
        return count;
    };
    // The window is eight columns wide, so 72 cells in it would make nine rows.
    const int rows = static_cast<int>(level()->tilesInScene.size()) / 8;

    // The touch is left down, so the moves below extend this same chain. Two cells are too few for
    // a preview, even with the column gem among them.
    drawChain({{0, 0}, {1, 0}}, false);
    EXPECT_EQ(litColumn(1), 0);
    EXPECT_EQ(cage->label->getString(), "7");
    harness::moveTo(cellPoint(2, 0));
    EXPECT_EQ(litColumn(2), rows);
    // With a bonus of 1 this would be 7 - 4 = 3.
    EXPECT_EQ(cage->label->getString(), std::to_string(7 - (bonus + 3)));
    harness::moveTo(cellPoint(3, 0));
    EXPECT_EQ(litColumn(3), rows);
    // Each step replaces the damage of the step before: with a bonus of 1 the label goes from 3 to
    // 2. Adding up the steps would take 4 + 5 = 9 from the 7.
    EXPECT_EQ(cage->label->getString(), std::to_string(7 - (bonus + 4)));
    harness::moveTo(cellPoint(1, 0));  // back to two cells: the whole preview goes
    EXPECT_EQ(litColumn(1), 0);
    EXPECT_EQ(cage->label->getString(), "7");
    EXPECT_EQ(cage->getAttr<int>("reduceFake", 0), 0);
    // Drawing the same cells again after the cut must rebuild the preview from nothing, so the
    // final damage is once more that of four cells.
    harness::moveTo(cellPoint(2, 0));
    harness::moveTo(cellPoint(3, 0));
    release(cellPoint(3, 0));
    EXPECT_EQ(litColumn(3), 0);  // the highlights go at once
    ASSERT_TRUE(settle());
    // Checks that the same cage is still on the cell before its attributes are read through the
    // raw pointer.
    ASSERT_EQ(cell(1, 0)->getChild<Cage*>(), cage);
    // Equals the last label seen during the drag, so the player gets the count that the preview
    // promised.
    EXPECT_EQ(cage->getAttr<int>("curentFrame", 0), 7 - (bonus + 4));
    EXPECT_EQ(cage->getAttr<int>("reduceFake", 0), 0);
}

} // namespace
