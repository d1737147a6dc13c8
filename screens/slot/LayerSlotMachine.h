#pragma once
// Stand-in of the slot machine: only its name on the running scene (the level map stops
// gliding while it is open).

#include "screens/popups/StandInPopup.h"

STAND_IN_POPUP(LayerSlotMachine);
