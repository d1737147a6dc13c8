#pragma once
// What every popup over the game shares until its screen is built: a dimmed backdrop
// that swallows touches, its class name on the running scene (so the match engine's
// halting test finds it), `have`, `addToCurrentScene`, and the callbacks run by `close`.

#include "engine/scene/Layer.h"

#include <functional>
#include <string>
#include <vector>

class StandInPopup : public engine::Layer {
public:
    explicit StandInPopup(std::string name) : popupName_(std::move(name)) {}

    bool init() override;
    // Adds the popup to the running scene at depth 1 under its class name.
    void addToCurrentScene();
    // Runs the callbacks (in the order added) and removes the popup.
    void close();
    void addCallback(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    const std::string& popupName() const { return popupName_; }

    // The running scene holds a child of that name.
    static bool haveNamed(const std::string& name);

protected:
    // A touch that began and ended on the backdrop (default: nothing).
    virtual void onBackdropTapped() {}

private:
    std::string popupName_;
    std::vector<std::function<void()>> callbacks_;
};

// One stand-in class per popup, named as the screens that replace them.
#define STAND_IN_POPUP(ClassName)                                               \
    class ClassName : public StandInPopup {                                     \
    public:                                                                     \
        ClassName() : StandInPopup(#ClassName) {}                               \
        static bool have() { return haveNamed(#ClassName); }                    \
    }
