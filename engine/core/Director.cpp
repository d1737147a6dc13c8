/*
 * Runs the frame loop and owns the current scene through manual reference counts: each held scene
 * or view carries one retain, released when the pointer is replaced or cleared. A scene request is
 * only parked in nextScene_ while another scene runs, and step() applies it once input, actions,
 * updates and timers have finished, so their callbacks never lose the running scene halfway. Size
 * and origin queries are passed on to the view, which is why view_ is never left null.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Input.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// create() hands back an autoreleased view, so the retain here is what keeps it alive past the
// next pool drain; the caller takes over that reference.
GLView* makeDefaultView() {
    GLView* view = GLView::create("engine");
    view->retain();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    return view;
}

} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), eventDispatcher_(new EventDispatcher()) {
    view_ = makeDefaultView();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene refused");
        return;
    }
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene refused");
        return;
    }
    if (!runningScene_ && !nextScene_) {
        runWithScene(scene);
        return;
    }
    // Retaining before releasing matters when the same scene is requested twice: the count never
    // touches zero in between.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    // Cleared before any hook runs, so a replaceScene() made from onExit or onEnter is kept as a
    // new request for a later frame.
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    if (old == next) {
        next->release();  // replacing a scene by itself changes nothing
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;  // keeps the reference taken by replaceScene
    if (old) old->release();
    next->onEnter();
}

// A nested call from a callback returns false through inStep_ and counts no frame. NaN fails the
// dt >= 0 test just as a negative does, so both become 0.
bool Director::step(float dt) {
    if (!animating_ || inStep_) return false;
    inStep_ = true;
    // A clock hiccup must not run time backwards or poison every timer with NaN.
    if (!(dt >= 0)) dt = 0;
    deltaTime_ = dt;
    input::dispatchQueued();                                      // 1
    actionManager_->update(dt);                                   // 2
    // Must precede runTimers: it advances the scheduler's frame number, which makes timers added
    // by update callbacks wait until the next frame.
    scheduler_->runUpdates(dt);                                   // 3
    scheduler_->runTimers(dt);                                    // 4
    // The incoming scene is drawn in this same frame, before its first update.
    applyPendingScene();                                          // 5
    if (renderer_ && runningScene_) {                             // 6
        renderer_->beginFrame();
        runningScene_->visit(*renderer_, Transform::identity());
        renderer_->endFrame();
    }
    AutoreleasePool::current().drain();                           // 7
    ++totalFrames_;
    totalTime_ += dt;
    inStep_ = false;
    return true;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::setOpenGLView(GLView* view) {
    if (!view || view == view_) return;
    view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const { return view_->getDesignResolutionSize(); }

Size Director::getVisibleSize() const { return view_->getVisibleSize(); }

Vec2 Director::getVisibleOrigin() const { return view_->getVisibleOrigin(); }

Rect Director::getVisibleRect() const { return view_->getVisibleRect(); }

// The pending scene never entered, so it is released without exit hooks. Schedules, actions and
// listeners are cleared again after draining because destructors run by the drain may touch them.
// The drain also drops the pool's reference to the new default view, leaving the director's own.
void Director::reset() {
    input::reset();
    if (nextScene_) {
        Scene* pending = nextScene_;
        nextScene_ = nullptr;
        pending->release();
    }
    if (runningScene_) {
        Scene* old = runningScene_;
        runningScene_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    if (view_) view_->release();
    view_ = makeDefaultView();
    // Draining can free nodes whose destructors release more: drain until quiet.
    for (int i = 0; i < 8 && AutoreleasePool::current().size() > 0; ++i) AutoreleasePool::current().drain();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();

    renderer_ = nullptr;
    deltaTime_ = 0;
    totalFrames_ = 0;
    totalTime_ = 0;
    animationInterval_ = 1.0 / 60;
    animating_ = true;
    displayStats_ = false;
    inStep_ = false;
}

} // namespace engine
