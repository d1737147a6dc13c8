/*
 * Brings the engine from a resource directory to a state where levels can be built, and takes it
 * down again. boot() sets the resource root first because the file lookups after it depend on it.
 */
#include "app/game/GameBoot.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TTFFont.h"
#include "engine/render/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "board/BoardData.h"

namespace game {

void shutdown() {
    // The scenes go before the caches, so their sprites have let go of frames and textures when
    // those are emptied.
    engine::Director::getInstance()->reset();
    engine::AudioEngine::setBackend(nullptr);  // closes a sound device, if one was opened
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

bool boot(const std::string& resources) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    // Nothing is loaded yet at this point, but the resource root stays changed.
    if (!files->isFileExist("data/config.xml")) return false;
    auto* director = engine::Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60);
    // A fallback font that is already set is kept.
    if (engine::ttf::getFallbackFont().empty())
        engine::ttf::setFallbackFont(files->fullPathForFilename("fonts/arial.ttf"));

    Kit::loadResource("data/loading.json");
    // The board's own pieces (checkerboard, border, conveyors) have a sheet of their own.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheets/board.plist");

    MConfig::loadXmlFile();
    loadBoardData();
    return true;
}

} // namespace game
