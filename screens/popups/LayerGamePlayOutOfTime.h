#pragma once
// Out of time: buy more seconds for coins; no video (OutOfLimitPopup).

#include "screens/popups/OutOfLimitPopup.h"

class LayerGamePlayOutOfTime : public OutOfLimitPopup {
public:
    LayerGamePlayOutOfTime()
        : OutOfLimitPopup({"LayerGamePlayOutOfTime", "cos/game_ui/layer_gameplay_outof_time.csb", "time", false}) {}
    static bool have() { return haveNamed("LayerGamePlayOutOfTime"); }
};
