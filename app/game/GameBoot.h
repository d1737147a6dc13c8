#pragma once
// Start-up shared by the program's modes: resource root, design resolution, sprite
// sheets, configuration and the board model's catalogues.

#include <string>

namespace game {

// Points the engine at `resources`, sets the 720x1280 fixed-width design, loads the
// sheets of "data/loading.json" plus the board sheet, the configuration, the tile
// catalogue and the level definitions. False when the resource directory has no data.
bool boot(const std::string& resources);

// Ends the scenes and empties the frame and texture caches (their pictures are held
// by reference; the caches themselves live for the whole program).
void shutdown();

} // namespace game
