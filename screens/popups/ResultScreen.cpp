#include "screens/popups/ResultScreen.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelWidget.h"
#include "match/MainGame.h"
#include "platform/KvAdsManager.h"
#include "screens/goal/LayerMissionInfo.h"
#include "services/FbRemoteConfig.h"
#include "services/TextForms.h"

namespace result_screen {

const char* const kCountUpKey = "countUp";

void replayLevel(int levelNumber) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* game = scene ? scene->getChildByName("LayerGamePlay") : nullptr;
    if (auto* board = game ? dynamic_cast<MainGame*>(game->getChildByName("MainGame")) : nullptr) {
        board->resetGame();
        if (auto* goal = engine::createAutoreleased<LayerMissionInfo>()) {
            goal->setup(board->level);
            goal->addToCurrentScene();
        }
    }
    if (levelNumber >= FbRemoteConfig::shared()->getLevelShowInters())
        KvAdsManager::getInstance()->showInterstitial([] {});
}

std::string earlyLevelEvent(const char* prefix, int levelNumber) {
    if (levelNumber > 9) return "";
    return std::string(prefix) + toStr<int>(levelNumber);
}

void showNumber(engine::ui::LabelWidget* label, int value) {
    if (label) label->setString(toStr<int>(value));
}

} // namespace result_screen
