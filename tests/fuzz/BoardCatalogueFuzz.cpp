// The tile catalogue ("data/tile.xml") from any bytes, then a shipped level built with
// it: every catalogue entry the objects look up is read without a crash.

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
    files->addMemoryFile(FILE_TILE, fuzz::text(data, size));
    MTile::unloadXmlData();
    MTile::loadXmlData();
    for (const char* type : {"gem", "block", "cage", "item", "slime", "bottle", "enemy"}) {
        for (const AttrMap& entry : MTile::getParamTileByName(type)) (void)entry.size();
        MTile::getCommonParamTileByName(type, "name");
    }
    // Each input builds one of the twelve shipped levels, always the same one.
    if (Level* level = Level::create(static_cast<int>(size % 12) + 1)) level->release();
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
