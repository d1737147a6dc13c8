// A level built from any map bytes, with the shipped configuration and catalogues:
// it is built or refused, never a crash.

#include "BoardFuzzSupport.h"

#include "board/Level.h"
#include "engine/services/FileUtils.h"

namespace {
// A number no shipped map uses, so the fuzzer's map is the only one by that name.
constexpr int kLevel = 9001;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startBoard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* files = engine::FileUtils::getInstance();
    files->addMemoryFile("maps/map_9001.tmx", fuzz::text(data, size));
    if (Level* level = Level::create(kLevel)) level->release();
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
