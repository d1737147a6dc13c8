/*
 * Drops what the render singletons and font stores hold, then detaches the screen-capture backend,
 * so that state from one test does not reach the next.
 */
#include "engine/render/RenderReset.h"

#include "engine/render/BMFont.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TTFFont.h"
#include "engine/render/TextureCache.h"

namespace engine {

void resetRenderCachesForTests() {
    // Frames first: they hold references on textures.
    SpriteFrameCache::getInstance()->reset();
    TextureCache::getInstance()->reset();
    BMFont::clearCache();
    ttf::closeAll();
    ScreenCapture::setBackend(nullptr);
}

} // namespace engine
