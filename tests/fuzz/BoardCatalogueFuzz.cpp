// The tile catalogue ("data/tile.xml") from any bytes, then a shipped level built with
// it: every catalogue entry the objects look up is read without a crash.

#include "BoardFuzzSupport.h"

#include "board/MTile.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startBoard();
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
    fuzz::buildShippedLevel(size);
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
