#pragma once
// The game scene of a level as the program opens it until the start-up screens exist:
// the screens the match engine opens are registered once, then a new LayerGamePlay
// becomes the running scene and plays the level (no goal popup).

class LayerGamePlay;

namespace game {

// The game scene of the level, running; nullptr (and the running scene unchanged) when
// the level has no readable map.
LayerGamePlay* startGameScene(int levelNumber);

} // namespace game
