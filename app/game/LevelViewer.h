#pragma once
// The level viewer: level N drawn from its cells as the board model holds them, on the
// checkerboard with its border and conveyor pieces, inside the shown window of at most
// nine rows (a clipping node eight columns wide, as the game's board has).
//
// Node names (for tests and tools): "boardRoot" (bottom left of the board), in it the
// clipping node "clipper" holding "tileLayer" (cells at Level::pointForCoord, moved
// down by startRow cells so the window shows rows startRow..startRow+8), and the
// labels "title" (TrueType) and "levelNumber" (bitmap font).

#include "engine/input/KeyCode.h"

#include <string>

namespace engine {
class EventListenerKeyboard;
class Scene;
}

namespace game {

// The scene of a level with the window's lowest row (-1: the level's "startRow"), or
// nullptr when the level cannot be built. The scene keeps the level alive.
engine::Scene* createLevelScene(int levelNumber, int startRow = -1);

// The number of levels: maps "maps/map_1.tmx", "maps/map_2.tmx", ... that exist.
int levelCount();

// Keeps the shown level and window row; keys switch levels and scroll.
class LevelViewer {
public:
    LevelViewer() = default;
    ~LevelViewer();
    LevelViewer(const LevelViewer&) = delete;
    LevelViewer& operator=(const LevelViewer&) = delete;

    // Shows the level (replacing the running scene, or running the first one).
    bool show(int levelNumber, int startRow = -1);
    // From now on key releases reach handleKey through the engine's keyboard listener
    // (as the desktop backend delivers them); until the viewer is destroyed.
    void listenForKeys();
    // Arrow keys: left/right (also page up/down) switch levels, up/down scroll a row.
    void handleKey(engine::KeyCode key);
    int level() const { return level_; }
    int startRow() const { return startRow_; }

private:
    int level_ = 1;
    int startRow_ = 0;
    int rows_ = 0;
    engine::EventListenerKeyboard* keys_ = nullptr;  // retained while listening
};

} // namespace game
