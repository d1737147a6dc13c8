#pragma once
// What the targets over the board's readers share: the engine started, with the shipped
// configuration and catalogues loaded, and the shipped level an input builds.

#include "FuzzSupport.h"

#include "board/BoardData.h"
#include "board/Level.h"
#include "services/MConfig.h"

namespace fuzz {

// Once per process: startEngine, then "data/config.xml" and the board's data files.
inline void startBoard() {
    startEngine();
    MConfig::getInstance()->loadFromFile("data/config.xml");
    loadBoardData();
}

// Builds one of the twelve shipped levels, always the same one for an input of this size.
inline void buildShippedLevel(size_t size) {
    if (Level* level = Level::create(static_cast<int>(size % 12) + 1)) level->release();
}

} // namespace fuzz
