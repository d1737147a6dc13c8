#pragma once
// Stand-in of the lives popup: the dimmed backdrop that takes every touch, the class name
// on its parent, and the callbacks its opener adds, run when it closes.

#include "screens/popups/StandInPopup.h"

class LayerBuyLive : public StandInPopup {
public:
    LayerBuyLive() : StandInPopup("LayerBuyLive") {}
    static bool have() { return haveNamed("LayerBuyLive"); }
};
