#pragma once
// Checks a rendered level viewer scene against the board model: every object that a
// cell of the shown window holds is drawn, and drawn inside that cell.
//
// For each object: its sprite hangs where the board puts it (under its cell's sprite,
// a slime on the tile layer at the cell's place), it and its ancestors are shown, it
// has a picture, and its picture's centre lies in its cell. Then, kind by kind, the
// objects of every second column and row are hidden together and the frame is drawn
// again: each hidden object must change pixels inside its cell (unless another object
// of the cell covers it), and no pixel outside the hidden objects' cells may change.
// Failures are reported as non-fatal test failures naming the object and its cell.

#include <string>

namespace engine::desktop {
class DesktopHost;
}

namespace boarddraw {

struct Summary {
    int objects = 0;  // objects checked in the shown window
    int kinds = 0;    // object kinds among them
};

// Checks the running scene (a game::createLevelScene scene, already rendered once).
Summary checkObjectsDrawnWhereTheModelHoldsThem(engine::desktop::DesktopHost& host);

} // namespace boarddraw
