// Boosters on the rules' bare board: which applications are spent, what each effect does to
// the gems of the shown window, and the crossblast preview's cage damage applied once.
#include "RulesTestSupport.h"

#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/ItemRow.h"
#include "services/MConfig.h"
#include "services/UserData.h"

#include <functional>
#include <map>
#include <set>

namespace {

// Each spend case starts from this stock, so a spent application leaves 4 and one that is not
// spent leaves 5.
constexpr int kStock = 5;

// Writes the record by hand instead of looking it up, so a case can give a key a target flag that
// disagrees with the one it normally has.
ItemRow record(const std::string& key, bool target) {
    return ItemRow{{"key", key}, {"target", target ? "true" : "false"}, {"booster", "false"}, {"image", key + ".png"}};
}

// The cell must hold a gem: colourAt and recolour use the returned pointer without a check.
Gem* gemAt(RulesTest& t, int c, int r) { return t.at(c, r)->getChild<Gem*>(); }
// A gem's colour is its "name" attribute, so "rainbow" and "multi" are compared just like "red" or
// "blue". Gems from build start out red.
std::string colourAt(RulesTest& t, int c, int r) { return gemAt(t, c, r)->attrs["name"]; }
void recolour(RulesTest& t, int c, int r, const char* colour) { gemAt(t, c, r)->changeAttrBase(colour); }

// Gives the rules a hud of their own in a moves level, so that boosters can be applied without a
// scene. Tests go through matchItem when the stock matters, and call the matItemItem methods
// directly when only the effect does.
class Boosters : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        hud = Hud::create();
        // This reference is held until the release in TearDown, so the hud stays alive for as long
        // as the rules point at it.
        hud->retain();
        hud->typeMapName = "moves";
        // The starting value that the move-count checks rely on: still 10 means that no moves were
        // added.
        hud->typeMapValue = 10;
        rules->hud = hud;
        // Cleared before and after each test, so records looked up by one test are not left for
        // the next.
        ItemRecords::clear();
    }
    void TearDown() override {
        // The rules must let go of the hud before it is released, or they would keep a dangling
        // pointer.
        rules->hud = nullptr;
        hud->release();
        ItemRecords::clear();
        RulesTest::TearDown();
    }
    int stock(const std::string& key) { return UserData::share()->getItem(key); }
    // Sets the stock and does not add to it, so what an earlier case spent on the same key has no
    // influence.
    void giveStock(const std::string& key) { UserData::share()->setItem(key, kStock); }

public:
    // Public because the case lambdas reach it through a Boosters&. The test classes derive from
    // Boosters and could not use a protected member that way.
    Hud* hud = nullptr;
};

// One application of a booster. prepare may be null and runs after the board is built; effect is
// asked right after matchItem, before any frame has run.
struct SpendCase {
    const char* name;
    ItemRow row;
    engine::Vec2 cell;
    std::function<void(Boosters&)> prepare;
    int spent;                              // taken from the stock
    std::function<bool(Boosters&)> effect;  // what must hold afterwards
};

TEST_F(Boosters, SpendMatrix) {
    // Erases are queued on the cell and carried out by later ticks. No frame runs before the
    // check, so a cell that was hit shows a waitingErase that is not empty.
    auto pending = [](int c, int r) {
        return [c, r](Boosters& t) { return !t.at(c, r)->waitingErase.empty(); };
    };
    // Goes through allTiles and not just the shown window, so an erase queued on a cell out of
    // view fails the case too.
    auto nothingPending = [](Boosters& t) {
        for (MTile* cell : t.board->allTiles)
            if (!cell->waitingErase.empty()) return false;
        return true;
    };
    // A targeted record costs a unit only when its effect acted, an untargeted one costs a unit
    // either way. The two hammer rows show it: the same key with no effect leaves 5 when targeted
    // and 4 when not.
    const std::vector<SpendCase> cases = {
        {"watersplash on a gem resolves it as a chain of one", record("watersplash", true), {1, 1}, nullptr, 1,
         pending(1, 1)},
        {"watersplash from the goal popup (-1, -1) does nothing", record("watersplash", true), {-1, -1}, nullptr, 0,
         nothingPending},
        {"watersplash outside the shown window does nothing", record("watersplash", true), {6, 1}, nullptr, 0,
         nothingPending},
        {"colorburst on a rainbow gem acts not", record("colorburst", true), {1, 1},
         [](Boosters& t) { recolour(t, 1, 1, "rainbow"); }, 0,
         [](Boosters& t) { return colourAt(t, 0, 0) == "red"; }},
        {"rainbowjelly on a multi-colour gem acts not", record("rainbowjelly", true), {1, 1},
         [](Boosters& t) { recolour(t, 1, 1, "multi"); }, 0,
         [](Boosters& t) { return colourAt(t, 1, 1) == "multi"; }},
        {"crossblast where a null object lies resolves nothing and is not spent", record("crossblast", true), {1, 1},
         [](Boosters& t) { t.at(1, 1)->addChild<NullObject*>(); }, 0, nothingPending},
        {"crossblast on a gem clears its row and column", record("crossblast", true), {1, 1}, nullptr, 1,
         [](Boosters& t) {
             // Cells are column, row. From (1, 1), the cell (1, 0) shares the column and (3, 1)
             // the row, while (2, 2) is only a diagonal neighbour and must stay untouched.
             return !t.at(1, 0)->waitingErase.empty() && !t.at(3, 1)->waitingErase.empty() &&
                    t.at(2, 2)->waitingErase.empty();
         }},
        {"a targeted key that does not act is not spent", record("hammer", true), {1, 1}, nullptr, 0, nothingPending},
        {"a record whose target disagrees reaches the other branch: an untargeted watersplash is spent",
         record("watersplash", false), {1, 1}, nullptr, 1, nothingPending},
        {"an untargeted key that does not act is still spent", record("hammer", false), {0, 0}, nullptr, 1,
         nothingPending},
        {"plusthreemoves in a time level keeps the seconds and is spent", record("plusthreemoves", false), {0, 0},
         [](Boosters& t) { t.hud->typeMapName = "time"; }, 1,
         [](Boosters& t) { return t.hud->typeMapValue == 10; }},
        {"superjellys with no plain gem changes nothing and is spent", record("superjellys", false), {-1, -1},
         [](Boosters& t) {
             // Puts all 16 gems of the window into a special state, which leaves the booster no
             // candidate to change.
             for (int c = 0; c < 4; ++c)
                 for (int r = 0; r < 4; ++r) gemAt(t, c, r)->state = "gun_45";
         },
         1, [](Boosters& t) { return gemAt(t, 2, 2)->state == "gun_45"; }},
    };
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The board is built anew for each case, so colours, states and queued erases of the
        // previous case are gone before prepare runs.
        setWindow(0, 4, 0, 4);
        build({"abcd", "efgh", "ijkl", "mnop"});
        if (c.prepare) c.prepare(*this);
        // The stock is kept under the record's own key, so the key is read from the row and cannot
        // drift from what matchItem spends.
        const std::string key = ItemRecords::text(c.row, "key");
        giveStock(key);
        rules->matchItem(c.row, c.cell);
        EXPECT_EQ(stock(key), kStock - c.spent);
        EXPECT_TRUE(c.effect(*this));
        // The hud lives through the whole loop. Without this the "time" set by the plusthreemoves
        // case would still hold in the case after it.
        hud->typeMapName = "moves";
        hud->typeMapValue = 10;
        rules->reset();
        clearEffects();
    }
}

TEST_F(Boosters, RecordsWithoutKeyOrTargetAreNeverApplied) {
    setWindow(0, 4, 0, 4);
    build({"abcd", "efgh", "ijkl", "mnop"});
    UserData::share()->setItem("", 2);
    // An unknown key looks up to an empty record: nothing to apply, nothing to spend.
    rules->matchItem(ItemRecords::getDataItemByKey("no such booster"), {1, 1});
    // This record has a key but no target. Had it been applied, the hud would show 13 moves and
    // the stock would have gone from 0 to -1.
    rules->matchItem(ItemRow{{"key", "plusthreemoves"}}, {1, 1});
    EXPECT_EQ(UserData::share()->getItem(""), 2);
    EXPECT_EQ(UserData::share()->getItem("plusthreemoves"), 0);
    EXPECT_EQ(hud->typeMapValue, 10);
}

TEST_F(Boosters, PlusThreeMovesFromNothingLeft) {
    setWindow(0, 4, 0, 4);
    build({"abcd"});
    // Starts from zero to show that a used-up move counter can still be raised: 0 + 3 gives 3.
    hud->typeMapValue = 0;
    rules->matchItem(ItemRecords::getDataItemByKey("plusthreemoves"), {-1, -1});
    EXPECT_EQ(hud->typeMapValue, 3);
    EXPECT_EQ(stock("plusthreemoves"), -1);  // no lower bound: callers apply only with stock
}

// The target (1, 1) is red. Of its eight neighbours the rainbow and the multi gem keep their
// colour and the other six turn red. The board mixes blue, green and a row gem to show that
// neither the old colour nor the state matters.
TEST_F(Boosters, ColorBurstTakesTheTargetsColourToOrdinaryNeighbours) {
    setWindow(0, 3, 0, 3);
    build({"abc", "def", "ghi"});
    recolour(*this, 0, 2, "blue");
    recolour(*this, 1, 2, "blue");
    recolour(*this, 2, 2, "blue");
    recolour(*this, 0, 1, "rainbow");
    recolour(*this, 2, 1, "blue");
    gemAt(*this, 2, 1)->state = "row";
    recolour(*this, 0, 0, "multi");
    recolour(*this, 1, 0, "green");
    recolour(*this, 2, 0, "green");
    // Outside the window: never a neighbour.
    at(3, 1)->addChild<Gem*>(std::string("blue"));

    ASSERT_TRUE(rules->matItemItemColorBurst({1, 1}));
    const std::map<std::pair<int, int>, std::string> expected = {
        {{0, 2}, "red"}, {{1, 2}, "red"},     {{2, 2}, "red"}, {{0, 1}, "rainbow"}, {{2, 1}, "red"},
        {{0, 0}, "multi"}, {{1, 0}, "red"}, {{2, 0}, "red"}, {{3, 1}, "blue"}};
    for (const auto& [cell, colour] : expected) {
        SCOPED_TRACE(testing::Message() << cell.first << "," << cell.second);
        EXPECT_EQ(colourAt(*this, cell.first, cell.second), colour);
    }
    EXPECT_EQ(gemAt(*this, 2, 1)->state, "row");  // the row gem stays a row gem
    // The burst only recolours. Seven red gems now lie together, yet no erase is queued for them.
    for (MTile* cell : board->allTiles) EXPECT_TRUE(cell->waitingErase.empty());
}

// Unlike the colour burst, which keeps a gem's state, the jelly resets it: a row gem ends up with
// state "normal" and the name "rainbow".
TEST_F(Boosters, RainbowJellyLeavesAPlainRainbowGem) {
    setWindow(0, 3, 0, 3);
    build({"abc", "def", "ghi"});
    gemAt(*this, 1, 1)->state = "row";
    ASSERT_TRUE(rules->matItemItemRainbow({1, 1}));
    EXPECT_EQ(colourAt(*this, 1, 1), "rainbow");
    EXPECT_EQ(gemAt(*this, 1, 1)->state, "normal");
    EXPECT_TRUE(gemAt(*this, 1, 1)->isTypeRainbow());
}

TEST_F(Boosters, SuperJellysMakeOneColumnAndOneRowGem) {
    setWindow(0, 4, 0, 4);
    // The gems are drawn at random. Several fixed seeds keep the run repeatable without tying the
    // result to one lucky draw.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::random::seed(seed);
        build({"abcd", "efgh", "ijkl", "mnop"});
        rules->matItemItemSuperJellys();
        std::map<std::string, int> states;
        // Counting with operator[] starts an unseen state at 0, so a state that no gem has fails
        // its check instead of throwing. Of 16 gems one turns to column and one to row, which
        // leaves 14.
        for (MTile* cell : board->tilesInScene) ++states[cell->getChild<Gem*>()->state];
        EXPECT_EQ(states["column"], 1);
        EXPECT_EQ(states["row"], 1);
        EXPECT_EQ(states["normal"], 14);
    }
    // Only one plain gem: it becomes a column gem and the booster stops.
    build({"abcd", "efgh", "ijkl", "mnop"});
    // Takes every gem out of the draw first; the lines below put a single plain one back. As the
    // column gem is made before the row gem, that one becomes a column gem.
    for (MTile* cell : board->tilesInScene) cell->getChild<Gem*>()->state = "gun_135";
    gemAt(*this, 2, 1)->state = "normal";
    recolour(*this, 0, 0, "rainbow");
    gemAt(*this, 0, 0)->state = "normal";  // rainbow: not plain
    rules->matItemItemSuperJellys();
    EXPECT_EQ(gemAt(*this, 2, 1)->state, "column");
    EXPECT_EQ(gemAt(*this, 0, 0)->state, "normal");
}

TEST_F(Boosters, ColorSplashRecoloursAtMostTenGemsToOneColour) {
    setWindow(0, 4, 0, 6);
    for (unsigned seed : {1u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        engine::random::seed(seed);
        build({"abcd", "efgh", "ijkl", "mnop", "qrst", "uvwx"});
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r) recolour(*this, c, r, "blue");  // 12 blue, 12 red
        rules->matItemItemColorSplash();
        std::map<std::string, int> colours;
        for (MTile* cell : board->tilesInScene) ++colours[cell->getChild<Gem*>()->attrs["name"]];
        // Ten of the other colour changed, whichever colour was drawn.
        EXPECT_EQ(colours.size(), 2u);
        // Suppose red is drawn: ten of the 12 blue gems change, which gives 12 + 10 = 22 red and 2
        // blue. With blue drawn the numbers swap.
        EXPECT_TRUE((colours["red"] == 22 && colours["blue"] == 2) || (colours["red"] == 2 && colours["blue"] == 22));
    }
    // Every gem already of the drawn colour: nothing changes, and it is still spent.
    build({"abcd", "efgh"});
    UserData::share()->setItem("colorsplash", 1);
    rules->matchItem(ItemRecords::getDataItemByKey("colorsplash"), {0, 0});
    for (MTile* cell : board->tilesInScene) {
        Gem* gem = cell->getChild<Gem*>();
        // Two rows of gems fill only part of the 4 by 6 window, so some shown cells have no gem to
        // check.
        if (gem) {
            EXPECT_EQ(gem->attrs["name"], "red");
        }
    }
    EXPECT_EQ(stock("colorsplash"), 0);
}

TEST_F(Boosters, PreviewsOfTargetedBoosters) {
    setWindow(0, 3, 0, 3);
    build({"abc", "def", "ghi"});
    recolour(*this, 0, 0, "rainbow");
    // Collects the highlighted cells as a set, so the order of the tiles does not matter. A cell
    // may have no selectSprite at all, which counts as not lit.
    auto lit = [this] {
        std::set<std::pair<int, int>> cells;
        for (MTile* cell : board->tilesInScene)
            if (cell->selectSprite && cell->selectSprite->isVisible())
                cells.emplace(int(cell->coord.x), int(cell->coord.y));
        return cells;
    };
    rules->matchShowItem(ItemRecords::getDataItemByKey("colorburst"), {1, 1});
    // Every ordinary neighbour, not the rainbow gem, not the target itself.
    EXPECT_EQ(lit(), (std::set<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    rules->matchShowItem(ItemRecords::getDataItemByKey("rainbowjelly"), {1, 1});
    EXPECT_TRUE(lit().empty());  // the earlier preview is gone, nothing new
    rules->matchShowItem(ItemRecords::getDataItemByKey("colorburst"), {0, 0});
    EXPECT_TRUE(lit().empty());  // the target is not ordinary
    rules->matchShowItem(ItemRecords::getDataItemByKey("plusthreemoves"), {1, 1});
    // Column 5 lies beyond the three shown columns, so this target lights no neighbours.
    rules->matchShowItem(ItemRecords::getDataItemByKey("colorburst"), {5, 1});
    EXPECT_TRUE(lit().empty());
}

TEST_F(Boosters, CrossBlastAppliesThePreviewedCageDamageOnce) {
    setWindow(0, 3, 0, 3);
    build({"abc", "def", "ghi"});
    Cage* cage = at(1, 1)->addChild<Cage*>(std::string("cagecount"));
    ASSERT_NE(cage, nullptr);
    const int count = cage->getAttr<int>("curentFrame", 0);
    // The bonus comes from the configuration, and the checks below are written in terms of it, so
    // they do not depend on its value.
    const int bonus = strTo<int>((*MConfig::getInstance())["cagereducebonus"]);
    // At least one unit must be left after the blast, or the cage would not be there to read at
    // the end. A count equal to the bonus would drop to 0.
    ASSERT_GE(count, bonus + 1);
    const ItemRow row = ItemRecords::getDataItemByKey("crossblast");
    giveStock("crossblast");

    rules->matchShowItem(row, {1, 1});
    // The preview notes its damage in reduceFake; matchItem later takes it off curentFrame.
    EXPECT_EQ(cage->getAttr<int>("reduceFake", 0), bonus);
    EXPECT_TRUE(at(1, 1)->selectSprite->isVisible());
    // The drop keeps the fake damage (only the highlights go), then the booster applies it.
    rules->matchHideTilesSelecting();
    rules->matchItem(row, {1, 1});
    EXPECT_EQ(stock("crossblast"), kStock - 1);
    EXPECT_EQ(cage->getAttr<int>("curentFrame", 0), count - bonus);
    EXPECT_FALSE(at(1, 1)->selectSprite->isVisible());
    // Long enough for the erases queued by the blast to run out on their cells.
    runFor(2.0f);
    // The erases that follow do not charge it again.
    ASSERT_EQ(at(1, 1)->getChild<Cage*>(), cage);
    EXPECT_EQ(cage->getAttr<int>("curentFrame", 0), count - bonus);
}

} // namespace
