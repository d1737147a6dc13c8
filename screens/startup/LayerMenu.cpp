/*
 * Builds the menu, adapts it to the screen's shape and leads on into the game. init stacks the
 * background at depth 0, the layout at 1 and the transition overlay at 10, then binds the buttons,
 * places the title and decides on the banner from the frame's aspect. A tap on play covers the
 * menu with a new overlay first, and the next screen is opened from that overlay's callback.
 */
#include "screens/startup/LayerMenu.h"

#include "board/Level.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "match/LayerGamePlay.h"
#include "platform/KvAdsManager.h"
#include "platform/KvPlatform.h"
#include "screens/common/PopupParts.h"
#include "screens/map/LayerSelectLevel.h"
#include "services/AnalyticsManager.h"
#include "services/Sound.h"
#include "services/TextManager.h"
#include "services/TranScene.h"
#include "services/UserData.h"
#include "services/Utils.h"

#include <algorithm>

namespace {

constexpr float kWideAspect = 0.6f;
constexpr float kBannerAspect = 0.5625f;
constexpr float kTitlePerAspect = 400.0f;
constexpr float kTitleLowest = 250.0f;
// From this many levels passed on, the menu loads a rewarded video ahead of need.
constexpr int kRewardPreloadFrom = 6;

// Uses the visible rectangle's own middle, so an origin other than zero is taken into account.
engine::Vec2 visibleCentre() {
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    return engine::Vec2(visible.getMidX(), visible.getMidY());
}

} // namespace

// The floor matters just above the limit: 0.6 gives 240 and is raised to 250, while 0.75 gives
// 300. The two meet at 0.625. Callers must test for a negative answer before using it as a height.
float LayerMenu::titleHeightForAspect(float aspect) {
    if (aspect < kWideAspect) return -1.0f;
    return std::max(aspect * kTitlePerAspect, kTitleLowest);
}

// Includes the limit itself, so a 1080 by 1920 frame (exactly 0.5625) gets the banner. Between
// this limit and 0.6 a screen gets neither the banner nor a moved title.
bool LayerMenu::bannerForAspect(float aspect) { return aspect <= kBannerAspect; }

LayerMenu::~LayerMenu() {
    // The picture this menu loaded itself.
    engine::TextureCache::getInstance()->removeTextureForKey(kBackground);
}

bool LayerMenu::init() {
    if (!Layer::init()) return false;
    Utils::checkAndSetNotificationOffline();
    TextManager::getInstance()->initWithFile("data/text.json");

    auto* overlay = TranScene::create();
    addChild(overlay, 10);
    overlay->goIn(nullptr);

    if (engine::Sprite* background = engine::Sprite::create(kBackground)) {
        background->setPosition(visibleCentre());
        addChild(background, 0);
    }

    layout_ = popup_parts::takeLayout(kLayout);
    if (layout_) {
        layout_->setPosition(visibleCentre());
        addChild(layout_, 1);
    }
    // The wobble starts only if the button was found and bound.
    if (engine::ui::Widget* play = popup_parts::bindButton(
            layout_, "_btn_play", kLayout,
            [this](engine::Ref* sender, engine::ui::TouchEventType type) { cb_play(sender, type); }))
        wobble(play);
    popup_parts::bindButton(layout_, "_btn_fb", kLayout,
                            [this](engine::Ref* sender, engine::ui::TouchEventType type) { cb_facebook(sender, type); });

    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    // Taken from the real frame, not from the design size, so it follows the device's shape. A
    // frame without height counts as aspect 0: the title stays where the layout put it and the
    // banner is shown.
    const float aspect = frame.height > 0 ? frame.width / frame.height : 0.0f;
    const float titleHeight = titleHeightForAspect(aspect);
    if (titleHeight >= 0)
        if (engine::Node* title = popup_parts::find(layout_, "img_title", kLayout)) title->setPositionY(titleHeight);
    if (bannerForAspect(aspect)) KvAdsManager::getInstance()->setBannerVisible(true);

    KvPlatform::getInstance()->fbremote_fetchAndActive();
    Sound::share()->PlayMusicF("music_menu", true);
    if (UserData::share()->getLevelPassed() >= kRewardPreloadFrom) KvAdsManager::getInstance()->loadRewardAd("");
    AnalyticsManager::shared()->logEvent("LAYER_MENU");
    return true;
}

void LayerMenu::wobble(engine::Node* button) {
    using namespace engine;
    // One round lasts 3.5 s: 3 s of rest and five turns of 0.1 s. The turns go to absolute angles
    // and end at 0, so repeating them builds up no tilt.
    auto* turn = Sequence::create(DelayTime::create(3.0f), RotateTo::create(0.1f, -3), RotateTo::create(0.1f, 3),
                                  RotateTo::create(0.1f, -3), RotateTo::create(0.1f, 3), RotateTo::create(0.1f, 0),
                                  nullptr);
    button->runAction(RepeatForever::create(turn));
}

void LayerMenu::replaceScene() {
    engine::Scene* scene = engine::Scene::create();
    // The scene takes the menu as its child, so this is meant for a menu that has no parent yet.
    scene->addChild(this, 1);
    engine::Director::getInstance()->replaceScene(scene);
}

void LayerMenu::cb_play(engine::Ref* sender, engine::ui::TouchEventType type) {
    // A negative amount: the button grows a little while pressed.
    Utils::touchNodeLikeBtn(sender, type, -0.05f);
    if (type != engine::ui::TouchEventType::ENDED) return;
    // Prevents a second tap from starting another overlay and another scene change while the first
    // is under way.
    if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) button->setTouchEnabled(false);
    Sound::share()->PlaySoundEffect("button_click");

    auto* overlay = TranScene::create();
    addChild(overlay, 10);
    // A new player skips the map. The interstitial is requested now, so it can load while the
    // overlay closes and the level is played.
    if (UserData::share()->getLevelPassed() <= 0) {
        AnalyticsManager::shared()->logEvent("press_btn_play");
        KvAdsManager::getInstance()->loadInterstitial("");
        // The callback captures nothing, so it does not rely on this menu or its button still
        // existing. The game enters its scene first and then receives level 1.
        overlay->goOut(engine::CallFunc::create([] {
            auto* game = engine::createAutoreleased<LayerGamePlay>();
            if (!game) return;
            game->replaceScene(false);
            game->newGame(Level::create(1), false);
        }));
        return;
    }
    // The map page is read when the callback runs, not at the tap.
    overlay->goOut(engine::CallFunc::create([] { LayerSelectLevel::openPage(UserData::share()->getMapIndex()); }));
}

void LayerMenu::cb_facebook(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::ENDED) return;
    // The button takes one tap in the life of a menu, as nothing in this class enables it again.
    if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) button->setEnabled(false);
    Sound::share()->PlaySoundEffect("button_click");
}
