#pragma once
// The running level as the in-level popups reach it: the board layer of the running
// scene's game, and the restart on that board with the goal popup over it (pause's replay
// and the result screens' replay; each applies its own interstitial rule around it).

class MainGame;

namespace running_game {

// The running scene's board layer ("LayerGamePlay" / "MainGame"), or nullptr.
MainGame* board();

// Restarts the level on `board` and opens its goal popup; nothing without a board.
void restartWithGoalPopup(MainGame* board);

} // namespace running_game
