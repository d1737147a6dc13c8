#pragma once
// The one place the board takes the game's text forms (strTo / toStr) from.
#include "services/TextForms.h"
