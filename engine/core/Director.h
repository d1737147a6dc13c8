#pragma once
// The director owns the running scene, the view, the scheduler, the action manager
// and the event dispatcher, and advances the game one frame per step(dt):
//   1. queued input (touches, keys, host messages) is dispatched;
//   2. running actions advance;
//   3. per-frame updates run, by priority;
//   4. interval timers run;
//   5. a pending scene replacement takes effect (old scene: exit hook, released;
//      new scene: enter hook) - until then getRunningScene() answers the old scene;
//   6. the scene is rendered when a renderer is attached (desktop);
//   7. the autorelease pool is drained.
// While the frame loop is stopped (stopAnimation), step() does nothing at all.

#include "engine/base/Geometry.h"

#include <cstdint>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    // The first scene: it becomes the running scene at once and enters.
    void runWithScene(Scene* scene);
    // Deferred to step 5 of the current (or next) frame; the last request wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    Scene* getPendingScene() const { return nextScene_; }

    // One frame. Answers false (and does nothing) while the frame loop is stopped.
    bool step(float dt);
    // The dt of the frame being run, or of the last one.
    float getDeltaTime() const { return deltaTime_; }
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    // Sum of the dt of every frame run since the last reset.
    double getTotalTime() const { return totalTime_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimationRunning() const { return animating_; }

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // The view (one exists from the start: 720x1280 frame and design, SHOW_ALL).
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);
    // The design resolution.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Desktop backends attach a renderer; headless leaves it null.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // Ends the running and pending scenes, clears schedules, actions, listeners and
    // queued input, drains the autorelease pool and restores the default view and
    // settings. For tests and program shutdown.
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director() = delete;  // lives for the whole program
    void applyPendingScene();

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    GLView* view_ = nullptr;         // retained
    Renderer* renderer_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

    float deltaTime_ = 0;
    std::uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;
    bool displayStats_ = false;
    bool inStep_ = false;
};

} // namespace engine
