#pragma once
// A board the rules benchmarks share: the first shipped level of at least 8 by 9 cells,
// emptied, its shown window 8 by 9 cells, each shown cell given a gem by the caller.
#include "board/BoardData.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"

#include <string>

namespace bench_board {

// `fillCell(cell)` is called for every shown cell once it stands in place; null when no
// such level loads.
template <typename FillCell>
Level* fullWindowLevel(FillCell fillCell) {
    static bool loaded = false;
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    if (!loaded) {
        engine::setLogSink([](const std::string&) {});  // no sprite sheets are loaded here
        MConfig::loadXmlFile();
        ::loadBoardData();
        loaded = true;
    }
    for (int number = 1; number <= 40; ++number) {
        Level* level = Level::create(number);
        if (!level) continue;
        if (level->getAttr<int>(LEVEL_NUMBER_COLUMN) >= 8 && level->getAttr<int>(LEVEL_NUMBER_ROW) >= 9) {
            for (MTile* cell : level->allTiles) cell->reset();
            level->setAttr<int>(LEVEL_START_COLUMN, 0);
            level->setAttr<int>(LEVEL_END_COLUMN, 8);
            level->setAttr<int>(LEVEL_START_ROW, 0);
            level->setAttr<int>(LEVEL_END_ROW, 9);
            level->updateAllTilesInScene();
            for (MTile* cell : level->tilesInScene) {
                cell->setCorrectPosition();
                fillCell(cell);
            }
            return level;
        }
        level->release();
    }
    return nullptr;
}

} // namespace bench_board
