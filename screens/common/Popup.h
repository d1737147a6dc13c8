#pragma once
// The shape every popup shares, whatever its engine base (engine::Layer or engine::Node):
//
//   class LayerPause : public Popup<engine::Layer> {
//   public:
//       LayerPause() : Popup("LayerPause") {}
//       static bool have() { return haveNamed("LayerPause"); }
//       bool init() override;       // Popup::init, then loadLayout(...), bind widgets
//   };
//
// - the class name is the node name on the running scene: have() tests a direct child of
//   that name, addToCurrentScene() adds the popup there at depth 1;
// - loadLayout() takes the layout from the cache, detaches it from a parent a spare node
//   still has, places and adds it, and keeps its timeline in `timeline`;
// - in() / out() play the clips "in" / "out" once and answer their length in seconds;
//   in() runs when the popup enters the scene unless the popup turns that off;
// - `callbacks` are filled by the opener and run in order by runCallbacks() when the
//   popup closes after success;
// - button(), widget() find named widgets; a missing one is logged once and skipped;
// - leave() is the usual ending of a button: disable (or stop touches), "out", then the
//   step after the clip's length; removing the popup with clean-up cancels a pending step;
//   runThenClose() runs a step that may replace the scene, then closes;
// - handle(this) is a checked handle for callbacks that arrive later; showRewardAdFor()
//   shows a rewarded video through one.

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "platform/KvAdsManager.h"
#include "screens/common/PopupHandle.h"
#include "screens/common/PopupParts.h"
#include "services/Sound.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What leave() does to the pressed button while "out" plays.
enum class PressedButton { Disable, StopTouches, Keep };

template <typename EngineBase>
class Popup : public EngineBase {
public:
    using TouchEventType = engine::ui::TouchEventType;

    // The running scene has a direct child of that name.
    static bool haveNamed(const std::string& name) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildByName(name);
    }

    // Adds the popup to the running scene at depth 1 under its class name (once).
    void addToCurrentScene() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (scene && !this->getParent()) scene->addChild(this, 1, popupName_);
    }

    const std::string& popupName() const { return popupName_; }
    const std::string& layoutPath() const { return layoutPath_; }
    engine::Node* layoutNode() const { return layout_; }

    // Plays "in" / "out" once; answers the clip's length in seconds (0 when missing).
    // A popup that keeps a busy flag is busy from out() until the next in().
    float in() {
        busy_ = false;
        return popup_parts::playClip(timeline, "in", layoutPath_);
    }
    float out() {
        busy_ = true;
        return popup_parts::playClip(timeline, "out", layoutPath_);
    }
    bool isBusy() const { return busy_; }

    // Runs the opener's callbacks in order; the popup stays alive while they run.
    void runCallbacks() {
        this->retain();
        const std::vector<std::function<void()>> list = callbacks;
        for (const auto& callback : list)
            if (callback) callback();
        this->release();
    }

    // Removes the popup from its parent with clean-up (its pending steps are cancelled).
    void close() {
        if (this->getParent()) this->removeFromParentAndCleanup(true);
    }

    // Runs `step`, then closes; the popup stays alive until it is closed even when the
    // step replaces the scene.
    void runThenClose(const std::function<void()>& step) {
        this->retain();
        if (step) step();
        close();
        this->release();
    }

    // A checked handle on this popup for callbacks that may arrive after it is gone.
    template <typename Self>
    PopupHandle<Self> handle(Self* self) const {
        return PopupHandle<Self>(self, alive_);
    }

    // Shows a rewarded video whose outcome reaches `outcome` only while this popup still
    // exists and is shown: a popup gone by then is granted nothing.
    template <typename Self>
    void showRewardAdFor(Self* self, std::function<void(Self* popup, bool completed)> outcome) {
        PopupHandle<Self> popup = handle(self);
        KvAdsManager::getInstance()->showRewardAd([popup, outcome](bool completed, int) {
            if (Self* shown = popup.get()) outcome(shown, completed);
        });
    }

    void onEnter() override {
        EngineBase::onEnter();
        if (playInOnEnter_) in();
    }

    // The layout's timeline (the action on the layout node under the node's own tag).
    engine::Timeline* timeline = nullptr;
    // Filled by the opener; run in order when the popup closes after success.
    std::vector<std::function<void()>> callbacks;

protected:
    explicit Popup(std::string className) : popupName_(std::move(className)) {}

    // Takes the layout from the cache, places it, adds it at `depth` and keeps its
    // timeline. A missing layout leaves the popup empty (logged once): every widget
    // lookup then logs and skips.
    engine::Node* loadLayout(const std::string& path, const engine::Vec2& position, int depth = 1) {
        layoutPath_ = path;
        layout_ = popup_parts::takeLayout(path);
        if (!layout_) return nullptr;
        layout_->setPosition(position);
        this->addChild(layout_, depth);
        timeline = popup_parts::timelineOf(layout_);
        return layout_;
    }

    // Loads the layout through the layout loader (no spare node of the cache) with a
    // timeline of its own running on it, places it and adds it at `depth`. A missing layout leaves
    // the popup empty (logged once): every widget lookup then logs and skips.
    engine::Node* loadLayoutDirect(const std::string& path, const engine::Vec2& position, int depth = 1) {
        layoutPath_ = path;
        layout_ = popup_parts::loadDirect(path, &timeline);
        if (!layout_) return nullptr;
        layout_->setPosition(position);
        this->addChild(layout_, depth);
        return layout_;
    }

    // The widget at `path` under the layout (nullptr, logged once, when missing).
    engine::Node* widget(const std::string& path) const { return popup_parts::find(layout_, path, layoutPath_); }
    template <typename T>
    T* widgetAs(const std::string& path) const {
        return popup_parts::findAs<T>(layout_, path, layoutPath_);
    }

    // Binds the button at `path` under the layout to a member handler cb(sender, type).
    template <typename Self>
    engine::ui::Widget* button(const std::string& path, void (Self::*handler)(engine::Ref*, TouchEventType)) {
        Self* self = static_cast<Self*>(this);
        return popup_parts::bindButton(layout_, path, layoutPath_,
                                       [self, handler](engine::Ref* sender, TouchEventType type) {
                                           (self->*handler)(sender, type);
                                       });
    }

    // The usual end of a button: "button_click" (unless silent), the pressed button
    // disabled or no longer taking touches, "out", then `step` after the clip's length.
    void leave(engine::Ref* sender, PressedButton pressed, std::function<void()> step, bool click = true) {
        if (click) Sound::share()->PlaySoundEffect("button_click");
        if (auto* pressedWidget = dynamic_cast<engine::ui::Widget*>(sender)) {
            if (pressed == PressedButton::Disable) pressedWidget->setEnabled(false);
            if (pressed == PressedButton::StopTouches) pressedWidget->setTouchEnabled(false);
        }
        runAfter(out(), std::move(step));
    }

    // Runs `step` after `seconds` as an action on the popup: removing the popup with
    // clean-up cancels it.
    void runAfter(float seconds, std::function<void()> step) {
        this->runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                                 engine::CallFunc::create(std::move(step)), nullptr));
    }

    // Popups that play "in" themselves (or never) turn the entering "in" off.
    void setPlayInOnEnter(bool play) { playInOnEnter_ = play; }

private:
    std::string popupName_;
    std::string layoutPath_;
    engine::Node* layout_ = nullptr;  // a child of the popup
    bool busy_ = false;
    bool playInOnEnter_ = true;
    PopupAliveToken alive_ = makePopupAliveToken();
};
