// The level-object definitions ("data/leveltmx.xml") from any bytes, then a shipped
// level built with them: every definition the cells take is read without a crash.

#include "FuzzSupport.h"

#include "board/BoardData.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    MConfig::getInstance()->loadFromFile("data/config.xml");
    loadBoardData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* files = engine::FileUtils::getInstance();
    files->addMemoryFile(FILE_LEVEL_TMX, fuzz::text(data, size));
    Level::unloadxmlTMX();
    Level::loadxmlTMX();
    // Each input builds one of the twelve shipped levels, always the same one.
    if (Level* level = Level::create(static_cast<int>(size % 12) + 1)) level->release();
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
