/*
 * Shows the result of a won level and writes it into the saved progress. init() builds the widgets
 * and clears the bonus, so setupUi() has to come after it; setupUi() then sets the score, level
 * number and bonus that the buttons read later. From onEnter() on, updateUI() walks the shown
 * score up to the final one. Next may stop once for a reward offer before it leaves, replay
 * restarts the same level, and a completed video pays the bonus again through videoWatched().
 */
#include "screens/popups/LayerEndGame.h"

#include "board/Level.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/LabelWidget.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "platform/KvAdsManager.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/popups/NodeWatchAdGetCoin.h"
#include "screens/popups/ResultRules.h"
#include "screens/popups/ResultScreen.h"
#include "services/AnalyticsManager.h"
#include "services/FbRemoteConfig.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

#include <cstdio>

const char* const LayerEndGame::kLayout = "cos/game_ui/layer_endgame.csb";
const char* const LayerEndGame::kStarLayout = "cos/game_ui/layer_endgame_star.csb";

namespace {
constexpr float kStarClipDelay = 1.0f;
} // namespace

bool LayerEndGame::init() {
    if (!Layer::init()) return false;
    bonus_ = 0;
    offerShown_ = false;
    loadLayout(kLayout, VisibleRect::center());
    textScore_ = widgetAs<engine::ui::LabelWidget>("board/_text_score");
    textBest_ = widgetAs<engine::ui::LabelWidget>("board/_text_best");
    textBonus_ = widgetAs<engine::ui::LabelWidget>("board/_text_bonus");
    starNode_ = widget("board/starNode");
    btnNext_ = button("board/_btn_next", &LayerEndGame::cb_next);
    btnReplay_ = button("board/_btn_replay", &LayerEndGame::cb_replay);
    btnWatch_ = button("board/_btn_watch", &LayerEndGame::cb_watch);
    // The bonus label keeps this 0 unless setupUi() finds new stars; the score label keeps it
    // until the count-up starts.
    result_screen::showNumber(textBonus_, 0);
    result_screen::showNumber(textScore_, 0);
    Sound::share()->StopMusic();
    Sound::share()->PlaySoundEffect("success");
    // Starts loading a video for the double bonus; the answer is not kept.
    KvAdsManager::getInstance()->isRewardAdReady();
    return true;
}

void LayerEndGame::onEnter() {
    Popup::onEnter();
    // Interval 0 calls updateUI() on each frame after the start delay. The schedule is left
    // running when the count is done; updateUI() then returns at once.
    schedule([this](float dt) { updateUI(dt); }, 0.0f, REPEAT_FOREVER, result_screen::kCountUpDelay,
             result_screen::kCountUpKey);
}

void LayerEndGame::setupUi(Hud* hud, Level* level) {
    levelNumber_ = level ? level->getAttr<int>("levelMap") : 0;
    levelScore_ = hud ? hud->getValueAttr("score", engine::Value()) : 0;
    AnalyticsManager* analytics = AnalyticsManager::shared();
    const std::string early = result_screen::earlyLevelEvent("LAYER_ENDGAME_LEVEL_", levelNumber_);
    if (!early.empty()) analytics->logEvent(early);
    analytics->missionComplete(levelNumber_);
    shownScore_ = 0;
    // The step is derived from the final score, so the two have to be set together.
    step_ = result_rules::countUpStep(levelScore_);

    UserData* data = UserData::share();
    // The old best and stars are read before anything is stored, because the gift, the totals and
    // the bonus below are all measured against them.
    const int bestBefore = data->getScore(levelNumber_);
    starsBefore_ = data->getNumberStar(levelNumber_);
    // No stored stars is treated as a first win: replay is hidden and next moves to x 0 of its
    // parent.
    if (starsBefore_ == 0) {
        if (btnReplay_) btnReplay_->setVisible(false);
        if (btnNext_) btnNext_->setPositionX(0);
    }
    result_screen::showNumber(textBest_, bestBefore);

    starsEarned_ = result_rules::starsEarned(level ? level->stars : std::vector<int>(), levelScore_);
    addStarAnimation(starsEarned_);

    const std::string gift = result_rules::milestoneBooster(levelNumber_);
    // Requiring a stored best of 0 keeps a replayed milestone level from giving its booster again.
    if (bestBefore == 0 && !gift.empty()) data->setItem(gift, result_rules::kMilestoneGift);
    if (levelScore_ > bestBefore) {
        data->setScore(levelNumber_, levelScore_);
        // Only the gain is added, so the earlier best is not counted twice: from 3000 to 4200 the
        // total grows by 1200.
        data->setTotalScore(data->getTotalScore() + (levelScore_ - bestBefore));
    }
    if (starsEarned_ > starsBefore_) {
        data->setNumberStar(levelNumber_, starsEarned_);
        data->setTotalStar(data->getTotalStar() + (starsEarned_ - starsBefore_));
        // Only stars beyond the stored number pay. Going from 1 star to 3 adds 2 to the total and
        // pays two times kCoinsPerNewStar; an equal or lower result leaves bonus_ at 0.
        bonus_ = result_rules::kCoinsPerNewStar * (starsEarned_ - starsBefore_);
        result_screen::showNumber(textBonus_, bonus_);
        data->setCoin(data->getCoin() + bonus_);
    }
    // Without a bonus there is nothing for the video to pay again.
    if (bonus_ == 0 && btnWatch_) btnWatch_->setEnabled(false);
    // The highest passed level only rises: winning level 5 again after level 12 leaves 12.
    if (levelNumber_ > data->getLevelPassed()) data->setLevelPassed(levelNumber_);
    data->save();
}

// The stars are decoration: when the node, layout or timeline is absent, this returns and
// setupUi() still records the result.
void LayerEndGame::addStarAnimation(int stars) {
    if (!starNode_) return;
    engine::Node* starLayout = popup_parts::takeLayout(kStarLayout);
    if (!starLayout) return;
    starNode_->addChild(starLayout);
    engine::Timeline* starTimeline = popup_parts::timelineOf(starLayout);
    if (!starTimeline) return;
    // Set before the clip is started, so the clip's frame events find the sound handler in place.
    starTimeline->setFrameEventCallFunc(
        [](const engine::TimelineFrameEvent&) { Sound::share()->PlaySoundEffect("sounds_star_award"); });
    // The star count picks the clip, so 2 stars play "star2" and the layout needs a clip for each
    // possible count.
    const std::string clip = "star" + toStr<int>(stars);
    // The action waits on the star layout until the screen is on the scene.
    starLayout->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStarClipDelay),
        engine::CallFunc::create([starTimeline, clip] { popup_parts::playClip(starTimeline, clip, kStarLayout); }),
        nullptr));
}

void LayerEndGame::updateUI(float) {
    // Equality ends the count, which relies on countUpNext() landing exactly on levelScore_.
    if (shownScore_ == levelScore_) return;
    shownScore_ = result_rules::countUpNext(shownScore_, levelScore_, step_);
    result_screen::showNumber(textScore_, shownScore_);
}

void LayerEndGame::cb_next(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    // The offer can open once per screen. That press returns without leaving, and the next press
    // goes on to the next level.
    if (!offerShown_) {
        FbRemoteConfig* remote = FbRemoteConfig::shared();
        // Items are asked about first, so a level that allows both offers gets the items; 0 means
        // no offer.
        const int offerType = remote->canlWatchAdGetItem(levelNumber_)   ? NodeWatchAdGetCoin::kItems
                              : remote->canlWatchAdGetCoin(levelNumber_) ? NodeWatchAdGetCoin::kCoins
                                                                         : 0;
        if (offerType != 0) {
            NodeWatchAdGetCoin::addToNode(this, offerType, levelNumber_);
            offerShown_ = true;
            return;
        }
    }
    leave(sender, PressedButton::StopTouches, [this] { goToNextLevel(); }, false);
}

void LayerEndGame::goToNextLevel() {
    Level* next = Level::create(levelNumber_ + 1);
    if (!next) {
        // The last level: there is no following map, so the level map takes over.
        LayerSelectLevel::openPage(UserData::share()->getMapIndex());
        return;
    }
    LayerGamePlay* game = engine::createAutoreleased<LayerGamePlay>();
    if (!game) {
        // The new level is still held here, so it is released before giving up; otherwise it is
        // handed to newGame().
        next->release();
        return;
    }
    game->replaceScene();
    game->newGame(next, true);
}

void LayerEndGame::cb_replay(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    // Copied so that the inner closure carries the number itself and does not reach into a screen
    // that is closing.
    const int levelNumber = levelNumber_;
    leave(sender, PressedButton::StopTouches, [this, levelNumber] {
        runThenClose([levelNumber] { result_screen::replayLevel(levelNumber); });
    });
}

void LayerEndGame::cb_watch(engine::Ref* sender, TouchEventType type) {
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    auto* watch = dynamic_cast<engine::ui::Widget*>(sender);
    // Touches go off before the video is requested, so a second tap cannot start another one. They
    // come back when no video is ready or it was not completed.
    if (watch) watch->setTouchEnabled(false);
    KvAdsManager* ads = KvAdsManager::getInstance();
    if (!ads->isRewardAdReady()) {
        if (watch) watch->setTouchEnabled(true);
        Utils::showToast("Sorry...No Ad available!");
        return;
    }
    showRewardAdFor<LayerEndGame>(this, [watch](LayerEndGame* screen, bool completed) {
        screen->videoWatched(watch, completed);
    });
}

void LayerEndGame::videoWatched(engine::ui::Widget* watch, bool completed) {
    if (!completed) {
        if (watch) watch->setTouchEnabled(true);
        return;
    }
    // Disabled for good after one completed video, so a win pays at most twice: with a bonus of
    // 20, 100 coins become 120 on the win and 140 here.
    if (watch) watch->setEnabled(false);
    AnalyticsManager::shared()->watchAdX2(levelNumber_);
    char text[64];
    std::snprintf(text, sizeof text, "You received +%d Coin", bonus_);
    Utils::showToast(text);
    UserData* data = UserData::share();
    data->setCoin(data->getCoin() + bonus_);
    data->save();
}
