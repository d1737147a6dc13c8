#include "screens/startup/AppDelegate.h"

#include "board/BoardData.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/services/FileUtils.h"
#include "screens/MatchScreensSetup.h"
#include "screens/startup/SplashLayer.h"
#include "screens/startup/TextureArchiveKey.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "services/Sound.h"
#include "services/TextManager.h"
#include "services/UserData.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        // Only hosts that bring no view of their own get here.
        view = engine::GLView::createWithRect(kViewName, engine::Rect(0, 0, 576, 1024));
        director->setOpenGLView(view);
        view->setFrameSize(576, 1024);
        view->setFrameSize(720, 960);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    engine::FileUtils::getInstance()->setSearchPaths({"../../../Resources"});
    // No encrypted texture archives by default: the key comes from the build, if at all.
    texture_archive_key::apply();
    // Premultiplied alpha: this engine reads no PVR images and its renderer blends the
    // pictures as they are decoded, so there is no switch to set.

    UserData::share()->Load();
    Kit::loadResource("data/loading.json");
    // The board's data reads the four board values from the configuration: it comes first.
    MConfig::loadXmlFile();
    loadBoardData();
    Sound::share()->PreloadSound("data/sound.json");
    registerMatchScreens();
    TextManager::installLayoutFontRule();

    engine::random::cSeed(static_cast<unsigned>(engine::clock::now()));
    director->runWithScene(SplashLayer::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
