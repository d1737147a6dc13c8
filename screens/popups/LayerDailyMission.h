#pragma once
// The daily-missions popup opened from the level map: its layout, shown and closed; it
// reads and writes nothing.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

class LayerDailyMission : public Popup<engine::Node> {
public:
    static constexpr const char* kLayout = "cos/game_ui/layer_dailymission.csb";

    LayerDailyMission() : Popup("LayerDailyMission") {}
    static bool have() { return haveNamed("LayerDailyMission"); }

    bool init() override;
    void cb_close(engine::Ref* sender, TouchEventType type);
};
