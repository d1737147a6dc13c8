// game: the program. Until the start-up screens exist it opens the game scene of a level.
//
//   game [--resources DIR] [--level N] [--frames N] [--screenshot FILE] [--headless] [--viewer]
//
//   (no mode)          a window playing level N with the mouse; Escape/Backspace quits
//                      (after N frames when --frames is given)
//   --screenshot FILE  renders N frames of the game scene offscreen (no display needed)
//                      and writes FILE
//   --headless         runs N frames of the game scene without rendering and prints
//                      frame statistics
//   --viewer           the level viewer in place of the game scene: left/right switch
//                      levels, up/down scroll the shown window
//
// Exit status: 0 done, 1 bad arguments, 2 resources or level missing, 3 no display /
// screenshot failed.
#include "app/game/GameBoot.h"
#include "app/game/GameScene.h"
#include "app/game/HeadlessRun.h"
#include "app/game/LevelViewer.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlAudioBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: game [--resources DIR] [--level N] [--frames N] [--screenshot FILE] [--headless] [--viewer]\n"
                 "  --resources DIR    resource directory (default: $GAME_RESOURCES, else the project's)\n"
                 "  --level N          level to show (default 1)\n"
                 "  --frames N         frames to run (default 60 with --screenshot / --headless)\n"
                 "  --screenshot FILE  render offscreen and write a PNG\n"
                 "  --headless         run without rendering and print frame statistics\n"
                 "  --viewer           show the level viewer instead of playing the level\n"
                 "  --size WxH         frame size in pixels (default 720x1280 offscreen, 450x800 window)\n");
}

bool number(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < 0) return false;
    out = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("GAME_RESOURCES");
    std::string resources = env && *env ? env : GAME_DEFAULT_RESOURCES;
    long level = 1, frames = -1;
    long width = 0, height = 0;
    std::string screenshot;
    bool headless = false;
    bool viewerOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(a, "--resources") && hasValue) {
            resources = argv[++i];
        } else if (!std::strcmp(a, "--level") && hasValue) {
            if (!number(argv[++i], level) || level < 1) return usage(), 1;
        } else if (!std::strcmp(a, "--frames") && hasValue) {
            if (!number(argv[++i], frames)) return usage(), 1;
        } else if (!std::strcmp(a, "--screenshot") && hasValue) {
            screenshot = argv[++i];
        } else if (!std::strcmp(a, "--size") && hasValue) {
            if (std::sscanf(argv[++i], "%ldx%ld", &width, &height) != 2 || width < 16 || height < 16)
                return usage(), 1;
        } else if (!std::strcmp(a, "--headless")) {
            headless = true;
        } else if (!std::strcmp(a, "--viewer")) {
            viewerOnly = true;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "game: unexpected argument \"%s\"\n", a);
            usage();
            return 1;
        }
    }
    const long windowFrames = frames;  // a window runs until closed unless --frames is given
    if (frames < 0) frames = 60;

    if (!game::boot(resources)) {
        std::fprintf(stderr, "game: no game data in %s\n", resources.c_str());
        return 2;
    }

    if (headless) {
        game::FrameStats stats = game::runHeadless(int(level), frames);
        std::fputs(game::formatStats(stats).c_str(), stdout);
        game::shutdown();
        return 0;
    }

    engine::desktop::DesktopHost host;
    if (!screenshot.empty()) {
        if (!host.openOffscreen(int(width ? width : 720), int(height ? height : 1280))) return game::shutdown(), 3;
    } else if (!host.openWindow("Zumi Bramble", int(width ? width : 450), int(height ? height : 800))) {
        std::fprintf(stderr, "game: no display to open a window on; use --screenshot FILE (an offscreen picture) or --headless\n");
        game::shutdown();
        return 3;
    }

    game::LevelViewer viewer;
    if (viewerOnly ? !viewer.show(int(level)) : !game::startGameScene(int(level))) {
        std::fprintf(stderr, "game: level %ld cannot be shown (missing or unreadable map)\n",
                     level);
        game::shutdown();
        return 2;
    }
    auto* director = engine::Director::getInstance();

    if (!screenshot.empty()) {
        for (long i = 0; i < frames; ++i) director->step(1.0f / 60.0f);
        host.renderFrame();
        const bool ok = host.screenshot(screenshot);
        if (ok) std::printf("game: wrote %s (level %ld, %ld frames)\n", screenshot.c_str(), level, frames);
        game::shutdown();
        return ok ? 0 : 3;
    }

    engine::desktop::SdlAudioBackend::install();
    bool quit = false;
    if (viewerOnly) host.setKeyHandler([&viewer](int key) { viewer.handleKey(key); });
    // The back key closes the viewer (the game proper decides for itself later).
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&quit](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::BACK) quit = true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    long shown = 0;
    engine::Size frame = director->getOpenGLView()->getFrameSize();
    host.runLoop([&] {
        // A resized window shows a different visible rectangle: lay the level out again.
        const engine::Size now = director->getOpenGLView()->getFrameSize();
        if (now != frame && viewerOnly) {
            frame = now;
            viewer.show(viewer.level(), viewer.startRow());
        }
        return !quit && (windowFrames < 0 || shown++ < windowFrames);
    });
    director->getEventDispatcher()->removeEventListener(keys);
    game::shutdown();
    host.close();  // the window goes before SDL itself
    SDL_Quit();
    return 0;
}
