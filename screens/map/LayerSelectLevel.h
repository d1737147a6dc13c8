#pragma once
// Stand-in of the level map: for now only its static flag, set at every level start (the
// map shows an interstitial when it is next entered). The flag lives in the match engine,
// which sets it; this name refers to it.

#include "match/MatchScreens.h"

class LayerSelectLevel {
public:
    static bool& _inGameLayer;
};
