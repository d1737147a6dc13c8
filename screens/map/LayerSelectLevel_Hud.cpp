/*
 * Shows the player's coins and lives over the map and opens popups from its buttons. init() builds
 * the bars and wires buttons and labels; onEnter() then decides between limited and unlimited
 * lives, sets the advert banner and offers a gift. After that a once-a-second step and the refresh
 * event keep the labels current. The labels hold only copies: the numbers are read again from
 * UserData and DailyEvents on each update.
 */
#include "screens/map/LayerSelectLevel_Hud.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/layout/Timeline.h"
#include "engine/core/GLView.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "platform/KvAdsManager.h"
#include "screens/common/PopupParts.h"
#include "screens/popups/LayerBuyLive.h"
#include "screens/popups/LayerDailyBonus.h"
#include "screens/popups/LayerDailyMission.h"
#include "screens/popups/LayerSetting.h"
#include "screens/slot/LayerSlotMachine.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"

namespace {

// Asked anew on each refresh, so a raised maximum takes effect at the next step without reopening
// the map.
bool livesLimited() { return DailyEvents::share()->getBonusLifeMax() < Utils::getMaxLifeRemoveLife(); }

// A label missing from the layout is null and is passed over.
void setText(engine::ui::LabelWidget* label, const std::string& text) {
    if (label) label->setString(text);
}

} // namespace

std::string LayerSelectLevel_Hud::giftFlagKey(int level) {
    // The stored key carries the level's decimal number where the pattern has "%p".
    static const std::string pattern = "nawnn%pczdrevrbgp";
    // The mark is at index 5, so level 10 gives the first five characters, then "10", then
    // everything after the two characters of "%p". A changed pattern would no longer match flags
    // already stored, and the gifts would be offered again.
    const std::size_t mark = pattern.find("%p");
    return pattern.substr(0, mark) + std::to_string(level) + pattern.substr(mark + 2);
}

// The empty answer means "no gift" to showReceiveItemBonus(). The same four levels are listed in
// LayerSelectLevel::onEnter(), which shows no advert after them, so the two lists have to change
// together.
std::string LayerSelectLevel_Hud::giftImage(int level) {
    switch (level) {
        case 5: return "a.png";
        case 10: return "b.png";
        case 20: return "c.png";
        case 40: return "d.png";
        default: return "";
    }
}

bool LayerSelectLevel_Hud::init() {
    if (!engine::Node::init()) return false;
    const engine::Rect visible = VisibleRect::getVisibleRect();

    // The bar has to be in place before the binding and label calls below, which search inside it.
    topBar = popup_parts::takeLayout(kTopBarLayout);
    if (topBar) {
        topBar->setPosition(VisibleRect::top());
        addChild(topBar, 1);
    }
    bindTopBarButton("_btn_coin", &LayerSelectLevel_Hud::cb_coin);
    bindTopBarButton("btnLifeAdd", &LayerSelectLevel_Hud::cb_life);
    bindTopBarButton("btnSignIn", &LayerSelectLevel_Hud::cb_bonus);
    bindTopBarButton("btnDailyEvents", &LayerSelectLevel_Hud::cb_mission);
    bindTopBarButton("btnSlot", &LayerSelectLevel_Hud::cb_slot);
    // lbCoin and lbCoinT, like lbLifeTime and lbLifeTimeT, are pairs that are given the same text
    // together.
    lbCoin_ = topText("lbCoin");
    lbCoinT_ = topText("lbCoinT");
    lbLifeTime_ = topText("lbLifeTime");
    lbLifeTimeT_ = topText("lbLifeTimeT");
    lbLifeTotal_ = topText("lbLifeTotal");

    bottomBar = popup_parts::takeLayout(kBottomBarLayout);
    if (bottomBar) {
        bottomBar->setPosition(engine::Vec2(visible.getMinX(), visible.getMinY()));
        addChild(bottomBar, 1);
    }
    popup_parts::bindButton(bottomBar, "mainNode/_btn_setting", kBottomBarLayout,
                            [this](engine::Ref* sender, TouchEventType type) { cb_setting(sender, type); });

    // The map plays the in-game music.
    Sound::share()->PlayMusicF("music_ingame", true);

    auto* listener = engine::EventListenerCustom::create(kRefreshEvent, [this](engine::EventCustom*) { onRefreshEvent(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Only the coins are filled in here; the lives wait for onEnter().
    updateCoin();
    return true;
}

// Finds a button under "mainNode/" of the top bar and forwards its touches to the given member
// function.
void LayerSelectLevel_Hud::bindTopBarButton(const std::string& name,
                                            void (LayerSelectLevel_Hud::*handler)(engine::Ref*, TouchEventType)) {
    popup_parts::bindButton(topBar, "mainNode/" + name, kTopBarLayout,
                            [this, handler](engine::Ref* sender, TouchEventType type) { (this->*handler)(sender, type); });
}

engine::ui::LabelWidget* LayerSelectLevel_Hud::topText(const std::string& name) const {
    return popup_parts::findAs<engine::ui::LabelWidget>(topBar, "mainNode/" + name, kTopBarLayout);
}

void LayerSelectLevel_Hud::onEnter() {
    engine::Node::onEnter();
    const bool limited = livesLimited();
    if (limited) updateLifeUi();
    else removeLifeNode();
    // With unlimited lives the step's first run stops it again.
    schedule([this](float) { refreshLives(); }, 1.0f, kSecondStep);

    // Without a view the size falls back to 720 x 1280, which is exactly 0.5625 and so counts as
    // tall enough for the banner.
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size frame = view ? view->getFrameSize() : engine::Size(720, 1280);
    const float aspect = frame.height > 0 ? frame.width / frame.height : 0.5625f;
    // The banner needs a screen at least as tall as 9:16 and the remote setting. A 1080 x 2340
    // screen gives about 0.46 and qualifies; 1536 x 2048 gives 0.75 and does not. Without the
    // banner, the strip in the bottom bar is hidden too.
    if (aspect <= 0.5625f && FbRemoteConfig::shared()->isUsedBanner()) {
        KvAdsManager::getInstance()->setBannerVisible(true);
    } else {
        KvAdsManager::getInstance()->setBannerVisible(false);
        if (engine::Node* strip = popup_parts::find(bottomBar, "bottom_bar_1", kBottomBarLayout)) strip->setVisible(false);
    }

    // Only the present number of passed levels is tried: at 11 passed, the gift for 10 is not
    // looked up.
    showReceiveItemBonus(UserData::share()->getLevelPassed());
}

void LayerSelectLevel_Hud::onExit() {
    engine::Node::onExit();
    UserData::share()->save();
}

// Serves both the per-second step and the refresh event. Once lives are unlimited the step is
// removed, and only the next onEnter() schedules it again.
void LayerSelectLevel_Hud::refreshLives() {
    if (livesLimited()) {
        updateLifeUi();
        return;
    }
    removeLifeNode();
    unschedule(kSecondStep);
}

// Each event starts its own delayed refresh. Several in a row only repeat the work, since a
// refresh rereads the stored values and adds nothing up.
void LayerSelectLevel_Hud::onRefreshEvent() {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                                           updateCoin();
                                           refreshLives();
                                       }),
                                       nullptr));
}

void LayerSelectLevel_Hud::updateHud() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
}

void LayerSelectLevel_Hud::updateCoin() {
    const std::string coins = std::to_string(UserData::share()->getCoin());
    setText(lbCoin_, coins);
    setText(lbCoinT_, coins);
}

// With 3 lives of 5 this shows the countdown and "3"; with 5 of 5, "Full" and "5"; with a maximum
// of 12, "Full" and "12". The lives are read before the time, so a life earned by that time call
// shows in the total on the next update.
void LayerSelectLevel_Hud::updateLifeUi() {
    DailyEvents* daily = DailyEvents::share();
    const int lives = daily->getCurrentLife();
    const int max = daily->getBonusLifeMax();
    // Reading the time to the next life also adds the lives the elapsed time earned.
    const std::string time =
        (lives >= max || max > 9) ? std::string("Full") : daily->convertSecondToMinute(daily->getTimeToAddLife());
    setText(lbLifeTime_, time);
    setText(lbLifeTimeT_, time);
    setText(lbLifeTotal_, std::to_string(max > 9 ? max : lives));
}

// The nodes are hidden, not removed, so the label pointers kept since init() stay usable.
void LayerSelectLevel_Hud::removeLifeNode() {
    for (const char* name : {"lifeBg", "lifeImage", "lbLifeTotal", "lbLifeTime", "lbLifeTimeT", "btnLifeAdd"})
        if (engine::Node* node = popup_parts::find(topBar, std::string("mainNode/") + name, kTopBarLayout))
            node->setVisible(false);
}

// Offers the gift for a milestone level unless its flag is already stored. The answer is true from
// the moment the flag is written, even when the popup's layout cannot be loaded.
bool LayerSelectLevel_Hud::showReceiveItemBonus(int level) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const std::string key = giftFlagKey(level);
    if (store->getBoolForKey(key.c_str(), false)) return false;
    const std::string image = giftImage(level);
    // Tested before the flag is written, so an ordinary level such as 7 leaves no key in the
    // store.
    if (image.empty()) return false;
    // Written before the popup is built: it is offered once even if it cannot show now.
    store->setBoolForKey(key.c_str(), true);
    // A gift popup already on screen is left to finish, and no second one is put over it.
    if (getChildByName(kGiftName)) return true;

    Sound::share()->PlaySoundEffect("sfx/sound_booster_unlock.mp3");
    engine::Timeline* timeline = nullptr;
    engine::Node* gift = popup_parts::loadDirect(kGiftLayout, &timeline);
    if (!gift) return true;
    gift->setPosition(VisibleRect::center());
    addChild(gift, 111, std::string(kGiftName));
    // The clip's length becomes the delay below, so the message and the removal come when the "in"
    // animation has run.
    const float length = popup_parts::playClip(timeline, "in", kGiftLayout);
    // PLIST means the name is looked up among loaded sprite-sheet frames, not as a file of its
    // own.
    if (auto* item = popup_parts::findAs<engine::ui::ImageView>(gift, "mainNode/item", kGiftLayout))
        item->loadTexture(image, engine::ui::TextureResType::PLIST);
    // The sequence runs on the popup itself, so it ends along with the popup. Removing the popup
    // is therefore the last thing it does.
    gift->runAction(engine::Sequence::create(engine::DelayTime::create(length), engine::CallFunc::create([gift] {
                                                 Utils::showToast("You received +5 item");
                                                 gift->removeFromParentAndCleanup(true);
                                             }),
                                             nullptr));
    return true;
}

// Each button acts on the touch-ended phase only; only the settings button gives press feedback.
void LayerSelectLevel_Hud::cb_setting(engine::Ref* sender, TouchEventType type) {
    // Called ahead of the phase check because the press effect needs the other touch phases too.
    Utils::touchNodeLikeBtn(sender, type, 0.05f);
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    if (auto* settings = engine::createAutoreleased<LayerSetting>()) settings->addToCurrentScene();
}

void LayerSelectLevel_Hud::cb_coin(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
}

void LayerSelectLevel_Hud::cb_life(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    auto* lives = engine::createAutoreleased<LayerBuyLive>();
    if (!lives) return;
    // Only the coin label is updated by this callback; the lives number follows with the
    // per-second step. The callback holds a plain pointer to the HUD, so it must run while the HUD
    // exists.
    lives->callbacks.push_back([this] { updateCoin(); });
    lives->addToCurrentScene();
}

void LayerSelectLevel_Hud::cb_bonus(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    // No callback is added for this popup or the missions popup, so the coin label changes after
    // them only through the refresh event or another updateCoin() call.
    if (auto* bonus = engine::createAutoreleased<LayerDailyBonus>()) bonus->addToCurrentScene();
}

void LayerSelectLevel_Hud::cb_mission(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    if (auto* missions = engine::createAutoreleased<LayerDailyMission>()) missions->addToCurrentScene();
}

void LayerSelectLevel_Hud::cb_slot(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    auto* slot = engine::createAutoreleased<LayerSlotMachine>();
    if (!slot) return;
    slot->addToCurrentScene();
    // Same arrangement as for the lives popup: when the slot machine runs its callbacks, the coin
    // label is reread from UserData.
    slot->callbacks.push_back([this] { updateCoin(); });
}
