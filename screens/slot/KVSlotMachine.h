#pragma once
// The reel widget of the slot machine: three reels of the same symbols, the draw of a
// spin's result with rand() in a fixed order, and the per-frame step that moves the
// reels. One machine for the whole run (created on first use, never destroyed); each
// opening of the screen gives it new reels and moves it into the new layout.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

#include <array>
#include <functional>
#include <string>

class KVSlot;

class KVSlotMachine : public engine::Layer {
public:
    static KVSlotMachine* getInstance();

    // The size of the reels made by the next initMachine.
    void setSlotSize(const engine::Size& size) { slotSize_ = size; }
    // Three new reels (the earlier ones removed and released), no symbols yet.
    void initMachine();
    // One more symbol on each reel, from a sprite frame.
    void addItem(const std::string& frameName);
    // Reel 1 to 3; other numbers are ignored.
    void setSlotPosition(int reel, const engine::Vec2& position);
    // Moves the machine under `layer`.
    void addToLayer(engine::Node* layer);
    // Sets the reels running and schedules the per-frame step.
    void start();
    // Draws the result and lets the reels land on it.
    void stop();
    void update(float dt) override;

    // The callbacks after a win or a loss (0.9 s after the draw); none by default.
    template <typename Target>
    void setUpRightCallBack(Target* target, void (Target::*handler)()) {
        right_ = [target, handler] { (target->*handler)(); };
    }
    template <typename Target>
    void setUpWrongCallBack(Target* target, void (Target::*handler)()) {
        wrong_ = [target, handler] { (target->*handler)(); };
    }
    void rightCallBack();
    void wrongCallBack();

    // Draws of this many: a draw divisible by it forces three equal symbols.
    int winDivisor = 2;
    int itemCount = 0;
    // The symbol of the last three equal ones; -1 after start and without such a draw.
    int winIndex = -1;

    KVSlot* reel(int number) const;  // 1 to 3; null otherwise

private:
    KVSlotMachine() = default;
    void releaseReels();

    std::array<KVSlot*, 3> reels_{};  // held
    engine::Size slotSize_{150, 360};
    std::function<void()> right_;
    std::function<void()> wrong_;
};
