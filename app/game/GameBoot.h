#pragma once
// Start-up shared by the program's modes: resource root, design resolution, sprite
// sheets, configuration and the board model's catalogues.

#include <string>

namespace game {

// Points the engine at `resources`, sets the 720x1280 fixed-width design, loads the
// sheets of "data/loading.json" plus the board sheet, the configuration and (when the
// board is built) the tile catalogue and level definitions. False when the resource
// directory has no data.
bool boot(const std::string& resources);

// Whether this build has the board model (the level viewer needs it).
bool haveBoard();

} // namespace game
