// Storage of the board layer's "board must settle" flag (see match/MainGame.h).
#include "match/MainGame.h"

bool MainGame::_isUpdateTransform = true;
