/*
 * Finds the board by node names in the running scene and restarts it under a new goal popup.
 */
#include "screens/popups/RunningGame.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "match/MainGame.h"
#include "screens/goal/LayerMissionInfo.h"

namespace running_game {

MainGame* board() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* game = scene ? scene->getChildByName("LayerGamePlay") : nullptr;
    // A missing scene, game layer or board, or a node of another class, all give nullptr, which
    // the restart accepts.
    return game ? dynamic_cast<MainGame*>(game->getChildByName("MainGame")) : nullptr;
}

void restartWithGoalPopup(MainGame* board) {
    if (!board) return;
    board->resetGame();
    if (auto* goal = engine::createAutoreleased<LayerMissionInfo>()) {
        // The popup is set up with the board's level before it is shown.
        goal->setup(board->level);
        goal->addToCurrentScene();
    }
}

} // namespace running_game
