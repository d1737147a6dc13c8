#pragma once
// The player's chain: the cells drawn so far (each retained, flagged "tileselect"), the
// line sprites between them, the connection rule and the hint search. One instance for
// the whole run; the board layer points it at the level and at its tile layer (the lines'
// parent) for every game. Line sprites are made as needed and reused by every later chain.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

namespace engine {
class Node;
class Sprite;
}
class Level;
class MTile;

// Whether b may follow a: both hold a gem, they share a colour or either is a rainbow
// gem, and b is one of a's eight neighbours.
bool canConnect(MTile* a, MTile* b);

class AlgorithmConnect : public engine::Ref {
public:
    static constexpr const char* kLineFrame = "lineIn.png";

    engine::RefVector<MTile> selectedTiles;
    engine::RefVector<engine::Sprite> lineSprites;
    Level* level = nullptr;              // not owned
    engine::Node* lineLayer = nullptr;   // not owned

    static AlgorithmConnect* getInstance();

    // Appends a selectable cell that is not yet in the chain and connects to its last cell.
    bool connectTile(MTile* cell);
    bool connectTile(const engine::Vec2& coord);
    // Cuts the chain after the cell at the coordinate; the cut cells, flags cleared.
    engine::RefVector<MTile> unSelectTilesAfter(const engine::Vec2& coord);
    engine::RefVector<MTile> unSelectTilesAfter(int column, int row);
    // Takes out the whole chain (flags left to the caller).
    engine::RefVector<MTile> unSelectAllTiles();

    void addLines();
    void unLines();
    engine::Sprite* getSpriteLine(std::size_t index);

    // A chain of three or more cells of the shown window, or an empty list.
    engine::RefVector<MTile> findHint();

    ~AlgorithmConnect() override;

private:
    AlgorithmConnect() = default;
    // Empties the chain and clears its flags.
    void clearScratchChain();
};
