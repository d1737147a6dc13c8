/*
 * Assembles the game scene and starts a level in it. init builds the background, the board layer
 * and the HUD, then starts the music and sets the banner; replaceScene puts the layer into a
 * scene, and newGame passes the level and the HUD to the board layer. The goal popup is attached
 * to this layer's parent, so replaceScene has to come before newGame.
 */
#include "match/LayerGamePlay.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "match/Hud.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"
#include "platform/KvAdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FbRemoteConfig.h"
#include "services/Sound.h"
#include "services/VisibleRect.h"

bool LayerGamePlay::have() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName("LayerGamePlay");
}

bool LayerGamePlay::init() {
    if (!Layer::init()) return false;
    AnalyticsManager::shared()->logEvent("layer_game_play");
    setKeyboardEnabled(true);

    if (engine::Sprite* background = engine::Sprite::create("background/bg1.png")) {
        background->setPosition(VisibleRect::center());
        addChild(background, 0);
    }

    mainGame = engine::createAutoreleased<MainGame>();
    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    // A frame without height gives ratio 0, which counts as a narrow screen below.
    const float ratio = frame.height > 0 ? frame.width / frame.height : 0.f;
    const bool banner = FbRemoteConfig::shared()->isUsedBanner();
    if (mainGame) {
        // Wide screens scale the board with the ratio: 0.75 gives 0.75 * 0.85 / 0.667, about 0.96.
        // Ratios under 0.6 keep the scale as it is.
        if (ratio >= 0.6f) mainGame->setScale(ratio * 0.85f / 0.667f);
        // At 9:16 (0.5625) or narrower, the board moves up 30 points when the banner is used.
        if (ratio <= 0.5625f && banner) mainGame->setPositionY(mainGame->getPositionY() + 30);
        addChild(mainGame, 1, std::string("MainGame"));
    }
    hud = Hud::create();
    if (hud) addChild(hud, 2, std::string("Hud"));

    Sound::share()->PlayMusicF("music_ingame", true);
    KvAdsManager::getInstance()->setBannerVisible(banner);
    return true;
}

void LayerGamePlay::onEnter() { Layer::onEnter(); }

void LayerGamePlay::onKeyReleased(engine::KeyCode) {}

void LayerGamePlay::replaceScene(bool) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(this, 1, std::string("LayerGamePlay"));
    auto* director = engine::Director::getInstance();
    // replaceScene needs a running scene to replace; the very first scene has to be started
    // instead.
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
}

void LayerGamePlay::newGame(Level* level, bool showGoal) {
    MatchScreens::inGameLayer = true;
    if (mainGame) mainGame->newGame(level, hud);
    // Leaving here skips the interstitial as well as the goal popup.
    if (!showGoal) return;
    auto& screens = MatchScreens::get();
    if (engine::Node* goal = screens.createMissionInfo ? screens.createMissionInfo(level) : nullptr)
        if (getParent()) getParent()->addChild(goal, 1, std::string("LayerMissionInfo"));
    if (level && level->getAttr<int>("levelMap") >= FbRemoteConfig::shared()->getLevelShowInters())
        KvAdsManager::getInstance()->showInterstitial(nullptr);
}
