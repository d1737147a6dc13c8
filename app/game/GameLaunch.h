#pragma once
// The game from its launch, as the phone starts it: the screens' application delegate is
// created (one per process, kept here), asked for its GL attributes, then launched; its
// start-up sequence loads everything and runs the splash.

#include <string>

class AppDelegate;

namespace game {

// Points the engine at `resources` and launches the delegate. False (nothing launched)
// when the resource directory has no game data.
bool launch(const std::string& resources);

// The launched delegate, or nullptr before launch and after shutdown.
AppDelegate* delegate();

// Ends the scenes (game::shutdown) and destroys the delegate.
void endLaunch();

} // namespace game
