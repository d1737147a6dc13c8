/*
 * Puts a bare board under the shared rules and settling engines, lets tests write and read it as
 * text, and advances it frame by frame. Both build and read take their position from the window
 * attributes, so a test that wants another window sets it before it builds. While building, each
 * lettered or numbered piece is recorded in known, which later turns objects back into characters
 * and shows whether one was lost. The engines, the configuration and the rules tables outlive a
 * test, so SetUp brings them to a fixed state and TearDown puts them back.
 */
#include "RulesTestSupport.h"

#include "board/Block.h"
#include "board/Cage.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/NullObject.h"
#include "board/Tele.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "match/AlgorithmGame.h"
#include "match/AlgorithmTransform.h"
#include "match/RulesData.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"

#include <cmath>
#include <ostream>

namespace {

constexpr int kTestMap = 201;
const char* const kStepKeys[] = {"tiledelayereasenormal", "tiledelayereasespecial"};

// %g keeps six significant digits, enough for 0.0625 and 0.125 to survive the trip through text
// exactly. A value with more digits would be rounded.
template <typename T>
std::string textOf(T value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

} // namespace

// The tolerance absorbs float rounding but is far below one frame of 1/64 s (about 0.0156), so a
// label one frame early or late still differs.
bool LabelSeen::operator==(const LabelSeen& o) const {
    return value == o.value && std::fabs(delay - o.delay) < 1e-4f;
}

std::ostream& operator<<(std::ostream& out, const LabelSeen& label) {
    return out << "(" << label.value << " at " << label.delay << ")";
}

void RulesTest::SetUp() {
    MatchTest::SetUp();
    MConfig& config = *MConfig::getInstance();
    // The old values are saved before the next lines overwrite them.
    for (const char* key : kStepKeys) savedConfig_[key] = config[key];
    config["tiledelayereasenormal"] = textOf(kNormalStep);
    config["tiledelayereasespecial"] = textOf(kSpecialStep);
    RulesData::clear();
    loadData();

    auto* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    boardNode = engine::Node::create();
    effects = engine::Node::create();
    scene->addChild(boardNode, 1, std::string("board"));
    scene->addChild(effects, 5, std::string("effects"));

    // The fixture holds this level until TearDown releases it.
    board = Level::create(kTestMap);
    ASSERT_NE(board, nullptr);
    for (MTile* cell : board->allTiles) {
        if (cell->tileSprite->getParent()) cell->tileSprite->removeFromParent();
        boardNode->addChild(cell->tileSprite);
        cell->setCorrectPosition();
    }
    // Ends are exclusive: 8 columns by 9 rows, 72 cells. The upper three of the map's 12 rows stay
    // outside the window.
    setWindow(0, 8, 0, 9);

    // Both engines are single instances shared by all tests, so each is pointed at this board and
    // then reset to drop what an earlier test left.
    rules = AlgorithmGame::getInstance();
    rules->level = board;
    rules->hud = nullptr;
    rules->effectNode = effects;
    rules->reset();
    settler = AlgorithmTransform::getInstance();
    settler->level = board;
    settler->reset();
    settler->preferLeftToRight = false;
}

void RulesTest::TearDown() {
    // The rules are reset while their level still exists. Both engines then let go of it before
    // the release below, so neither keeps a pointer to a dead board.
    rules->reset();
    rules->level = nullptr;
    rules->effectNode = nullptr;
    settler->level = nullptr;
    settler->reset();
    settler->preferLeftToRight = false;
    if (board) {
        board->reset();
        board->release();
    }
    board = nullptr;
    MConfig& config = *MConfig::getInstance();
    for (const auto& [key, value] : savedConfig_) config[key] = value;
    // Clearing first forces a real read, so tables a test loaded from its own files do not reach
    // the next one.
    RulesData::clear();
    loadData();
    MatchTest::TearDown();
}

void RulesTest::overrideConfig(const std::string& key, const std::string& value) {
    MConfig& config = *MConfig::getInstance();
    // emplace keeps the first value saved. If a key at "1" is overridden with "2" and then "3",
    // TearDown still restores "1". The step delays were saved by SetUp, so overriding them is
    // covered as well.
    savedConfig_.emplace(key, config[key]);
    config[key] = value;
}

void RulesTest::setWindow(int startColumn, int endColumn, int startRow, int endRow) {
    board->setAttr<int>(LEVEL_START_COLUMN, startColumn);
    board->setAttr<int>(LEVEL_END_COLUMN, endColumn);
    board->setAttr<int>(LEVEL_START_ROW, startRow);
    board->setAttr<int>(LEVEL_END_ROW, endRow);
    // Runs after all four bounds are set, so it never works from a half-changed window.
    board->updateAllTilesInScene();
}

MTile* RulesTest::at(int column, int row) const { return board->tileAt(column, row); }

engine::RefVector<MTile> RulesTest::cellsAt(const std::vector<std::pair<int, int>>& coords) const {
    engine::RefVector<MTile> cells;
    for (const auto& [c, r] : coords) cells.pushBack(at(c, r));
    return cells;
}

void RulesTest::build(const std::vector<std::string>& rowsTopFirst) {
    for (MTile* cell : board->allTiles) cell->reset();
    // The keys are bare addresses. A new piece could be given the address of an old one and would
    // then read as the old letter.
    known.clear();
    const int startColumn = board->getAttr<int>(LEVEL_START_COLUMN);
    // The last string lands on the window's start row, so a short board sits at the bottom. With
    // start row 0 and two strings, top is 1: the first string fills row 1 and the second row 0.
    const int top = board->getAttr<int>(LEVEL_START_ROW) + static_cast<int>(rowsTopFirst.size()) - 1;
    for (std::size_t i = 0; i < rowsTopFirst.size(); ++i) {
        for (std::size_t k = 0; k < rowsTopFirst[i].size(); ++k) {
            MTile* cell = at(startColumn + static_cast<int>(k), top - static_cast<int>(i));
            const char ch = rowsTopFirst[i][k];
            if (!cell) continue;
            if (ch == '#' || ch == 'X') {
                cell->addChild<NullObject*>();
                if (ch == 'X') cell->setAttr<bool>("nochild", true);
            } else if (ch == '=') {
                cell->addChild<Block*>(std::string("stone"));
            } else if (ch == '%') {
                // This gem is not recorded in known, so nothingLostOrDoubled does not follow it.
                cell->addChild<Gem*>(std::string("red"));
                cell->addChild<Cage*>(std::string("cage"));
            } else if (ch >= '1' && ch <= '9') {
                if (Item* item = cell->addChild<Item*>()) known[item] = ch;
            } else if (ch >= 'a' && ch <= 'z') {
                if (Gem* gem = cell->addChild<Gem*>(std::string("red"))) known[gem] = ch;
            }
        }
    }
}

// The cell must exist, as the result of the lookup is used directly.
void RulesTest::addTele(int column, int row, const std::string& state, int group) {
    AttrMap definition = {{"type", "tele"}, {"name", "tele"}, {"state", state}, {"group", std::to_string(group)}};
    at(column, row)->addObject(definition);
}

std::vector<std::string> RulesTest::read() const {
    std::vector<std::string> rows;
    const int startColumn = board->getAttr<int>(LEVEL_START_COLUMN);
    const int endColumn = board->getAttr<int>(LEVEL_END_COLUMN);
    // Covers the whole window, not just the rows that were built. Two strings built in the default
    // nine-row window come back as the last two of nine.
    for (int r = board->getAttr<int>(LEVEL_END_ROW) - 1; r >= board->getAttr<int>(LEVEL_START_ROW); --r) {
        std::string row;
        for (int c = startColumn; c < endColumn; ++c) {
            MTile* cell = at(c, r);
            char ch = '.';
            auto letter = [&](const engine::Ref* object, char unknown) {
                auto it = known.find(object);
                return it == known.end() ? unknown : it->second;
            };
            // The order of these tests matters. A caged cell also holds a gem, so the cage must be
            // asked for before the gem or the cell would read '*'.
            if (!cell) ch = ' ';
            else if (cell->getChild<NullObject*>()) ch = cell->getAttr<bool>("nochild") ? 'X' : '#';
            else if (cell->getChild<Cage*>()) ch = '%';
            else if (cell->getChild<Block*>()) ch = '=';
            else if (Gem* gem = cell->getChild<Gem*>()) ch = letter(gem, '*');
            else if (Item* item = cell->getChild<Item*>()) ch = letter(item, '$');
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult RulesTest::nothingLostOrDoubled() const {
    // The walk covers the whole grid, so a piece that left the window still counts as present. A
    // piece the rules have erased counts as lost, so this suits boards that were only settled.
    std::set<const MTile*> cells;
    std::map<const engine::Ref*, int> seen;
    for (int c = 0; c < Level::kMaxColumns; ++c) {
        for (int r = 0; r < Level::kMaxRows; ++r) {
            const MTile* cell = board->tiles[c][r];
            if (!cell) continue;
            if (!cells.insert(cell).second)
                return ::testing::AssertionFailure() << "a cell stands at two grid slots, one of them (" << c << ", "
                                                     << r << ")";
            if (static_cast<int>(cell->coord.x) != c || static_cast<int>(cell->coord.y) != r)
                return ::testing::AssertionFailure() << "the cell at (" << c << ", " << r << ") thinks it is elsewhere";
            for (const auto& child : cell->children) ++seen[child.second];
        }
    }
    for (const auto& [object, letter] : known) {
        auto it = seen.find(object);
        if (it == seen.end()) return ::testing::AssertionFailure() << "piece '" << letter << "' is lost";
        if (it->second != 1) return ::testing::AssertionFailure() << "piece '" << letter << "' is in two cells";
    }
    return ::testing::AssertionSuccess();
}

bool RulesTest::settleBoard(int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        // Loops over a copy, so a change to the board's list during an update cannot upset the
        // loop. Only cells tick here; the scene and its actions do not advance.
        for (MTile* cell : engine::RefVector<MTile>(board->allTiles)) cell->update(harness::kFrameDt);
        const bool moved = settler->matchTransForm();
        // A pass that moves nothing is not enough, since pieces sent off by earlier passes may
        // still be on their way.
        bool resting = !moved;
        for (MTile* cell : board->tilesInScene) resting = resting && cell->childReadyNextTurn();
        if (resting) return true;
    }
    return false;
}

void RulesTest::runFor(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives 32 frames, and 0.1 s is 6.4 frames and gives 6.
    const int frames = static_cast<int>(seconds / harness::kExactDt + 0.5f);
    for (int i = 0; i < frames; ++i) step(harness::kExactDt);
}

std::vector<LabelSeen> RulesTest::watchLabels() {
    // Collected before the first step, because labels leave the node when their show ends and the
    // order would be lost.
    std::vector<engine::Label*> labels;
    for (engine::Node* child : effects->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
    std::map<engine::Label*, float> shown;
    // The limit of 399 frames, a little over 6 s, ends the wait for a label that never shows.
    for (int frame = 1; frame < 400 && shown.size() < labels.size(); ++frame) {
        step(harness::kExactDt);
        // A label waits at scale 0, so the first frame with a larger scale is its moment. A delay
        // of 0.125 s shows on frame 8 and 8/64 gives 0.125; frame 1 is recorded as 0.
        for (engine::Label* label : labels)
            if (!shown.count(label) && label->getScale() > 0)
                shown[label] = frame == 1 ? 0.0f : static_cast<float>(frame) * harness::kExactDt;
    }
    std::vector<LabelSeen> seen;
    for (engine::Label* label : labels)
        seen.push_back({std::stoi(label->getString()), shown.count(label) ? shown[label] : -1.0f});
    return seen;
}

void RulesTest::clearEffects() {
    // Removing a child changes the node's own list, so the loop runs over a copy.
    for (engine::Node* child : std::vector<engine::Node*>(effects->getChildren())) child->removeFromParent();
}
