#pragma once
// The shown window of a level: the columns and rows the rules work on (ends exclusive).

#include "board/Level.h"
#include "services/GameConstants.h"

#include <string>

struct LevelWindow {
    int startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    bool contains(int c, int r) const { return c >= startColumn && c < endColumn && r >= startRow && r < endRow; }
};

// The window of the level; an empty one without a level.
inline LevelWindow windowOf(const Level* level) {
    if (!level) return {};
    // Kept keys: every geometry query reads the window, and a key built per read costs more than the lookup.
    static const std::string startColumn = LEVEL_START_COLUMN, endColumn = LEVEL_END_COLUMN,
                             startRow = LEVEL_START_ROW, endRow = LEVEL_END_ROW;
    return {level->getAttr<int>(startColumn), level->getAttr<int>(endColumn), level->getAttr<int>(startRow),
            level->getAttr<int>(endRow)};
}
