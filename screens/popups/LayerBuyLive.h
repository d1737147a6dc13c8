#pragma once
// The lives popup: three rows, each a label with the lives and maximum before and after
// and a buy button: the maximum + 1 for 1000 coins (a maximum of 10 means unlimited
// lives), a refill for 150 coins, one life for a rewarded video. The opener's callbacks
// run after every coin purchase (the popup stays) and when it closes.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

#include <string>

namespace engine {
namespace ui {
class LabelWidget;
}
} // namespace engine

class LayerBuyLive : public Popup<engine::Node> {
public:
    static constexpr const char* kLayout = "cos/game_ui/layer_selectlevel_buylive.csb";
    static constexpr const char* kFormat = "from  %d/%d  to  %d/%d";
    static constexpr int kMaxPrice = 1000;
    static constexpr int kRefillPrice = 150;

    LayerBuyLive() : Popup("LayerBuyLive") {}
    static bool have() { return haveNamed("LayerBuyLive"); }

    bool init() override;
    void onEnter() override;

    // A row label's text: the format with lives and maximum before and after.
    static std::string rowText(int livesBefore, int maxBefore, int livesAfter, int maxAfter);
    // Colours a row label: brown, the first count pair's "d/d" red, the second's green.
    static void formatText(engine::ui::LabelWidget* label);
    void updateUI(float);

    void cb_close(engine::Ref* sender, TouchEventType type);
    void cb_buy1(engine::Ref* sender, TouchEventType type);
    void cb_buy2(engine::Ref* sender, TouchEventType type);
    void cb_buy3(engine::Ref* sender, TouchEventType type);

    engine::ui::LabelWidget* rowLabel(int row) const { return labels_[row - 1]; }
    engine::ui::Widget* rowButton(int row) const { return buttons_[row - 1]; }

private:
    void purchased();
    void videoWatched(bool completed);

    engine::ui::LabelWidget* labels_[3] = {nullptr, nullptr, nullptr};
    engine::ui::Widget* buttons_[3] = {nullptr, nullptr, nullptr};
};
