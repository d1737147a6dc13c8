/*
 * Gives the two result screens their shared steps: restarting with the ad rule, naming early-level
 * events and writing numbers to labels.
 */
#include "screens/popups/ResultScreen.h"

#include "engine/ui/LabelWidget.h"
#include "platform/KvAdsManager.h"
#include "screens/popups/RunningGame.h"
#include "services/FbRemoteConfig.h"
#include "services/TextForms.h"

namespace result_screen {

const char* const kCountUpKey = "countUp";

void replayLevel(int levelNumber) {
    running_game::restartWithGoalPopup(running_game::board());
    // The minimum itself counts: with a remote value of 8, level 8 asks for the ad and level 7
    // does not.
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
