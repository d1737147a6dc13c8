/*
 * Shows the result of a lost level, takes a life for it, and leads back to the map or into a
 * replay. setupUi() needs the widgets from init() and must run once per loss, since each call
 * takes another life and reports another failure. It also sets the target and step that updateUI()
 * uses, from onEnter() on, to count the score up.
 */
#include "screens/popups/LayerGameOver.h"

#include "board/Level.h"
#include "engine/ui/LabelWidget.h"
#include "match/Hud.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/ResultRules.h"
#include "screens/popups/ResultScreen.h"
#include "services/AnalyticsManager.h"
#include "services/DailyEvents.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

const char* const LayerGameOver::kLayout = "cos/game_ui/layer_gameover.csb";

bool LayerGameOver::init() {
    if (!Layer::init()) return false;
    loadLayout(kLayout, VisibleRect::center());
    textScore_ = widgetAs<engine::ui::LabelWidget>("board/_text_score");
    textBest_ = widgetAs<engine::ui::LabelWidget>("board/_text_best");
    button("board/_btn_close", &LayerGameOver::cb_back);
    button("board/_btn_replay", &LayerGameOver::cb_replay);
    Sound::share()->StopMusic();
    Sound::share()->PlaySoundEffect("failed");
    return true;
}

void LayerGameOver::onEnter() {
    Popup::onEnter();
    // Runs on each frame after the start delay.
    schedule([this](float dt) { updateUI(dt); }, 0.0f, REPEAT_FOREVER, result_screen::kCountUpDelay,
             result_screen::kCountUpKey);
}

void LayerGameOver::setupUi(Hud* hud, Level* level) {
    levelNumber_ = level ? level->getAttr<int>("levelMap") : 0;
    levelScore_ = hud ? hud->getValueAttr("score", engine::Value()) : 0;
    shownScore_ = 0;
    step_ = result_rules::countUpStep(levelScore_);
    UserData* data = UserData::share();
    // The best is only read: the score of a lost level is not stored, even when it is higher.
    result_screen::showNumber(textBest_, data->getScore(levelNumber_));
    result_screen::showNumber(textScore_, 0);
    DailyEvents* lives = DailyEvents::share();
    // The life goes as the screen is filled, not on a button, so going back and replaying cost the
    // same.
    lives->setCurrentLife(lives->getCurrentLife() - 1);
    data->save();
    const std::string early = result_screen::earlyLevelEvent("LAYER_GAMEOVER_LEVEL_", levelNumber_);
    if (!early.empty()) AnalyticsManager::shared()->logEvent(early);
    AnalyticsManager::shared()->missionfailed(levelNumber_);
}

void LayerGameOver::updateUI(float) {
    // Once the target is reached, the remaining calls do nothing.
    if (shownScore_ == levelScore_) return;
    shownScore_ = result_rules::countUpNext(shownScore_, levelScore_, step_);
    result_screen::showNumber(textScore_, shownScore_);
}

// Back plays no click.
void LayerGameOver::cb_back(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    // The closure captures nothing from the screen and reads the map index only when it runs.
    leave(sender, PressedButton::Disable, [] { LayerSelectLevel::openPage(UserData::share()->getMapIndex()); },
          false);
}

void LayerGameOver::cb_replay(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    // A copy lets the replay closure work without this screen.
    const int levelNumber = levelNumber_;
    leave(sender, PressedButton::Disable, [this, levelNumber] {
        runThenClose([levelNumber] { result_screen::replayLevel(levelNumber); });
    });
}
