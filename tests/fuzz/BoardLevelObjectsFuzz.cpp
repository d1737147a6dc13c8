// The level-object definitions ("data/leveltmx.xml") from any bytes, then a shipped
// level built with them: every definition the cells take is read without a crash.

#include "BoardFuzzSupport.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startBoard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* files = engine::FileUtils::getInstance();
    files->addMemoryFile(FILE_LEVEL_TMX, fuzz::text(data, size));
    Level::unloadxmlTMX();
    Level::loadxmlTMX();
    fuzz::buildShippedLevel(size);
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
