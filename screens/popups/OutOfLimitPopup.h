#pragma once
// The popup a used-up limit opens while a mission is still open: buy more moves or
// seconds for coins, or (moves only) watch a rewarded video for 5 more moves; closing
// it loses the level. `LayerGamePlayOutOfMove` and `LayerGamePlayOutOfTime` are the two
// twins (their own headers); this class is the design they share, configured by Twin.
//
// The step after "out" (continue or the level-lost screen) is the end callback of the
// clip "out": a later tap that leads to a step replaces the pending one.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

#include <string>

namespace engine {
namespace ui {
class LabelWidget;
}
} // namespace engine

class OutOfLimitPopup : public Popup<engine::Node> {
public:
    // What differs between the twins.
    struct Twin {
        const char* className;
        const char* layout;
        const char* hudKey;  // the HUD limit that a purchase raises
        bool moves;          // watch button, press feedback and sound, coin-label placement
    };

    bool init() override;

    void closeCallback(engine::Ref* sender, TouchEventType type);
    void buyCallback(engine::Ref* sender, TouchEventType type);
    void watchCallback(engine::Ref* sender, TouchEventType type);
    void inviteCallback(engine::Ref* sender, TouchEventType type);
    void rateCallback(engine::Ref* sender, TouchEventType type);

    // Plays "out"; at its end the popup goes and the level goes on.
    void continuePlayGame();
    // Plays "out"; at its end the level-lost screen opens and the popup goes.
    void end();
    void updateCoin();

    // The moves or seconds a purchase adds, and its coin price (read from the layout).
    int amount = 0;
    float price = 0;
    engine::ui::LabelWidget* coinText = nullptr;

    // Moves a completed video adds.
    static constexpr int kVideoMoves = 5;

protected:
    explicit OutOfLimitPopup(const Twin& twin) : Popup(twin.className), twin_(twin) {}

private:
    // Plays "out" once with `step` as its end callback (at once without the clip).
    void outThen(std::function<void()> step);
    // The video's outcome; runs on the popup only while it is still shown.
    void videoWatched(bool completed);

    Twin twin_;
};
