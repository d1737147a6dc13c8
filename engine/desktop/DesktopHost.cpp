/*
 * Owns an SDL window or an offscreen surface together with the drawers that paint it, and connects
 * them to the director and the input system. Both open functions close what was open before, then
 * build the SDL renderer, the engine's renderer, the text drawer, the frame size and the capture
 * backend in that order. runLoop repeats one cycle: handle events, step the director, draw, then
 * sleep for the rest of the interval. Flags for the mouse button, the background state and
 * quitting carry over from one event to the next.
 */
#include "engine/desktop/DesktopHost.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/desktop/PictureFiles.h"
#include "engine/desktop/SceneDrawer.h"
#include "engine/desktop/SdlRenderer.h"
#include "engine/desktop/TextDrawer.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/services/AppDelegate.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace desktop {

namespace {

// The engine's code of a keyboard key; NONE for keys the engine has no code for.
KeyCode keyCodeFor(SDL_Keycode key) {
    // Several keys may share one code: Escape and Backspace both arrive as BACK, so the game
    // cannot tell them apart.
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        return KeyCode::BACK;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::MENU;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::ENTER;
    case SDLK_SPACE:
        return KeyCode::SPACE;
    case SDLK_LEFT:
        return KeyCode::LEFT;
    case SDLK_RIGHT:
        return KeyCode::RIGHT;
    case SDLK_UP:
        return KeyCode::UP;
    case SDLK_DOWN:
        return KeyCode::DOWN;
    case SDLK_PAGEUP:
        return KeyCode::PAGE_UP;
    case SDLK_PAGEDOWN:
        return KeyCode::PAGE_DOWN;
    default:
        return KeyCode::NONE;
    }
}

} // namespace

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() { close(); }

// Dependents go first: the drawers before the SDL renderer, and that before the window or surface
// it draws into. The pointers are nulled afterwards, so closing twice, or closing a half-opened
// host, does no harm.
void DesktopHost::close() {
    // The backend's callback holds this host's pointer, so it must go before the host does. The
    // test keeps a host that never finished opening from removing a backend installed by another
    // one.
    if (renderer_) ScreenCapture::setBackend(nullptr);
    text_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdl_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    videoOpen_ = false;
    mouseDown_ = false;
}

bool DesktopHost::openWindow(const std::string& title, int width, int height) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("desktop: no video device: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to its invisible drivers; a window there would run
    // unseen for ever. They count only when asked for by name (SDL_VIDEODRIVER, tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    // The variable may hold a list of drivers, hence the search for the name within it instead of
    // a comparison of the whole string.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy")) &&
        !(asked && SDL_strcasestr(asked, driver))) {
        log("desktop: no display (only SDL's \"%s\" video driver)", driver);
        // videoOpen_ is not set yet, so close() would not undo the initialisation; it is undone
        // here directly.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // From here on close() ends the video subsystem, which is why the later failure paths just
    // call it.
    videoOpen_ = true;
    // SDL reads this hint when a texture is created, so it has to be set before any picture is
    // loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log("desktop: cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software fallback is created without vsync; the delay in runLoop then does the pacing
    // alone.
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        log("desktop: cannot create a renderer: %s", SDL_GetError());
        close();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    renderer_->setPresent(true);
    forgetMissingPictureFiles();
    text_ = std::make_unique<TextDrawer>();
    syncFrameSize();
    installCapture();
    return true;
}

bool DesktopHost::openOffscreen(int width, int height) {
    close();
    // 32 bits per pixel is what pixel() counts on when it steps four bytes per column.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log("desktop: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return false;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        log("desktop: no software renderer: %s", SDL_GetError());
        close();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    forgetMissingPictureFiles();
    text_ = std::make_unique<TextDrawer>();
    syncFrameSize();
    installCapture();
    return true;
}

// The lambda captures this, so it is valid only until close() clears the backend.
void DesktopHost::installCapture() {
    // The game's screen capture writes the last rendered frame.
    ScreenCapture::setBackend([this](const std::string& path) { return screenshot(path); });
}

// Asks the SDL renderer rather than the window, because on a scaled display the output has more
// pixels than the window has points. Gives 0 while nothing is open.
int DesktopHost::targetWidth() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return w;
}

int DesktopHost::targetHeight() const {
    int w = 0, h = 0;
    if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    return h;
}

// SDL_Quit ends all subsystems regardless of how many users initialised them, so nothing of SDL
// may still be in use.
void DesktopHost::shutdownSdl() { SDL_Quit(); }

void DesktopHost::syncFrameSize() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && sdl_) view->setFrameSize(float(targetWidth()), float(targetHeight()));
}

void DesktopHost::setLifecycleHooks(std::function<void()> toBackground, std::function<void()> toForeground) {
    toBackground_ = std::move(toBackground);
    toForeground_ = std::move(toForeground);
}

// Minimising can send both a minimised and a focus-lost event; the flag lets just the first
// through. Exactly one receiver is told: the hook if set, else the app delegate, else the
// director.
void DesktopHost::goBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    if (toBackground_)
        toBackground_();
    else if (AppDelegate* app = AppDelegate::getInstance())
        app->applicationDidEnterBackground();
    else
        Director::getInstance()->stopAnimation();
}

void DesktopHost::goForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (toForeground_)
        toForeground_();
    else if (AppDelegate* app = AppDelegate::getInstance())
        app->applicationWillEnterForeground();
    else
        Director::getInstance()->startAnimation();
}

void DesktopHost::handleEvent(const SDL_Event& e) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // With a window 800 points wide and a target of 1600 pixels, sx is 2 and a mouse x of 100
    // becomes pixel 200. Offscreen the scale stays 1, and without a view the pixel itself is
    // returned.
    auto toWorld = [&](int x, int y) {
        // Window coordinates -> target pixels (they differ on scaled displays) -> world.
        float sx = 1, sy = 1;
        if (window_) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (ww > 0 && wh > 0) sx = float(targetWidth()) / float(ww), sy = float(targetHeight()) / float(wh);
        }
        Vec2 pixel(float(x) * sx, float(y) * sy);
        return view ? view->framePointToWorld(pixel) : pixel;
    };
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        // mouseDown_ keeps touches well formed: one begin, moves only while it is set, then one
        // end or cancel. A second press during a drag is ignored.
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            input::touchBegan(toWorld(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseDown_) input::touchMoved(toWorld(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release after a cancelled drag finds the flag cleared and is dropped, so a touch does
        // not end twice.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            input::touchEnded(toWorld(e.button.x, e.button.y));
        }
        break;
    case SDL_KEYDOWN: {
        // A held key presses once; its release comes with the key-up.
        const KeyCode code = keyCodeFor(e.key.keysym.sym);
        if (!e.key.repeat && code != KeyCode::NONE) input::keyPressed(code);
        break;
    }
    case SDL_KEYUP: {
        const KeyCode code = keyCodeFor(e.key.keysym.sym);
        if (code != KeyCode::NONE) input::keyReleased(code);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (mouseDown_) {  // a drag cut by losing focus ends as cancelled
                mouseDown_ = false;
                input::touchCancelled(Vec2());
            }
            goBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            goForeground();
            break;
        // SDL sends this event for size changes made by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            syncFrameSize();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool DesktopHost::pumpEvents() {
    // An offscreen host leaves SDL's queue alone; its events come through direct calls to
    // handleEvent.
    if (window_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
    }
    return !quit_;
}

void DesktopHost::renderFrame() {
    // text_ is created and released along with renderer_, so this one test covers both
    // dereferences below.
    if (!renderer_) return;
    drawFrame(Director::getInstance()->getRunningScene(), *renderer_, *text_);
}

long DesktopHost::runLoop(const std::function<bool()>& keepGoing) {
    Director* director = Director::getInstance();
    long frames = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    // Events come first, so a quit ends the loop before keepGoing is asked or another step runs.
    while (pumpEvents() && (!keepGoing || keepGoing())) {
        const double interval = director->getAnimationInterval();
        // The step is given the nominal interval, not the measured time, so a slow frame slows the
        // game down instead of making it jump. When step returns false nothing is drawn or
        // counted, but the pacing still applies.
        if (director->step(float(interval))) {
            renderFrame();
            ++frames;
        }
        // Pace to the frame interval (vsync may already have waited).
        double elapsed = double(SDL_GetPerformanceCounter() - last) / freq;
        // At an interval of 16.67 ms with 5 ms used, the wait is 11.67 ms, cut to 11. The test
        // also keeps a negative difference from being converted to an unsigned delay.
        if (elapsed < interval) SDL_Delay(Uint32((interval - elapsed) * 1000.0));
        // Restarting the clock after the wait measures each pass on its own; time lost in a late
        // frame is not caught up.
        last = SDL_GetPerformanceCounter();
    }
    return frames;
}

Rgba DesktopHost::pixel(int x, int y) const {
    // Transparent black is the answer for coordinates outside the surface and for any call on a
    // window, which has no surface to read.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Rgba(0, 0, 0, 0);
    // Rows are pitch bytes apart, which may be more than the width times 4.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), surface_->format, &r, &g, &b, &a);
    return Rgba(r, g, b, a);
}

bool DesktopHost::screenshot(const std::string& path) {
    if (!sdl_) return false;
    const int w = targetWidth(), h = targetHeight();
    std::vector<uint8_t> rgba(std::size_t(w) * h * 4);
    if (surface_) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = pixel(x, y);
                uint8_t* d = &rgba[(std::size_t(y) * w + x) * 4];
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;  // the frame is opaque
            }
    } else {
        // A window's back buffer is undefined once presented: draw the scene into it again
        // and read it before the next present.
        renderer_->setPresent(false);
        renderFrame();
        // Presenting is switched back on before the read is checked, so a failed read does not
        // leave the window frozen.
        renderer_->setPresent(true);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
            log("desktop: cannot read the window: %s", SDL_GetError());
            return false;
        }
    }
    if (!writePng(path, w, h, rgba)) {
        log("desktop: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace desktop
} // namespace engine
