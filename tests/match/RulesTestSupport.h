#pragma once
// The rules tests' fixture: a bare level (test map 201: 8 by 12 empty cells, new pieces all
// red) whose cells hang under a board node of a running scene, with the rules engine and the
// settling engine pointed at it, but no game scene: nothing ticks unless a test asks.
// The step delays are exact in binary (normal 1/16 s, special 1/8 s), so timings compare
// exactly when frames of 1/64 s run.
//
// Boards are written as rows of characters, top row first, one per cell of the shown window:
//   .  an empty playable cell          a-z  a red gem, known by its letter
//   #  an outside cell (gap)           X    an outside cell that takes no pieces ("nochild")
//   =  a fixed stone block             %    a fixed cage over a red gem
//   1-9 a collectable item, by digit
// Read back the same way; a gem or item that no letter names (a new piece) reads '*' / '$'.

#include "MatchTestSupport.h"

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class AlgorithmGame;
class AlgorithmTransform;
class Level;
class MTile;

// A score label as the player sees it: its value and the moment it shows.
struct LabelSeen {
    int value;
    float delay;
    bool operator==(const LabelSeen& o) const;
};
std::ostream& operator<<(std::ostream& out, const LabelSeen& label);

class RulesTest : public MatchTest {
public:
    static constexpr float kNormalStep = 0.0625f;
    static constexpr float kSpecialStep = 0.125f;

protected:

    void SetUp() override;
    void TearDown() override;
    // Sets a configuration value for this test; TearDown puts back the one before it.
    void overrideConfig(const std::string& key, const std::string& value);

public:
    // The shown window: columns [startColumn, endColumn), rows [startRow, endRow).
    void setWindow(int startColumn, int endColumn, int startRow, int endRow);
    // Empties every cell of the map and places the board in the window.
    void build(const std::vector<std::string>& rowsTopFirst);
    std::vector<std::string> read() const;
    // A teleport end in a cell ("in" or "out", group as text).
    void addTele(int column, int row, const std::string& state, int group);
    // Every known piece is in exactly one grid slot, and no cell sits in two slots.
    ::testing::AssertionResult nothingLostOrDoubled() const;
    // Frames of cell ticks and settling passes until a pass moves nothing and every shown cell
    // is at rest. Answers whether it came to rest within maxFrames.
    bool settleBoard(int maxFrames = 600);
    // Steps the scene by 1/64 s frames for `seconds`.
    void runFor(float seconds);
    // The labels on the effect node in the order made, with the moment each one shows
    // (frames of 1/64 s are run until all have shown): a label waiting d seconds shows on
    // the first frame that reaches d (d = 0: the first frame).
    std::vector<LabelSeen> watchLabels();
    // Removes every node from the effect node.
    void clearEffects();

    engine::RefVector<MTile> cellsAt(const std::vector<std::pair<int, int>>& coords) const;
    MTile* at(int column, int row) const;

    Level* board = nullptr;
    engine::Node* boardNode = nullptr;
    engine::Node* effects = nullptr;
    AlgorithmGame* rules = nullptr;
    AlgorithmTransform* settler = nullptr;
    // The known pieces: gem or item object to its letter.
    std::map<const engine::Ref*, char> known;

private:
    std::map<std::string, std::string> savedConfig_;
};
