/*
 * Runs the popup for a used-up limit, for both twins, with `twin_` choosing layout, HUD key and
 * the extras of the moves variant. `init` reads the amount and price from the layout's labels; a
 * purchase or a completed video then changes the HUD limit and resumes play, while closing loses
 * the level. All these exits go through `outThen`, which plays "out" before the step runs and the
 * popup closes.
 */
#include "screens/popups/OutOfLimitPopup.h"

#include "engine/ui/LabelWidget.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "platform/KvAdsManager.h"
#include "screens/popups/LayerGameOver.h"
#include "services/AnalyticsManager.h"
#include "services/Sound.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

bool OutOfLimitPopup::init() {
    if (!Node::init()) return false;
    // The popup plays "in" as it is built, on a timeline of its own.
    setPlayInOnEnter(false);
    engine::Node* layout = loadLayout(twin_.layout, VisibleRect::center());
    timeline = layout ? popup_parts::ownTimeline(twin_.layout) : nullptr;
    if (timeline) {
        layout->runAction(timeline);
        timeline->play("in", false);
    }
    button("mainNode/_btn_close", &OutOfLimitPopup::closeCallback);
    engine::ui::Widget* buy = button("mainNode/_btn_buy", &OutOfLimitPopup::buyCallback);
    engine::ui::Widget* watch = button("mainNode/_btn_watch", &OutOfLimitPopup::watchCallback);
    // Invite and rate are bound to empty handlers and hidden at once, so neither can be used.
    if (engine::ui::Widget* invite = button("mainNode/_btn_invite", &OutOfLimitPopup::inviteCallback))
        invite->setVisible(false);
    if (engine::ui::Widget* rate = button("mainNode/_btn_rate", &OutOfLimitPopup::rateCallback))
        rate->setVisible(false);
    // The seconds twin has no video offer, so its buy button moves to x = 0 in place of the pair.
    if (!twin_.moves) {
        if (watch) watch->setVisible(false);
        if (buy) buy->setPositionX(0);
    }
    // The label text is the source of these numbers: editing it in the layout changes what a
    // purchase gives and costs, not just what is shown.
    if (auto* move = widgetAs<engine::ui::LabelWidget>("mainNode/_text_move")) amount = popup_parts::leadingInt(move->getString());
    if (auto* reward = widgetAs<engine::ui::LabelWidget>("mainNode/_text_reward"))
        price = static_cast<float>(popup_parts::leadingInt(reward->getString()));
    coinText = widgetAs<engine::ui::LabelWidget>("mainNode/_text_coin");
    updateCoin();
    // Must follow `updateCoin`, since the width depends on the number shown. With the coin label
    // at x 200 and 60 wide, the caption goes to 200 - 60 - 10 = 130.
    if (twin_.moves && coinText) {
        if (engine::Node* yourCoin = widget("mainNode/_text_your_coin"))
            yourCoin->setPositionX(coinText->getPositionX() - coinText->getContentSize().width - 10);
    }
    return true;
}

void OutOfLimitPopup::updateCoin() {
    if (coinText) coinText->setString(toStr<int>(UserData::share()->getCoin()));
}

void OutOfLimitPopup::closeCallback(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) end();
}

void OutOfLimitPopup::buyCallback(engine::Ref* sender, TouchEventType type) {
    if (twin_.moves) popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    UserData* data = UserData::share();
    const float coins = static_cast<float>(data->getCoin());
    // Having exactly the price is enough. With too few coins the tap changes nothing and the popup
    // stays open.
    if (price > coins) return;
    if (twin_.moves) Sound::share()->PlaySoundEffect("sfx/sound_buycomplete.mp3");
    // Spent in memory only: the next save point writes it.
    data->setCoin(static_cast<int>(coins - price));
    // The amount goes in negated, so a purchase of 5 is passed as -5; that sign raises the limit.
    if (Hud* hud = AlgorithmGame::getInstance()->hud) hud->updateTypeMap(twin_.hudKey, static_cast<float>(-amount));
    continuePlayGame();
}

void OutOfLimitPopup::watchCallback(engine::Ref* sender, TouchEventType type) {
    // The seconds twin ignores this handler altogether, in addition to having its button hidden.
    if (!twin_.moves) return;
    popup_parts::pressFeedback(sender, type);
    if (type != TouchEventType::ENDED) return;
    KvAdsManager* ads = KvAdsManager::getInstance();
    if (!ads->isRewardAdReady()) {
        Utils::showToast("Sorry...No Ad available!");
        return;
    }
    showRewardAdFor<OutOfLimitPopup>(
        this, [](OutOfLimitPopup* popup, bool completed) { popup->videoWatched(completed); });
}

// A video left early only shows a message and keeps the popup open. A completed one passes -5 to
// the same HUD key as a purchase but takes no coins.
void OutOfLimitPopup::videoWatched(bool completed) {
    if (!completed) {
        Utils::showToast("Sorry... You closed video soon!");
        return;
    }
    Hud* hud = AlgorithmGame::getInstance()->hud;
    if (hud) AnalyticsManager::shared()->watchAdGetMove(hud->getLevelMap());
    Sound::share()->PlaySoundEffect("sfx/sound_buycomplete.mp3");
    if (hud) hud->updateTypeMap(twin_.hudKey, static_cast<float>(-kVideoMoves));
    continuePlayGame();
}

void OutOfLimitPopup::inviteCallback(engine::Ref*, TouchEventType) {}
void OutOfLimitPopup::rateCallback(engine::Ref*, TouchEventType) {}

// Without a timeline or an "out" clip the step runs immediately, so a layout lacking the animation
// can still be left. Otherwise the callback is registered before the clip starts.
void OutOfLimitPopup::outThen(std::function<void()> step) {
    auto run = [this, step] { runThenClose(step); };
    if (!timeline || !timeline->hasAnimationInfo("out")) {
        run();
        return;
    }
    timeline->setAnimationEndCallFunc("out", run);
    timeline->play("out", false);
}

void OutOfLimitPopup::continuePlayGame() {
    // The step is empty because the limit was already changed by the caller; only the closing
    // remains.
    outThen([] {});
}

void OutOfLimitPopup::end() {
    // The HUD and level are fetched when the clip has ended, not at the tap. The lost screen joins
    // the scene first and is then filled from them.
    outThen([] {
        AlgorithmGame* rules = AlgorithmGame::getInstance();
        if (auto* lost = engine::createAutoreleased<LayerGameOver>()) {
            lost->addToCurrentScene();
            lost->setupUi(rules->hud, rules->level);
        }
    });
}
