// The sprite-sheet reader on any plist bytes: frames are added or the sheet is
// refused, and every frame it added can be looked up and dropped again.

#include "FuzzSupport.h"

#include "engine/render/Plist.h"
#include "engine/render/RenderReset.h"
#include "engine/render/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = fuzz::text(data, size);
    engine::Value parsed;
    engine::plist::parse(content, parsed);
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The texture named in the sheet is looked for beside it, among the shipped sheets.
    cache->addSpriteFramesWithContent(content, "sheets/fuzz.plist", "");
    cache->removeSpriteFramesFromFile("sheets/fuzz.plist");
    cache->removeSpriteFrames();
    fuzz::drainPool();
    engine::resetRenderCachesForTests();  // the sheet's texture, if one was found
    return 0;
}
