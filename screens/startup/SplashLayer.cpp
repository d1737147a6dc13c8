/*
 * Runs the start-up sequence on a clock of summed frame times: update calls prepare at the first
 * threshold and handOver at the second. The flags prepared and replaced let each stage run once.
 * menuScene carries the choice between them: non-null means the menu was built ahead, null sends
 * handOver into the game layer.
 */
#include "screens/startup/SplashLayer.h"

#include "board/Level.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "match/LayerGamePlay.h"
#include "platform/KvAdsManager.h"
#include "platform/KvPlatform.h"
#include "screens/startup/LayerMenu.h"
#include "services/TextManager.h"
#include "services/UserData.h"

engine::Scene* SplashLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (auto* splash = engine::createAutoreleased<SplashLayer>()) scene->addChild(splash);
    return scene;
}

SplashLayer::~SplashLayer() {
    // Gives back the reference that prepare took with retain; the pointer stays null when no menu
    // was built.
    if (menuScene) menuScene->release();
    engine::TextureCache::getInstance()->removeTextureForKey(kPicture);
}

bool SplashLayer::init() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Rgba(255, 255, 255, 255), win.width, win.height)) return false;
    KvPlatform::getInstance()->fbremote_fetchAndActive();
    if (engine::Sprite* picture = engine::Sprite::create(kPicture)) {
        const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
        picture->setPosition(engine::Vec2(visible.getMidX(), visible.getMidY()));
        addChild(picture, 10);
    }
    KvAdsManager::getInstance()->setBannerVisible(false);
    elapsed = 0;
    prepared = false;
    replaced = false;
    menuScene = nullptr;
    scheduleUpdate();
    return true;
}

void SplashLayer::update(float dt) {
    elapsed += dt;
    // Both tests sit in one call, in this order, so a single long frame still works: with dt 1.2
    // from elapsed 0, prepare runs and handOver follows at once.
    if (elapsed >= kPrepareAt && !prepared) prepare();
    if (elapsed >= kHandOverAt && prepared && !replaced) handOver();
}

void SplashLayer::prepare() {
    prepared = true;
    TextManager::getInstance()->initWithFile("data/text.json");
    if (UserData::share()->getNumberStar(1) < 1) return;
    // Built now, so the menu's music and events start under the splash.
    menuScene = engine::Scene::create();
    // Keeps the scene alive across the frames until the hand-over, as no director or parent holds
    // it yet.
    menuScene->retain();
    if (auto* menu = engine::createAutoreleased<LayerMenu>()) menuScene->addChild(menu);
}

void SplashLayer::handOver() {
    // Set on both branches: the hand-over happens once, whichever way it goes.
    replaced = true;
    if (menuScene) {
        engine::Director::getInstance()->replaceScene(menuScene);
        return;
    }
    auto* game = engine::createAutoreleased<LayerGamePlay>();
    if (!game) return;
    game->replaceScene(false);
    game->newGame(Level::create(1), false);
}
