// game: the program. It starts the game from its launch (splash, then the menu or level 1)
// with the simulated phone host; --level N opens the game scene of one level instead.
//
//   game [--resources DIR] [--level N] [--frames N] [--size WxH]
//        [--screenshot FILE | --headless] [--viewer] [--help]
//
//   (no mode)          a window playing the game with the mouse; Escape/Backspace quits
//                      (after N frames when --frames is given)
//   --screenshot FILE  renders N frames offscreen (no display needed) and writes FILE
//   --headless         runs N frames without rendering and prints frame statistics
//   --level N          the game scene of level N in place of the launch
//   --viewer           the level viewer of level N (default 1): left/right switch
//                      levels, up/down scroll the shown window
//
// Exit status: 0 done, 1 bad arguments, 2 resources or level missing, 3 no display /
// screenshot failed.
#include "app/common/Arguments.h"
#include "app/common/LevelProblem.h"
#include "app/game/GameBoot.h"
#include "app/game/GameLaunch.h"
#include "app/game/GameScene.h"
#include "app/game/HeadlessRun.h"
#include "app/game/LevelViewer.h"
#include "app/host/SimulatedHost.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/DesktopHost.h"
#include "engine/desktop/SdlAudioBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "screens/startup/AppDelegate.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kUsageLine =
    "usage: game [--resources DIR] [--level N] [--frames N] [--size WxH] [--screenshot FILE | --headless] [--viewer] [--help]";
constexpr long long kMinSide = 16, kMaxSide = 8192;

void printHelp() {
    std::printf("%s\n"
                "  --resources DIR    resource directory (default: $GAME_RESOURCES, else the project's)\n"
                "  --level N          play level N at once instead of starting from the launch, a whole\n"
                "                     number from 1 to %d (the viewer's default is 1)\n"
                "  --frames N         frames to run, a whole number from 0 to %d (default 60 with --screenshot /\n"
                "                     --headless; a window runs until closed)\n"
                "  --size WxH         frame size in pixels, each side from %lld to %lld (default 720x1280\n"
                "                     offscreen, 450x800 window)\n"
                "  --screenshot FILE  render offscreen and write a PNG\n"
                "  --headless         run without rendering and print frame statistics\n"
                "  --viewer           show the level viewer instead of playing the level\n"
                "  --help             print this help\n",
                kUsageLine, INT_MAX, INT_MAX, kMinSide, kMaxSide);
}

struct Options {
    std::string resources;
    long long level = 0;  // none given: start from the launch
    long long frames = -1;  // none given
    long long width = 0, height = 0;
    std::string screenshot;
    bool headless = false;
    bool viewer = false;
    bool help = false;
};

// "WxH" with both sides within the range; false for anything else.
bool parseSize(const std::string& text, long long& width, long long& height) {
    const std::size_t x = text.find('x');
    return x != std::string::npos && app::parseWholeNumber(text.substr(0, x), kMinSide, kMaxSide, width) &&
           app::parseWholeNumber(text.substr(x + 1), kMinSide, kMaxSide, height);
}

// Reads the command line; false with the message in `error`.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    app::ArgumentReader args(argc, argv);
    while (args.next()) {
        if (args.is("--resources")) {
            args.value(options.resources, "a resource directory");
        } else if (args.is("--level")) {
            args.number(1, INT_MAX, options.level);
        } else if (args.is("--frames")) {
            args.number(0, INT_MAX, options.frames);
        } else if (args.is("--screenshot")) {
            args.value(options.screenshot, "the PNG file to write");
        } else if (args.is("--size")) {
            std::string size;
            const std::string what = "WIDTHxHEIGHT, each side a whole number from " + std::to_string(kMinSide) +
                                     " to " + std::to_string(kMaxSide);
            if (args.value(size, what) && !parseSize(size, options.width, options.height))
                args.fail("--size must be " + what + ", not \"" + size + "\"");
        } else if (args.is("--headless")) {
            options.headless = true;
        } else if (args.is("--viewer")) {
            options.viewer = true;
        } else if (args.is("--help") || args.is("-h")) {
            options.help = true;
            return true;
        } else {
            args.unexpected();
        }
    }
    // A headless run draws nothing: a picture or a frame size would be ignored.
    if (!args.failed() && options.headless && !options.screenshot.empty())
        args.fail("--headless and --screenshot cannot be used together (a headless run draws nothing)");
    if (!args.failed() && options.headless && options.width > 0)
        args.fail("--headless and --size cannot be used together (a headless run has no frame)");
    error = args.error();
    return !args.failed();
}

// Builds what `build` makes with the engine's log lines held back: on failure one line
// says why the level could not be built; on success the held lines are shown as usual.
template <typename Result>
Result buildLevel(int level, const std::string& resources, const std::function<Result()>& build) {
    std::vector<std::string> lines;
    Result result{};
    {
        app::LogCapture log;
        result = build();
        lines = log.lines();
    }
    if (!result) {
        std::fprintf(stderr, "game: %s\n", app::levelBuildProblem(level, resources, lines).c_str());
    } else {
        for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    }
    return result;
}

// The window's frame loop until the back key (Escape/Backspace) or, when `frames` is at
// least 0, that many frames; `eachFrame` runs first in every turn of the loop.
void runWindowLoop(engine::desktop::DesktopHost& window, long frames, const std::function<void()>& eachFrame = {}) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    bool quit = false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&quit](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::BACK) quit = true;
    };
    dispatcher->addEventListenerWithFixedPriority(keys, 1);
    long shown = 0;
    window.runLoop([&] {
        if (eachFrame) eachFrame();
        return !quit && (frames < 0 || shown++ < frames);
    });
    dispatcher->removeEventListener(keys);
}

// The game from its launch: the application delegate's start-up chooses the first scene.
int runFromLaunch(const Options& options, host::SimulatedHost& phone) {
    const long frames = options.frames < 0 ? 60 : long(options.frames);
    if (options.headless) {
        if (!game::launch(options.resources)) {
            std::fprintf(stderr, "game: no game data in %s\n", options.resources.c_str());
            return 2;
        }
        game::FrameStats stats = game::runHeadless(nullptr, "launch", frames);
        std::fputs(game::formatStats(stats).c_str(), stdout);
        phone.uninstall();
        game::endLaunch();
        return 0;
    }
    // The delegate gives its GL attributes before the window (the view) exists.
    game::createDelegate();
    engine::desktop::DesktopHost window;
    const bool offscreen = !options.screenshot.empty();
    const int width = int(options.width ? options.width : offscreen ? 720 : 450);
    const int height = int(options.height ? options.height : offscreen ? 1280 : 800);
    if (offscreen ? !window.openOffscreen(width, height) : !window.openWindow(AppDelegate::kViewName, width, height)) {
        if (!offscreen)
            std::fprintf(stderr, "game: no display to open a window on; use --screenshot FILE (an offscreen picture) or --headless\n");
        game::endLaunch();
        return 3;
    }
    if (!game::launch(options.resources)) {
        std::fprintf(stderr, "game: no game data in %s\n", options.resources.c_str());
        window.close();
        return 2;
    }
    // The window's frame is the view's frame: the start-up's design rules apply to it.
    window.syncFrameSize();
    auto* director = engine::Director::getInstance();
    int status = 0;
    if (offscreen) {
        for (long i = 0; i < frames; ++i) director->step(1.0f / 60.0f);
        window.renderFrame();
        if (window.screenshot(options.screenshot)) {
            std::printf("game: wrote %s (launch, %ld frames)\n", options.screenshot.c_str(), frames);
        } else {
            status = 3;
        }
    } else {
        engine::desktop::SdlAudioBackend::install();
        // Losing focus or minimising is the phone's background; coming back its foreground.
        window.setLifecycleHooks([] { if (game::delegate()) game::delegate()->applicationDidEnterBackground(); },
                                 [] { if (game::delegate()) game::delegate()->applicationWillEnterForeground(); });
        runWindowLoop(window, long(options.frames));
    }
    phone.uninstall();
    game::endLaunch();
    window.close();
    if (!offscreen) engine::desktop::DesktopHost::shutdownSdl();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const char* env = std::getenv("GAME_RESOURCES");
    options.resources = env && *env ? env : GAME_DEFAULT_RESOURCES;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return app::reportArgumentError("game", error, kUsageLine);
    if (options.help) {
        printHelp();
        return 0;
    }
    const std::string& resources = options.resources;
    // Without --level (and not in the viewer) the game starts from its launch.
    const bool fromLaunch = options.level == 0 && !options.viewer;
    const long level = options.level == 0 ? 1 : long(options.level);
    const long windowFrames = long(options.frames);  // a window runs until closed unless --frames is given
    const long frames = options.frames < 0 ? 60 : long(options.frames);
    const long width = long(options.width), height = long(options.height);
    const std::string& screenshot = options.screenshot;

    // Every button that needs the phone works: videos, interstitials, remote settings.
    host::SimulatedHost phone;
    phone.install();

    if (fromLaunch) return runFromLaunch(options, phone);

    if (!game::boot(resources)) {
        std::fprintf(stderr, "game: no game data in %s\n", resources.c_str());
        return 2;
    }

    if (options.headless) {
        engine::Scene* scene = buildLevel<engine::Scene*>(int(level), resources, [&] {
            if (options.viewer) return game::createLevelScene(int(level));
            LayerGamePlay* layer = game::startGameScene(int(level));
            return layer ? engine::Director::getInstance()->getRunningScene() : nullptr;
        });
        if (!scene) return game::shutdown(), 2;
        game::FrameStats stats = game::runHeadless(scene, "level " + std::to_string(level), frames);
        std::fputs(game::formatStats(stats).c_str(), stdout);
        game::shutdown();
        return 0;
    }

    engine::desktop::DesktopHost host;
    if (!screenshot.empty()) {
        if (!host.openOffscreen(int(width ? width : 720), int(height ? height : 1280))) return game::shutdown(), 3;
    } else if (!host.openWindow(AppDelegate::kViewName, int(width ? width : 450), int(height ? height : 800))) {
        std::fprintf(stderr, "game: no display to open a window on; use --screenshot FILE (an offscreen picture) or --headless\n");
        game::shutdown();
        return 3;
    }

    game::LevelViewer viewer;
    const bool viewerOnly = options.viewer;
    if (!buildLevel<bool>(int(level), resources, [&] {
            return viewerOnly ? viewer.show(int(level)) : game::startGameScene(int(level)) != nullptr;
        })) {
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
    if (viewerOnly) viewer.listenForKeys();
    // The back key closes the program (the game proper decides for itself later).
    engine::Size frame = director->getOpenGLView()->getFrameSize();
    runWindowLoop(host, windowFrames, [&] {
        // A resized window shows a different visible rectangle: lay the level out again.
        const engine::Size now = director->getOpenGLView()->getFrameSize();
        if (now != frame && viewerOnly) {
            frame = now;
            viewer.show(viewer.level(), viewer.startRow());
        }
    });
    game::shutdown();
    host.close();  // the window goes before SDL itself
    engine::desktop::DesktopHost::shutdownSdl();
    return 0;
}
