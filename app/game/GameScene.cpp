/*
 * Opens a level directly as the running scene. The map and the level are checked before
 * replaceScene, so a failure up to there leaves the current scene running.
 */
#include "app/game/GameScene.h"

#include "app/common/LevelProblem.h"

#include "board/Level.h"
#include "engine/base/Ref.h"
#include "engine/services/FileUtils.h"
#include "match/LayerGamePlay.h"
#include "screens/MatchScreensSetup.h"

namespace game {

LayerGamePlay* startGameScene(int levelNumber) {
    static bool screensRegistered = false;
    if (!screensRegistered) {
        registerMatchScreens();
        screensRegistered = true;
    }
    if (!engine::FileUtils::getInstance()->isFileExist(app::levelMapPath(levelNumber))) return nullptr;
    Level* level = Level::create(levelNumber);
    if (!level) return nullptr;
    auto* layer = engine::createAutoreleased<LayerGamePlay>();
    if (!layer) {
        // No layer has taken the level, so the reference from create() is given back here.
        level->release();
        return nullptr;
    }
    layer->replaceScene(false);
    layer->newGame(level, false);
    return layer;
}

} // namespace game
