#pragma once
// The settling engine of the board: after erasures, pieces fall into empty cells, new
// pieces drop into the top of every open column, pieces slide diagonally past cells that
// nothing can fall into, collectable items slip past what lies under them, and teleport
// pairs carry pieces from an entrance to an exit. Conveyor belts move the cells of their
// paths one step after every resolved chain.
//
// A pass only decides where objects belong: it hands each object to its new cell with a
// start point, and the cells' own tick glides the sprites there. The board layer runs one
// pass per frame while the board must settle. Everything works inside the level's shown
// window ("startColumn" <= column < "endColumn", "startRow" <= row < "endRow"); row 0 is
// the bottom row. Cells are read only through the level's checked cell lookup.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

#include <string>

class Level;
class MTile;

class AlgorithmTransform : public engine::Ref {
public:
    // The singleton, created on first use and never destroyed.
    static AlgorithmTransform* getInstance();

    // Its one key is "transformpath": the belts may advance one step (absent counts as on).
    engine::ValueMap attributes;
    // The level being played; set by the board layer for every game, not owned.
    Level* level = nullptr;
    // The side the diagonal fill tries first: upper left when set, upper right when clear.
    // Records the side that last succeeded; it survives attempts and games.
    bool preferLeftToRight = false;

    // Empties the attributes (nothing else).
    void reset();

    template <typename T>
    T getAttr(const std::string& key, const T& defaultValue) const;

    // One settling pass: the four steps, always all four. True when any of them moved or
    // added something.
    bool matchTransForm();
    bool matchesFallingDown();
    bool matchesNewTiles();
    bool matchesFallingCross();
    bool matchesItemFalling();
    // Fill `cell` from its upper-left / upper-right neighbour.
    bool matchesFallingCross_LR(MTile* cell);
    bool matchesFallingCross_RL(MTile* cell);
    // Some cell of the column inside the window has an erase pending.
    bool haveTitleWaitingRemoveAtColumn(int column) const;
    // Clears the passed-teleport marks on every cell of the shown window.
    void unChildenThrowTele();
    // The conveyor step: every belt advances one cell along its path.
    void updateFrameTileInTransformPath();

private:
    AlgorithmTransform() = default;
    // Moves every movable object of `from` into `to`, starting where `from`'s first one is.
    void moveObjects(MTile* from, MTile* to);
};

template <>
int AlgorithmTransform::getAttr<int>(const std::string& key, const int& defaultValue) const;
template <>
bool AlgorithmTransform::getAttr<bool>(const std::string& key, const bool& defaultValue) const;
