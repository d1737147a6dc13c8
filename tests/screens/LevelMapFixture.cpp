/*
 * Builds the world the level-map tests run in and takes it down again. SetUp puts the fake host
 * and the file roots in place before services are reset or data is loaded, then registers the
 * screens and runs an empty scene. openPage replaces that scene with a map page and hands back its
 * layer. Much of the state is static (the services, the MatchScreens slots, the map's data), so it
 * is cleared around a test to keep one from leaking into the next.
 */
#include "LevelMapFixture.h"

#include "board/BoardData.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "match/MatchScreens.h"
#include "screens/MatchScreensSetup.h"
#include "screens/common/PopupParts.h"
#include "screens/map/LayerSelectLevel.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

std::string LevelMapTest::fixtureRoot() const { return std::string(GAME_FIXTURES_DIR) + "/screens/"; }

void LevelMapTest::SetUp() {
    EngineTest::SetUp();
    engine::setLogSink([](const std::string&) {});
    host = std::make_unique<harness::FakeHost>();
    // Remote settings loaded, with lives limited to five as the game ships them.
    const char* firebase = "com/kovira/lib/KvFireBase";
    host->on(firebase, "isLoadedSuccess", "()Z", [](const engine::ValueVector&) { return engine::Value(true); });
    // Keys other than "default_life" read 0.0, so a test that depends on another remote number
    // gets zero unless it registers its own answer.
    host->on(firebase, "getDouble", "(Ljava/lang/String;)D", [](const engine::ValueVector& args) {
        return engine::Value(!args.empty() && args[0].asString() == "default_life" ? 5.0 : 0.0);
    });
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources/");
    files->setSearchPaths({fixtureRoot()});
    harness::useGameView(720, 1280);
    VisibleRect::s_visibleRect = engine::Rect();
    Sound::resetForTests();
    UserData::resetForTests();
    DailyEvents::resetForTests();
    FbRemoteConfig::resetForTests();
    popup_parts::resetMissingLogForTests();
    MConfig::getInstance()->loadFromFile("data/config.xml");
    loadBoardData();
    Kit::loadResource("data/loading.json");
    MatchScreens::get() = MatchScreens();
    MatchScreens::inGameLayer = false;
    registerMatchScreens();
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    step();
}

void LevelMapTest::TearDown() {
    MatchScreens::get() = MatchScreens();
    MatchScreens::inGameLayer = false;
    engine::Director::getInstance()->reset();
    LayerSelectLevel::_dataMap.clear();
    EngineTest::TearDown();
    // The host outlives the director's reset and the base teardown, so nodes destroyed there can
    // still call it.
    host.reset();
    engine::setLogSink(nullptr);
}

LayerSelectLevel* LevelMapTest::openPage(int page) {
    LayerSelectLevel::openPage(page);
    runFrames(40);  // the scene swap, then the uncovering overlay
    return runningMap();
}

LayerSelectLevel* LevelMapTest::runningMap() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // dynamic_cast passes null through, so a scene without that child gives null just as no scene
    // does.
    return scene ? dynamic_cast<LayerSelectLevel*>(scene->getChildByName("LayerSelectLevel")) : nullptr;
}

int LevelMapTest::interstitialsShown() const {
    int count = 0;
    // The first letter is left out of "nters" so that both capitalisations match; "show" has to
    // appear in the same message.
    for (const std::string& message : host->bridgeMessages())
        if (message.find("nters") != std::string::npos && message.find("show") != std::string::npos) ++count;
    return count;
}
