#pragma once
// The desktop face of the engine: a resizable SDL window (or an offscreen software
// surface) that shows the running scene, turns the mouse into touches and the keyboard
// into key events, and maps focus and minimising to the background/foreground hooks.
//
// The frame size the game reads (GLView) is the drawing target's size in pixels; the
// game's design resolution and policy (720 by 1280, fixed width) decide the scale.
// Rendering happens after each director step (drawFrame on the running scene).
//
// While open, the host is the engine's screen-capture backend.
//
// Offscreen needs no display: SDL's software renderer draws into a surface, which
// screenshot() writes as PNG and pixel() reads for tests.

#include "engine/base/Geometry.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {
namespace desktop {

class SdlRenderer;
class TextDrawer;

class DesktopHost {
public:
    DesktopHost();
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // A window of the given size (points = pixels unless the display scales). False
    // (with a log line) when no video device is available.
    bool openWindow(const std::string& title, int width, int height);
    // A software surface of the given pixel size.
    bool openOffscreen(int width, int height);
    bool isOpen() const { return renderer_ != nullptr; }
    // Closes the window or surface (the destructor does too).
    void close();
    bool isOffscreen() const { return surface_ != nullptr; }

    // Hooks for losing focus / minimising and for coming back. Without hooks the host
    // itself stops and restarts the director's frame loop.
    void setLifecycleHooks(std::function<void()> toBackground, std::function<void()> toForeground);

    // Handles queued window events; false once the window was asked to close.
    bool pumpEvents();
    // One SDL event: mouse -> touches, keys -> engine key codes (Escape/Backspace -> the
    // back key), window events. Public so tests can feed synthetic events.
    void handleEvent(const SDL_Event& event);

    // Draws the running scene into the target (and shows it in a window).
    void renderFrame();
    // Runs step + render at the director's frame interval until the window closes or
    // `keepGoing` answers false. Returns the number of frames run.
    long runLoop(const std::function<bool()>& keepGoing = nullptr);

    // Writes the frame as PNG: offscreen the last rendered one; a window draws its scene
    // again for it (a shown frame cannot be read back). False on failure.
    bool screenshot(const std::string& path);
    // The pixel of the last rendered frame (offscreen), x right, y down.
    Rgba pixel(int x, int y) const;
    int targetWidth() const;
    int targetHeight() const;

    SdlRenderer* renderer() const { return renderer_.get(); }
    SDL_Window* window() const { return window_; }
    // Re-reads the target size into the director's view (after a window resize).
    void syncFrameSize();

    // Ends SDL itself, at program exit, once the hosts and the sound device are closed.
    static void shutdownSdl();

private:
    void installCapture();
    void goBackground();
    void goForeground();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<TextDrawer> text_;
    std::function<void()> toBackground_, toForeground_;
    bool videoOpen_ = false;  // openWindow started SDL's video, close() ends it
    bool mouseDown_ = false;
    bool inBackground_ = false;
    bool quit_ = false;
};

} // namespace desktop
} // namespace engine
