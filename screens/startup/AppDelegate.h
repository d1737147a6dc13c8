#pragma once
// The game's application delegate: the one object the platform entry creates (the
// desktop program's main, the phone's native entry, a test) and drives through the
// engine's hooks. Its launch runs the whole start-up and ends by running the splash.

#include "engine/services/AppDelegate.h"

class AppDelegate : public engine::AppDelegate {
public:
    static constexpr const char* kViewName = "Zumi Bramble";

    // Red, green, blue, alpha 8 bits, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    // The start-up sequence, in order: the view (made only where none exists), no
    // statistics, 1/60 s frames, the 720 x 1280 fixed-width design, the search path, the
    // texture-archive key of the build (none by default), saved progress, the sprite
    // sheets, the configuration and the board's data, the sound table, the screens the
    // match engine opens, the layout font rule, the seed of rand(), and the splash.
    bool applicationDidFinishLaunching() override;
    // Background and foreground only stop and restart the frame loop.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
