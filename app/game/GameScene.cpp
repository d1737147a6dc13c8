#include "app/game/GameScene.h"

#include "board/Level.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "match/LayerGamePlay.h"
#include "screens/MatchScreensSetup.h"

#include <cstdio>

namespace game {

LayerGamePlay* startGameScene(int levelNumber) {
    static bool screensRegistered = false;
    if (!screensRegistered) {
        registerMatchScreens();
        screensRegistered = true;
    }
    char path[64];
    std::snprintf(path, sizeof path, "maps/map_%d.tmx", levelNumber);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return nullptr;
    Level* level = Level::create(levelNumber);
    if (!level) return nullptr;
    auto* layer = engine::createAutoreleased<LayerGamePlay>();
    if (!layer) {
        level->release();
        return nullptr;
    }
    layer->replaceScene(false);
    layer->newGame(level, false);
    return layer;
}

} // namespace game
