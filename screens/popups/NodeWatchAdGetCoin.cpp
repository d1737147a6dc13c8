/*
 * Offers a reward over a parent node and pays it either at once, as the free first offer, or after
 * a completed video. `addToNode` creates the offer and `setUp` chooses the layout and reads the
 * stored flag that decides between the two. Both routes meet in `rewardCallBack`, which changes
 * the user data and saves, and then in `cb_close`. `freeTaken` keeps the value read in `setUp` for
 * the whole life of the offer.
 */
#include "screens/popups/NodeWatchAdGetCoin.h"

#include "engine/services/SettingsStore.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "platform/KvAdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FbRemoteConfig.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

namespace {

// The watch button's wobble: a pause, four swings, back upright, a longer pause.
engine::Action* wobbleForever() {
    // One round lasts 1.0 + 4 x 0.1 + 0.05 + 2.0 = 3.45 s; as it repeats, the two pauses join into
    // 3 s of rest between wobbles. The nullptr ends the argument list.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::RotateTo::create(0.1f, 2.0f), engine::RotateTo::create(0.1f, -2.0f),
        engine::RotateTo::create(0.1f, 2.0f), engine::RotateTo::create(0.1f, -2.0f),
        engine::RotateTo::create(0.05f, 0.0f), engine::DelayTime::create(2.0f), nullptr));
}

} // namespace

NodeWatchAdGetCoin* NodeWatchAdGetCoin::addToNode(engine::Node* parent, int type, int level) {
    if (!parent) return nullptr;
    // An offer already present is returned as it is, even if it was set up with another type. The
    // lookup relies on the name given to `addChild` below.
    if (auto* existing = dynamic_cast<NodeWatchAdGetCoin*>(parent->getChildByName("NodeWatchAdGetCoin"))) return existing;
    auto* offer = engine::createAutoreleased<NodeWatchAdGetCoin>();
    if (!offer) return nullptr;
    offer->setUp(type, level);
    parent->addChild(offer, kDepth, std::string("NodeWatchAdGetCoin"));
    return offer;
}

void NodeWatchAdGetCoin::setUp(int offerType, int) {
    type = offerType;
    setPlayInOnEnter(false);  // "in" plays once, as it is built
    // Pass only `kCoins` or `kItems`: the layout tests for coins here while the reward tests for
    // items.
    loadLayoutDirect(type == kCoins ? kCoinLayout : kItemLayout, VisibleRect::center());
    if (layoutNode()) layoutNode()->setName("rootNode");
    in();
    watchButton = button("mainNode/btn_watch", &NodeWatchAdGetCoin::cb_watch);
    if (watchButton) watchButton->runAction(wobbleForever());
    closeButton = button("mainNode/btn_close", &NodeWatchAdGetCoin::cb_close);
    // Hidden for both kinds of offer; only the branch for later offers below brings it back.
    if (closeButton) closeButton->setVisible(false);

    freeTaken = engine::SettingsStore::getInstance()->getBoolForKey(kFreeTakenKey, false);
    if (!freeTaken) {
        // The free offer: no video mark, and no way to decline it.
        if (watchButton)
            if (engine::Node* videoMark = popup_parts::find(watchButton, "Image_6", layoutPath())) videoMark->setVisible(false);
    } else {
        const float delay = static_cast<float>(FbRemoteConfig::shared()->getTimeShowNoThanks());
        engine::ui::Widget* shown = closeButton;
        // The wait is an action on the button itself, so it needs no separate timer to cancel.
        if (shown) shown->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(), nullptr));
    }
    if (engine::Node* main = layoutNode() ? layoutNode()->getChildByName("mainNode") : nullptr)
        if (engine::Node* glow = main->getChildByName("glow"))
            glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.0f, 360.0f)));
}

void NodeWatchAdGetCoin::cb_watch(engine::Ref* sender, TouchEventType touch) {
    popup_parts::pressFeedback(sender, touch);
    if (touch != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    // Touches go off before anything is granted or shown, so a second tap cannot start another
    // reward; the paths that grant nothing turn them on again.
    if (watchButton) watchButton->setTouchEnabled(false);
    if (!freeTaken) {
        // The flag reaches the disk before the reward is saved: a crash in between can
        // lose the gift but never grant it twice.
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        store->setBoolForKey(kFreeTakenKey, true);
        store->flush();
        // The member `freeTaken` stays false here although the stored flag is now true, and
        // `analyticsHud` needs that to report the gift.
        rewardCallBack();
        // The handler ignores other touch types, so ENDED is passed by hand; there is no tapped
        // close button, hence the null sender.
        cb_close(nullptr, TouchEventType::ENDED);
        return;
    }
    KvAdsManager* ads = KvAdsManager::getInstance();
    if (!ads->isRewardAdReady()) {
        if (watchButton) watchButton->setTouchEnabled(true);
        Utils::showToast("Sorry...No Ad available!");
        return;
    }
    // The offer comes back as a parameter instead of a captured `this`, so the callback itself
    // holds no pointer to it.
    showRewardAdFor<NodeWatchAdGetCoin>(
        this, [](NodeWatchAdGetCoin* offer, bool completed) { offer->videoWatched(completed); });
}

// An unfinished video pays nothing and leaves the offer open for another try. A finished one
// disables the button, pays once and closes.
void NodeWatchAdGetCoin::videoWatched(bool completed) {
    if (!completed) {
        if (watchButton) watchButton->setTouchEnabled(true);
        return;
    }
    if (watchButton) watchButton->setEnabled(false);
    rewardCallBack();
    cb_close(nullptr, TouchEventType::ENDED);
}

Hud* NodeWatchAdGetCoin::analyticsHud() const {
    // Only the free gift is reported, never a reward after a video; without a HUD nothing.
    if (freeTaken) return nullptr;
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    return rules ? rules->hud : nullptr;
}

// Adds to what the user has: 250 coins become 350, or each of the two boosters rises by one. The
// single save at the end covers both branches, and a missing HUD skips only the report.
void NodeWatchAdGetCoin::rewardCallBack() {
    UserData* user = UserData::share();
    Hud* hud = analyticsHud();
    if (type == kItems) {
        if (hud) AnalyticsManager::shared()->watchAdGetItem(hud->getLevelMap());
        Utils::showToast("You received bonus gift");
        user->setItem("watersplash", user->getItem("watersplash") + 1);
        user->setItem("colorburst", user->getItem("colorburst") + 1);
    } else {
        if (hud) AnalyticsManager::shared()->watchAdGetCoin(hud->getLevelMap());
        Utils::showToast("You received +" + std::to_string(kCoinReward) + " Coin");
        user->setCoin(user->getCoin() + kCoinReward);
    }
    user->save();
}

void NodeWatchAdGetCoin::cb_close(engine::Ref* sender, TouchEventType touch) {
    if (touch != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}
