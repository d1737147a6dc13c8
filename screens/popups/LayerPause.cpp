/*
 * Runs the pause popup over a level: taps count only when the touch ends, and the three ways out
 * pass through `leave`. Resume just closes; replay and menu hand a static action to
 * `guardedLeave`, which runs it or gives it to the quit confirmation to run later. Since those
 * actions use nothing of the popup, they still work once it is gone. Rate, music and sound keep
 * the popup open, and the two switches redraw their cross from the state `Sound` reports.
 */
#include "screens/popups/LayerPause.h"

#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "platform/KvAdsManager.h"
#include "platform/KvUtils.h"
#include "platform/Kvlog.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/LayerGamePlayQuit.h"
#include "screens/popups/RunningGame.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

const char* const LayerPause::kLayout = "cos/game_ui/layer_pause.csb";

bool LayerPause::init() {
    if (!Layer::init()) return false;
    loadLayout(kLayout, VisibleRect::top());
    button("board/continueBtn", &LayerPause::cb_resume);
    button("board/replayBtn", &LayerPause::cb_replay);
    button("board/menuBtn", &LayerPause::cb_menu);
    button("board/rateBtn", &LayerPause::cb_rate);
    Sound* sound = Sound::share();
    // A cross means off, hence the negation; drawing both here makes the popup open in step with
    // the current settings.
    showCross(button("board/musicBtn", &LayerPause::cb_music), !sound->isMusicOn());
    showCross(button("board/soundBtn", &LayerPause::cb_sound), !sound->isSoundOn());
    return true;
}

// Takes a Ref because it gets both the widgets bound in `init` and the sender of a tap; null or a
// non-node is skipped.
void LayerPause::showCross(engine::Ref* button, bool shown) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) return;
    if (engine::Node* cross = popup_parts::find(node, "cross", kLayout)) cross->setVisible(shown);
}

void LayerPause::cb_resume(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}

void LayerPause::cb_replay(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { guardedLeave(&LayerPause::replayGame); });
}

void LayerPause::cb_menu(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { guardedLeave(&LayerPause::backToLevelMap); });
}

// Without a board or its HUD the answer is false, so the action runs unasked. With limited lives a
// score of 0 leaves at once and a score of 1 asks.
bool LayerPause::needsQuitConfirmation() {
    MainGame* board = running_game::board();
    if (!board || !board->hud) return false;
    const bool livesLimited = DailyEvents::share()->getBonusLifeMax() < Utils::getMaxLifeRemoveLife();
    return livesLimited && board->hud->getValueAttr("score", engine::Value()) >= 1;
}

// The checks run inside the delayed step, so they see the game as it is then, not at the tap. Only
// the plain function pointer is captured, which stays valid after the popup goes.
void LayerPause::guardedLeave(void (*action)()) {
    runThenClose([action] {
        if (!LayerGamePlay::have()) return;
        if (needsQuitConfirmation()) {
            if (auto* quit = engine::createAutoreleased<LayerGamePlayQuit>()) {
                // The action is queued before the confirmation reaches the scene, so it is in
                // place when yes can be tapped.
                quit->callbacks.push_back(action);
                quit->addToCurrentScene();
            }
        } else {
            action();
        }
    });
}

void LayerPause::replayGame() {
    MainGame* board = running_game::board();
    if (!board) return;
    Kvlog::e("replay game");
    // The stars looked up belong to the level number from the remote config, not to the level
    // being replayed.
    if (UserData::share()->getNumberStar(FbRemoteConfig::shared()->getLevelShowInters()) >= 1)
        KvAdsManager::getInstance()->showInterstitial([] {});
    running_game::restartWithGoalPopup(board);
}

void LayerPause::backToLevelMap() { LayerSelectLevel::openPage(UserData::share()->getMapIndex()); }

void LayerPause::cb_rate(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    KvUtils::getInstance()->rateGame();
}

void LayerPause::cb_music(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound* sound = Sound::share();
    sound->PlaySoundEffect("button_click");
    // The switch comes first, then the in-level track is requested in either direction, and the
    // cross is read last so that it shows the new state.
    sound->MusicOnOff();
    sound->PlayMusicF("music_ingame", true);
    showCross(sender, !sound->isMusicOn());
}

void LayerPause::cb_sound(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound* sound = Sound::share();
    sound->PlaySoundEffect("button_click");
    sound->SoundOnOff();
    showCross(sender, !sound->isSoundOn());
}
