#pragma once
// Erase timers the rules set on a cell for more than one object at a time.

#include "board/ChangeType.h"
#include "board/MTile.h"

// A changer that goes with its gem is erased with it.
inline void eraseChangerWithGem(MTile* cell, float delay) {
    if (ChangeType* changer = cell->getChild<ChangeType*>(); changer && changer->getAttr<bool>("destroy", false))
        cell->setTypeWaittingErase("changetype", delay);
}

// Every object that moves with the pieces (gem, changer, item, a moving block or cage) is
// erased at once: a block that closed over its cell crushes what it holds, an enemy takes it.
inline void eraseMovingPieces(MTile* cell) {
    for (const auto& moving : cell->getTilesHaveTypeTransform()) cell->setTypeWaittingErase(moving.first, 0);
}
