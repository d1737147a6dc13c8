#pragma once
// Out of moves: buy more moves for coins, or watch a video for 5 more (OutOfLimitPopup).

#include "screens/popups/OutOfLimitPopup.h"

class LayerGamePlayOutOfMove : public OutOfLimitPopup {
public:
    LayerGamePlayOutOfMove()
        : OutOfLimitPopup({"LayerGamePlayOutOfMove", "cos/game_ui/layer_gameplay_outof_move.csb", "moves", true}) {}
    static bool have() { return haveNamed("LayerGamePlayOutOfMove"); }
};
