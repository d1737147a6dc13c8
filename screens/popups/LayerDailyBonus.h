#pragma once
// The daily-bonus popup opened from the level map: its layout, shown and closed; it
// reads and writes nothing.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

class LayerDailyBonus : public Popup<engine::Node> {
public:
    static constexpr const char* kLayout = "cos/game_ui/layer_dailybonus.csb";

    LayerDailyBonus() : Popup("LayerDailyBonus") {}
    static bool have() { return haveNamed("LayerDailyBonus"); }

    bool init() override;
    void cb_close(engine::Ref* sender, TouchEventType type);
};
