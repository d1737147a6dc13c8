#pragma once
// The daily slot machine over the level map: three reels spun for coins, the first spin
// of the day free and each further one 10 coins dearer. A paid spin runs 6.5 s (both
// buttons disabled), then pays by the result and shows it in a small popup. The opener's
// callbacks run after each paid spin and each reward, never on closing.

#include "engine/scene/Layer.h"
#include "screens/common/Popup.h"

namespace engine {
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace engine

class LayerSlotMachine : public Popup<engine::Layer> {
public:
    static const char* const kLayout;
    static const char* const kResultLayout;

    LayerSlotMachine() : Popup("LayerSlotMachine") {}
    static bool have() { return haveNamed("LayerSlotMachine"); }
    bool init() override;

    void spinCallback(engine::Ref* sender, TouchEventType type);
    void backCallback(engine::Ref* sender, TouchEventType type);
    // 6.5 s after a paid tap: the reward and the result popup.
    void rewardEffect();
    // Pays the machine's result and gives the buttons back.
    void winSpin();

    // From the paid tap until the reward.
    bool spinning() const { return spinning_; }

private:
    engine::Node* findAnywhere(const std::string& name) const;
    void showCoins();
    void setButtonsEnabled(bool enabled);

    engine::ui::Text* labelCoin_ = nullptr;
    engine::ui::Widget* btnSpin_ = nullptr;
    engine::ui::Widget* btnBack_ = nullptr;
    engine::ui::Text* spinValue_ = nullptr;
    bool spinning_ = false;
};
