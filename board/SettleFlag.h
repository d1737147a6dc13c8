#pragma once
// The board's "must settle" flag: raised by the cell tick whenever it erases objects and
// by Level::addTile whenever a cell is stored at a coordinate, so that the board layer
// (match/, as MainGame::_isUpdateTransform) runs gravity and refill on that frame. The
// board only ever raises it; the board layer clears it. True when the library loads.

namespace board {
extern bool isUpdateTransform;
}
