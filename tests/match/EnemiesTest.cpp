// Colour-collecting blocks, enemies and jumpers on the rules' bare board: how each answers
// a hit, and its turn between moves (phases 10 to 12).
#include "RulesTestSupport.h"

#include "board/BlockChangeColor.h"
#include "board/Cage.h"
#include "board/Enemy.h"
#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Jumper.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmGame.h"

#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

using Coords = std::set<std::pair<int, int>>;

// The erase timer of a key in the cell, or -1 when none is pending.
float pendingOf(const MTile* cell, const std::string& key) {
    auto it = cell->waitingErase.find(key);
    return it == cell->waitingErase.end() ? -1.0f : it->second;
}

std::string pointOf(int column, int row) {
    return toStr<engine::Vec2>(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
}

std::string colourOf(const MTile* cell) {
    const Gem* gem = cell->getChild<Gem*>();
    return gem ? readAttr<std::string>(gem->attrs, "name", "") : std::string();
}

void recolour(MTile* cell, const std::string& colour) { cell->getChild<Gem*>()->changeAttrBase(colour); }

BlockChangeColor* addColourBlock(MTile* cell, const std::vector<std::string>& colours) {
    cell->addObject({{"type", "blockchangecolor"}, {"name", "bcc"}});
    auto* block = cell->getChild<BlockChangeColor*>();
    block->ids = colours;
    block->setUp();
    return block;
}

Enemy* addEnemy(MTile* cell, const std::string& state, const std::string& group) {
    cell->addObject({{"type", "enemy"}, {"name", "slug"}, {"state", state}, {"group", group}});
    return cell->getChild<Enemy*>();
}

Jumper* addJumper(MTile* cell, const std::string& state) {
    cell->addObject({{"type", "jumper"}, {"name", "frog"}, {"state", state}});
    return cell->getChild<Jumper*>();
}

std::string stateOf(const MTile* cell) {
    const Enemy* enemy = cell->getChild<Enemy*>();
    return enemy ? enemy->getAttr<std::string>("state", "") : std::string("(none)");
}

class Enemies : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        engine::random::seed(1227);
        rules->colourSprites.clear();
    }
    void TearDown() override {
        rules->colourSprites.clear();
        RulesTest::TearDown();
    }
    // The cells of the whole map with an object under the key.
    Coords cellsWith(const std::string& key) const {
        Coords found;
        for (MTile* cell : board->getTilesHaveObjectName_AllMap(key))
            found.insert({static_cast<int>(cell->coord.x), static_cast<int>(cell->coord.y)});
        return found;
    }
    Coords cellsPending(const std::string& key) const {
        Coords found;
        for (MTile* cell : board->allTiles)
            if (pendingOf(cell, key) >= 0) found.insert({static_cast<int>(cell->coord.x), static_cast<int>(cell->coord.y)});
        return found;
    }
    engine::ValueMap mapOf(const char* key) const {
        auto it = rules->attributes.find(key);
        return it == rules->attributes.end() ? engine::ValueMap() : it->second.asValueMap();
    }
    std::string landingText() const {
        auto it = rules->attributes.find(GameKey::updateJumper);
        return it == rules->attributes.end() ? std::string() : it->second.asString();
    }
    // The start of the enemies' turn after a move.
    void enemyTurn() {
        rules->setFlag(GameKey::updateEnemyNextTurn, true);
        rules->updateEnemy();
    }
    // Ticks every cell until nothing is pending (no settling).
    void tickCells(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64 + 0.5f); ++i)
            for (MTile* cell : engine::RefVector<MTile>(board->allTiles)) cell->update(harness::kExactDt);
    }
};

// --- colour-collecting blocks ---

TEST_F(Enemies, AGemKnocksEachOfItsColoursOffANeighbouringColourBlockOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> gem, block, left, knocked;
        const char* lastColour;  // null: the block keeps a colour
    };
    const std::vector<Case> cases = {
        {"a two-colour gem takes both colours in one hit", {"red", "blue"}, {"blue", "red"}, {}, {"red", "blue"},
         "blue"},
        {"a colour listed twice loses one entry", {"red"}, {"red", "red", "green"}, {"red", "green"}, {"red"}, nullptr},
        {"a colour the block does not ask for changes nothing", {"green"}, {"red"}, {"red"}, {}, nullptr},
        {"the last colour goes", {"red"}, {"red"}, {}, {"red"}, "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules->attributes.clear();
        rules->colourSprites.clear();
        setWindow(0, 3, 0, 3);
        build({"abc", "d.e", "fgh"});
        at(0, 1)->getChild<Gem*>()->ids = c.gem;
        BlockChangeColor* block = addColourBlock(at(1, 1), c.block);
        std::vector<engine::Sprite*> pictures(block->childSprites.begin(), block->childSprites.end());

        rules->matchUpdateBlockChangeColor(at(0, 1), at(1, 1));

        EXPECT_EQ(block->ids, c.left);
        std::vector<std::string> knocked;
        for (engine::Sprite* sprite : rules->colourSprites) {
            knocked.push_back(sprite->getName());
            EXPECT_EQ(sprite->getParent(), nullptr) << "a knocked-off colour leaves the block's picture";
        }
        EXPECT_EQ(knocked, c.knocked);
        EXPECT_EQ(block->childSprites.size(), c.left.size());
        if (!c.lastColour) {
            EXPECT_EQ(pendingOf(at(1, 1), "blockchangecolor"), -1.0f);
            EXPECT_FALSE(rules->isPresent(GameKey::blockChangeColor));
            continue;
        }
        EXPECT_EQ(pendingOf(at(1, 1), "blockchangecolor"), 0.2f);
        const engine::ValueMap recolour = mapOf(GameKey::blockChangeColor);
        EXPECT_EQ(recolour.size(), 9u) << "the block's cell and its eight neighbours";
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) {
                auto it = recolour.find(pointOf(col, row));
                ASSERT_NE(it, recolour.end()) << col << "," << row;
                EXPECT_EQ(it->second.asString(), c.lastColour);
            }
    }
}

TEST_F(Enemies, AColourBlockAtTheWindowsEdgeNamesOnlyCellsOfTheWindow) {
    setWindow(1, 3, 1, 3);
    build({"a.", "bc"});
    at(0, 1)->addChild<Gem*>(std::string("red"));  // outside the window, beside the block
    at(1, 0)->addChild<Gem*>(std::string("red"));
    rules->attributes[GameKey::blockChangeColor] = engine::Value(engine::ValueMap{{pointOf(7, 7), engine::Value("green")}});
    addColourBlock(at(2, 2), {"red"});
    rules->matchUpdateBlockChangeColor(at(1, 2), at(2, 2));
    const engine::ValueMap recolour = mapOf(GameKey::blockChangeColor);
    std::set<std::string> keys;
    for (const auto& entry : recolour) keys.insert(entry.first);
    EXPECT_EQ(keys, (std::set<std::string>{pointOf(1, 1), pointOf(2, 1), pointOf(1, 2), pointOf(2, 2), pointOf(7, 7)}))
        << "entries already waiting are kept";
}

TEST_F(Enemies, ABlockThatLostItsLastColourTurnsItsAreaIntoThatColour) {
    // 3 by 3 window of a wider map: the block in the middle, an empty cell, a cell that takes
    // no pieces, and a gem just outside the window.
    setWindow(0, 3, 0, 3);
    build({"abc", "d.e", "fX."});
    at(3, 1)->addChild<Gem*>(std::string("red"));
    recolour(at(0, 1), "blue");
    addColourBlock(at(1, 1), {"blue"});
    rules->matchUpdateBlockChangeColor(at(0, 1), at(1, 1));

    tickCells(0.1875f);
    EXPECT_NE(at(1, 1)->getChild<BlockChangeColor*>(), nullptr) << "still there before 0.2 s";
    tickCells(0.03125f);
    EXPECT_EQ(at(1, 1)->getChild<BlockChangeColor*>(), nullptr);

    rules->matchBlockChangeColor();
    for (auto [col, row] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}})
        EXPECT_EQ(colourOf(at(col, row)), "blue") << col << "," << row;
    EXPECT_EQ(at(1, 0)->getChild<Gem*>(), nullptr) << "a cell that takes no pieces stays empty";
    EXPECT_EQ(colourOf(at(3, 1)), "red") << "outside the window nothing changes";
    EXPECT_FALSE(rules->isPresent(GameKey::blockChangeColor));
    // The knocked-off blue found no plain gem of another colour in the window.
    EXPECT_TRUE(rules->colourSprites.empty());
    EXPECT_TRUE(nothingLostOrDoubled());
}

TEST_F(Enemies, EachKnockedOffColourTurnsOnePlainGemOfAnotherColour) {
    setWindow(0, 4, 0, 1);
    build({"abcd"});
    at(1, 0)->getChild<Gem*>()->state = "row";
    recolour(at(2, 0), "blue");
    for (int i = 0; i < 3; ++i) {
        auto* sprite = engine::Sprite::create();
        sprite->setName("blue");
        effects->addChild(sprite);
        rules->colourSprites.pushBack(sprite);
    }
    engine::Sprite* first = rules->colourSprites[0];
    first->retain();
    step(harness::kExactDt);  // the sprites' creation references are let go

    rules->matchBlockChangeColor();

    // The two plain red gems turn blue; the row gem and the blue gem are no candidates, and
    // the third sprite finds nothing left.
    EXPECT_EQ(colourOf(at(0, 0)), "blue");
    EXPECT_EQ(colourOf(at(1, 0)), "red");
    EXPECT_EQ(colourOf(at(2, 0)), "blue");
    EXPECT_EQ(colourOf(at(3, 0)), "blue");
    EXPECT_TRUE(rules->colourSprites.empty());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->referenceCount(), 1u) << "the list let go of its sprites";
    first->release();

    // A gem turned by one sprite is no candidate for the next.
    build({"a..."});
    for (const char* colour : {"blue", "green"}) {
        auto* sprite = engine::Sprite::create();
        sprite->setName(colour);
        rules->colourSprites.pushBack(sprite);
    }
    rules->matchBlockChangeColor();
    EXPECT_EQ(colourOf(at(0, 0)), "blue");
}

TEST_F(Enemies, RecolouringKeepsTheGemsKindAndABombsCountdown) {
    setWindow(0, 3, 0, 1);
    build({"abc"});
    Gem* row = at(0, 0)->getChild<Gem*>();
    row->state = "row";
    Gem* bomb = at(1, 0)->getChild<Gem*>();
    bomb->state = "bom1";
    bomb->attrs["numBomb"] = "4";
    bomb->setFrameDefault(0);
    at(2, 0)->removeObject("gem");
    at(2, 0)->children.erase("gem");
    Gem* multi = at(2, 0)->addChild<Gem*>(AttrMap{{"name", "multi"}, {"state", "normal"}});
    multi->ids = {"red", "blue"};
    multi->setup();
    ASSERT_EQ(multi->subSprites.size(), 2u);
    rules->attributes[GameKey::blockChangeColor] = engine::Value(engine::ValueMap{
        {pointOf(0, 0), engine::Value("green")}, {pointOf(1, 0), engine::Value("green")},
        {pointOf(2, 0), engine::Value("green")}});

    rules->matchBlockChangeColor();

    EXPECT_EQ(row->state, "row");
    EXPECT_EQ(row->sprite->getSpriteFrameName(), "gem_green_row.png");
    EXPECT_EQ(bomb->state, "bom1");
    EXPECT_EQ(bomb->attrs["numBomb"], "4");
    EXPECT_EQ(bomb->ids, std::vector<std::string>{"green"});
    EXPECT_EQ(multi->ids, std::vector<std::string>{"green"});
    EXPECT_TRUE(multi->subSprites.empty());
    EXPECT_EQ(colourOf(at(2, 0)), "green");
}

// --- enemies ---

TEST_F(Enemies, PhasesElevenAndTwelveOpenOnlyOnTheirGates) {
    enum State { Absent, False, True };
    struct Phase {
        const char* name;
        const char* gate;
        const char* toggle;
        std::function<void(AlgorithmGame&)> run;
        bool needsTrue;  // false: the gate only needs to be present
    };
    const std::vector<Phase> phases = {
        {"enemies", GameKey::updateEnemyNextTurn, GameKey::isupdateEnemyNextTurn,
         [](AlgorithmGame& g) { g.updateEnemy(); }, true},
        {"jumpers", GameKey::updateJumper, GameKey::isupdateJumper, [](AlgorithmGame& g) { g.matchUpdateJumper(); },
         false},
    };
    for (const Phase& phase : phases)
        for (State gate : {Absent, False, True})
            for (State toggle : {Absent, False, True}) {
                SCOPED_TRACE(std::string(phase.name) + " gate " + std::to_string(gate) + " switch " +
                             std::to_string(toggle));
                setWindow(0, 3, 0, 3);
                build({"abc", ".d.", "efg"});
                addEnemy(at(0, 1), "nornal", "a");
                addJumper(at(2, 1), "active");
                addJumper(at(2, 2), "idle");
                rules->attributes.clear();
                if (gate != Absent) {
                    if (phase.needsTrue) rules->attributes[phase.gate] = engine::Value(gate == True);
                    else rules->attributes[phase.gate] = engine::Value(pointOf(1, 1));
                }
                if (toggle != Absent) rules->attributes[phase.toggle] = engine::Value(toggle == True);
                const engine::ValueMap before = rules->attributes;
                phase.run(*rules);
                const bool opens = (phase.needsTrue ? gate == True : gate != Absent) && toggle != False;
                EXPECT_EQ(rules->attributes != before, opens);
            }
}

TEST_F(Enemies, AnEnemyIsStunnedByAMoveRecoversAfterTheNextAndGoesOnTheThirdHit) {
    setWindow(0, 3, 0, 2);
    build({"...", "abc"});
    Enemy* enemy = addEnemy(at(1, 1), "nornal", "a");

    // Move 1: two hits in one move stun it once; it keeps still through this move's turn.
    rules->matchStunEnemy(at(1, 1));
    rules->matchStunEnemy(at(1, 1));
    EXPECT_EQ(stateOf(at(1, 1)), "stun");
    EXPECT_EQ(mapOf(GameKey::enemyCoordUpdated).size(), 1u);
    EXPECT_EQ(pendingOf(at(1, 1), "enemy"), -1.0f);
    enemyTurn();
    EXPECT_EQ(stateOf(at(1, 1)), "stun");
    EXPECT_FALSE(rules->isPresent(GameKey::enemyCoordUpdated));
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::updateEnemyNextTurn, true));
    EXPECT_EQ(cellsPending("gem"), Coords{});

    // Move 2, no hit: it recovers and jumps onto one of the gems at once.
    enemyTurn();
    EXPECT_EQ(enemy->getAttr<std::string>("state", ""), "nornal");
    const Coords landed = cellsWith("enemy");
    ASSERT_EQ(landed.size(), 1u);
    const auto [col, row] = *landed.begin();
    EXPECT_EQ(row, 0);
    EXPECT_EQ(at(col, row)->getChild<Enemy*>(), enemy);
    EXPECT_EQ(cellsPending("gem"), (Coords{{col, row}})) << "the gem it lands on goes at once";
    EXPECT_EQ(enemy->sprite->getParent(), at(col, row)->tileSprite);
    ASSERT_TRUE(settleBoard());
    tickCells(1.0f);
    EXPECT_EQ(enemy->sprite->getPosition(), fall::cellCentre()) << "it glides into its new cell";
    EXPECT_NE(at(1, 1)->getChild<Gem*>(), nullptr) << "the cell it left is refilled";

    // Move 3 stuns it again; move 4 erases it.
    rules->matchStunEnemy(at(col, row));
    EXPECT_EQ(stateOf(at(col, row)), "stun");
    enemyTurn();
    rules->matchStunEnemy(at(col, row));
    EXPECT_EQ(pendingOf(at(col, row), "enemy"), 0.1f);
    EXPECT_EQ(mapOf(GameKey::enemyCoordDestroy).count(pointOf(col, row)), 1u);
    rules->matchStunEnemy(at(col, row));
    EXPECT_EQ(mapOf(GameKey::enemyCoordDestroy).size(), 1u);
    tickCells(0.125f);
    EXPECT_EQ(cellsWith("enemy"), Coords{});
}

TEST_F(Enemies, ADestroyedEnemyWakesOneWaitingEnemyOfItsGroup) {
    // Below: waiting enemies over gems (groups a and b) and an awake one of group a; no gem
    // is free to land on, so nothing jumps.
    setWindow(0, 4, 0, 2);
    build({"....", "ab.."});
    addEnemy(at(0, 1), "stun", "a");
    addEnemy(at(0, 0), "wait", "a");
    addEnemy(at(1, 0), "wait", "b");
    addEnemy(at(2, 0), "nornal", "a");
    addEnemy(at(3, 0), "wait", "a");
    at(3, 0)->addChild<Cage*>(std::string("cage"));

    rules->matchStunEnemy(at(0, 1));
    tickCells(0.125f);
    enemyTurn();
    // Exactly one of the two waiting enemies of group a woke and lost what stood in its cell.
    const int woke = (stateOf(at(0, 0)) == "nornal") + (stateOf(at(3, 0)) == "nornal");
    EXPECT_EQ(woke, 1);
    EXPECT_EQ(stateOf(at(1, 0)), "wait");
    EXPECT_EQ(stateOf(at(2, 0)), "nornal");
    if (stateOf(at(0, 0)) == "nornal") {
        EXPECT_EQ(pendingOf(at(0, 0), "gem"), 0.0f);
    }
    EXPECT_EQ(pendingOf(at(1, 0), "gem"), -1.0f);
    EXPECT_FALSE(rules->isPresent(GameKey::enemyCoordDestroy));

    // A group with no waiting enemy wakes nothing.
    rules->attributes[GameKey::enemyCoordDestroy] = engine::Value(engine::ValueMap{{pointOf(3, 1), engine::Value("c")}});
    enemyTurn();
    EXPECT_EQ(stateOf(at(1, 0)), "wait");
}

TEST_F(Enemies, EnemiesLandOnlyOnFreeUncagedGemsAndNeverOnEachOther) {
    // Two awake enemies, and of the gems only the one at (1, 0) may be landed on: (0, 0) is
    // caged, (2, 0) a bomb, (3, 0) under a waiting enemy.
    setWindow(0, 4, 0, 2);
    build({".#..", "%abc"});
    at(2, 0)->getChild<Gem*>()->state = "bom2";
    addEnemy(at(0, 1), "nornal", "");
    addEnemy(at(2, 1), "nornal", "");
    addEnemy(at(3, 0), "wait", "");
    addEnemy(at(3, 1), "stun", "");
    rules->attributes[GameKey::enemyCoordUpdated] = engine::Value(engine::ValueMap{{pointOf(3, 1), engine::Value("")}});

    enemyTurn();

    EXPECT_EQ(cellsWith("enemy"), (Coords{{1, 0}, {2, 1}, {3, 0}, {3, 1}}))
        << "the first awake enemy (window order) takes the one free gem; the second stays";
    EXPECT_EQ(cellsPending("gem"), (Coords{{1, 0}}));
    EXPECT_EQ(stateOf(at(3, 1)), "stun") << "stunned by this move: keeps still";
    std::set<const Enemy*> distinct;
    for (MTile* cell : board->getTilesHaveObjectName_AllMap("enemy")) distinct.insert(cell->getChild<Enemy*>());
    EXPECT_EQ(distinct.size(), 4u) << "no enemy lost or in two cells";
}

TEST_F(Enemies, TheWindowWithoutEnemiesTurnsTheEnemiesSwitchOff) {
    setWindow(0, 3, 0, 1);
    build({"abc"});
    enemyTurn();
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::isupdateEnemyNextTurn, true));
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::updateEnemyNextTurn, true));
}

// --- jumpers ---

TEST_F(Enemies, HittingTheActiveJumperHandsItsMarkOnAndTheNewOneClearsItsDiagonals) {
    setWindow(0, 5, 0, 5);
    build({"abcde", "fghij", ".l.no", "pqrst", "uvwxy"});
    addJumper(at(0, 2), "active");
    Jumper* next = addJumper(at(2, 2), "idle");

    rules->matchJumperRun(at(2, 2));
    EXPECT_FALSE(rules->isPresent(GameKey::updateJumper)) << "only the active jumper reacts";
    rules->matchJumperRun(at(0, 2));
    EXPECT_EQ(pendingOf(at(0, 2), "jumper"), 0.0f);
    EXPECT_EQ(next->getAttr<std::string>("state", ""), "active");
    EXPECT_EQ(next->sprite->getSpriteFrameName(), "jumper_frog_active.png");
    EXPECT_EQ(landingText(), pointOf(2, 2));
    // The newly active jumper hit in the same move does not jump again.
    rules->matchJumperRun(at(2, 2));
    EXPECT_EQ(pendingOf(at(2, 2), "jumper"), -1.0f);

    tickCells(harness::kExactDt);
    rules->matchUpdateJumper();
    EXPECT_EQ(cellsPending("gem"), (Coords{{1, 3}, {0, 4}, {3, 3}, {4, 4}, {3, 1}, {4, 0}, {1, 1}, {0, 0}}));
    EXPECT_EQ(pendingOf(at(2, 2), "jumper"), 0.2f) << "the last jumper of the map goes after its last landing";
    EXPECT_FALSE(rules->isPresent(GameKey::updateJumper));
}

TEST_F(Enemies, OneOfSeveralJumpersTakesTheMarkAndStays) {
    setWindow(0, 3, 0, 3);
    build({"a.b", "c.d", "e.f"});
    addJumper(at(1, 0), "active");
    addJumper(at(1, 1), "idle");
    addJumper(at(1, 2), "idle");
    rules->matchJumperRun(at(1, 0));
    const int active = (at(1, 1)->getChild<Jumper*>()->getAttr<std::string>("state", "") == "active") +
                       (at(1, 2)->getChild<Jumper*>()->getAttr<std::string>("state", "") == "active");
    EXPECT_EQ(active, 1);
    tickCells(harness::kExactDt);
    rules->matchUpdateJumper();
    EXPECT_EQ(cellsPending("jumper"), Coords{}) << "two jumpers are left: neither goes";
    EXPECT_FALSE(rules->isPresent(GameKey::updateJumper));
}

TEST_F(Enemies, TheOnlyJumperOfTheWindowIgnoresHitsAndALandingOutOfSightWaits) {
    setWindow(0, 3, 0, 2);
    build({"a.b", "cde"});
    addJumper(at(1, 1), "active");
    rules->matchJumperRun(at(1, 1));
    EXPECT_FALSE(rules->isPresent(GameKey::updateJumper));
    EXPECT_EQ(pendingOf(at(1, 1), "jumper"), -1.0f);

    // A landing recorded for a jumper that is no longer in the window.
    at(1, 1)->removeObject("jumper");
    at(1, 1)->children.erase("jumper");
    rules->attributes[GameKey::updateJumper] = engine::Value(pointOf(1, 1));
    rules->matchUpdateJumper();
    EXPECT_FALSE(rules->getAttr<bool>(GameKey::isupdateJumper, true));
    EXPECT_TRUE(rules->isPresent(GameKey::updateJumper));
}

// --- the reactions within a chain's resolution ---

TEST_F(Enemies, AChainHitsEachNeighboursObjectOncePerCellAndOneJumperPerMove) {
    //   . J2 .
    //   E  c B        chain a -> b -> c
    //   a  b J1
    setWindow(0, 3, 0, 3);
    build({"...", ".c.", "ab."});
    addEnemy(at(0, 1), "nornal", "");
    BlockChangeColor* block = addColourBlock(at(2, 1), {"red", "red", "red"});
    addJumper(at(2, 0), "active");
    Jumper* second = addJumper(at(1, 2), "idle");

    rules->matchTilesSelected(cellsAt({{0, 0}, {1, 0}, {1, 1}}), false);

    EXPECT_EQ(stateOf(at(0, 1)), "stun") << "next to two chain cells, stunned once";
    EXPECT_EQ(pendingOf(at(0, 1), "enemy"), -1.0f);
    EXPECT_EQ(block->ids, (std::vector<std::string>{"red", "red"})) << "one chain cell beside it";
    EXPECT_EQ(rules->colourSprites.size(), 1u);
    EXPECT_EQ(pendingOf(at(2, 0), "jumper"), 0.0f);
    EXPECT_EQ(second->getAttr<std::string>("state", ""), "active");
    EXPECT_EQ(pendingOf(at(1, 2), "jumper"), -1.0f) << "the newly active jumper, hit by c, keeps still";
    EXPECT_EQ(landingText(), pointOf(1, 2));
}

// Two moves through the whole phase chain on settled boards: the hits of a chain, then
// phases 10 to 12 on the next settled frame, in their order.
TEST_F(Enemies, TwoMovesThroughThePhaseChain) {
    //   a b c d e
    //   f g h i j
    //   k l B J o      B a colour block asking for red, J an idle jumper
    //   p q r s t      the chain: q r s t
    //   u A w x E      A the active jumper, E an enemy
    // q hits A (its mark goes to J), r knocks the red off B, s hits J (no second hand-over in
    // the move), t stuns E.
    setWindow(0, 5, 0, 5);
    build({"abcde", "fghij", "kl..o", "pqrst", "u.wx."});
    addJumper(at(1, 0), "active");
    addJumper(at(3, 2), "idle");
    Enemy* enemy = addEnemy(at(4, 0), "nornal", "");
    BlockChangeColor* block = addColourBlock(at(2, 2), {"red"});

    rules->matchTilesSelected(cellsAt({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), false);
    EXPECT_EQ(stateOf(at(4, 0)), "stun");
    EXPECT_TRUE(block->ids.empty());
    EXPECT_EQ(landingText(), pointOf(3, 2));
    ASSERT_TRUE(settleBoard());
    rules->matchGame();
    // Phase 10 took the block's colours; phase 11: the enemy stunned by this move keeps still;
    // phase 12: the diagonals through J (the lower right one passes above E and leaves the window)
    // wait to go, and J, the last jumper of the map, with them.
    EXPECT_FALSE(rules->isPresent(GameKey::blockChangeColor));
    EXPECT_TRUE(rules->colourSprites.empty());
    EXPECT_EQ(at(4, 0)->getChild<Enemy*>(), enemy);
    EXPECT_EQ(stateOf(at(4, 0)), "stun");
    EXPECT_EQ(cellsPending("gem"), (Coords{{2, 3}, {1, 4}, {4, 3}, {4, 1}, {2, 1}, {1, 0}}))
        << "every diagonal cell that holds a gem";
    EXPECT_EQ(pendingOf(at(3, 2), "jumper"), 0.2f);
    EXPECT_FALSE(rules->isPresent(GameKey::updateJumper));
    EXPECT_FALSE(rules->isOn(GameKey::updateEnemyNextTurn));

    ASSERT_TRUE(settleBoard());
    rules->matchGame();
    EXPECT_EQ(cellsWith("jumper"), Coords{});

    // Move 2, away from the enemy: it recovers and jumps.
    rules->matchTilesSelected(cellsAt({{0, 4}, {1, 4}}), false);
    ASSERT_TRUE(settleBoard());
    rules->matchGame();
    EXPECT_EQ(enemy->getAttr<std::string>("state", ""), "nornal");
    EXPECT_EQ(at(4, 0)->getChild<Enemy*>(), nullptr);
    EXPECT_EQ(board->getTilesHaveObjectName_AllMap("enemy").size(), 1u);
}

// Seeded boards crowded with enemies of every state, jumpers and colour blocks, played by
// random chains through the phase chain: no enemy is ever lost or in two cells, an enemy
// leaves the board only when erased while stunned, and no colour block gains a colour.
TEST_F(Enemies, SeededBoardsNeverLoseAnEnemy) {
    std::mt19937 dice(20261227);
    auto roll = [&dice](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
    const char* states[] = {"nornal", "stun", "wait"};
    const char* groups[] = {"a", "b"};
    const std::string colours[] = {"red", "blue", "green"};
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        engine::random::seed(static_cast<std::uint32_t>(trial));
        rules->reset();
        rules->colourSprites.clear();
        setWindow(0, 6, 0, 6);
        build({"abcdef", "ghijkl", "mnopqr", "stuvwx", "yzabcd", "efghij"});
        for (MTile* cell : board->tilesInScene) {
            const int what = roll(10);
            if (what == 0 || what == 1) {
                const char* state = states[roll(3)];
                if (std::string(state) != "wait") {
                    cell->removeObject("gem");
                    cell->children.erase("gem");
                }
                addEnemy(cell, state, groups[roll(2)]);
            } else if (what == 2) {
                cell->removeObject("gem");
                cell->children.erase("gem");
                addJumper(cell, roll(2) ? "active" : "idle");
            } else if (what == 3) {
                cell->removeObject("gem");
                cell->children.erase("gem");
                addColourBlock(cell, {colours[roll(3)], colours[roll(3)]});
            } else if (what == 4) {
                recolour(cell, colours[roll(3)]);
            }
        }
        for (int move = 0; move < 6; ++move) {
            SCOPED_TRACE("move " + std::to_string(move));
            std::map<const Enemy*, std::string> before;
            for (MTile* cell : board->getTilesHaveObjectName_AllMap("enemy"))
                before[cell->getChild<Enemy*>()] = stateOf(cell);
            std::map<const MTile*, std::size_t> coloursBefore;
            for (MTile* cell : board->getTilesHaveObjectName_AllMap("blockchangecolor"))
                coloursBefore[cell] = cell->getChild<BlockChangeColor*>()->ids.size();

            // A walk of up to five selectable cells from a random one.
            engine::RefVector<MTile> chain;
            const engine::RefVector<MTile> shown = board->tilesInScene;
            MTile* cell = shown[static_cast<std::size_t>(roll(static_cast<int>(shown.size())))];
            while (cell && cell->canSelect() && !chain.contains(cell) && chain.size() < 5) {
                chain.pushBack(cell);
                const engine::RefVector<MTile> next = rules->getTilesSurroundSameColumnOrRow(cell->coord);
                cell = next.empty() ? nullptr : next[static_cast<std::size_t>(roll(static_cast<int>(next.size())))];
            }
            if (chain.size() >= 2) rules->matchTilesSelected(chain, false);
            for (int round = 0; round < 4; ++round) {
                ASSERT_TRUE(settleBoard());
                rules->matchGame();
            }

            std::map<const Enemy*, int> cellsOf;
            for (MTile* c : board->getTilesHaveObjectName_AllMap("enemy")) ++cellsOf[c->getChild<Enemy*>()];
            for (const auto& [object, count] : cellsOf) {
                EXPECT_EQ(count, 1) << "an enemy in two cells";
                EXPECT_TRUE(before.count(object)) << "an enemy came from nowhere";
            }
            // One that went was erased while stunned (a pooled enemy keeps its last state); one
            // pushed out of its cell by another would still be awake or waiting.
            for (const auto& entry : before) {
                const Enemy* object = entry.first;
                if (cellsOf.count(object)) continue;
                EXPECT_TRUE(Factory::isPooled("enemy", object));
                EXPECT_EQ(object->getAttr<std::string>("state", ""), "stun") << "only a stunned enemy may go";
            }
            for (const auto& [c, count] : coloursBefore) {
                if (const BlockChangeColor* b = c->getChild<BlockChangeColor*>()) {
                    EXPECT_LE(b->ids.size(), count);
                }
            }
        }
    }
}

} // namespace
