#pragma once
// The game from its launch, as the phone starts it: the screens' application delegate is
// created (one per process, kept here), asked for its GL attributes, then launched; its
// start-up sequence loads everything and runs the splash.

#include <string>

class AppDelegate;

namespace game {

// Creates the process's delegate (an earlier one goes first) and asks it for its GL
// attributes, as a platform does before it makes its view.
AppDelegate* createDelegate();

// Points the engine at `resources` and launches the delegate (created first when
// createDelegate was not called). False (nothing launched) when the resource directory has
// no game data.
bool launch(const std::string& resources);

// The launched delegate, or nullptr before launch and after shutdown.
AppDelegate* delegate();

// Ends the scenes (game::shutdown) and destroys the delegate.
void endLaunch();

} // namespace game
