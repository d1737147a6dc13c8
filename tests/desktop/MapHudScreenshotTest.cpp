// Offscreen screenshot of the level map's HUD over page 1, drawn with the game's own
// layouts and art: the coin count, the lives count with the time to the next life, and
// every button of both bars are on the screen and draw where they stand. Not pixel-exact.
#include "tests/desktop/DesktopTest.h"
#include "tests/desktop/ScreenWidgetsDrawn.h"

#include "app/game/GameBoot.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "screens/MatchScreensSetup.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/map/LayerSelectLevel_Hud.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/SaveXml.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"
#include "support/FakeHost.h"
#include "support/VisualReaders.h"

#include <memory>
#include <string>

class MapHudScreenshotTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_TRUE(game::boot(fixtureRoot()));
        openTarget();
        // Remote settings limiting lives to five, as the game ships them.
        phone = std::make_unique<harness::FakeHost>();
        phone->answer("com/kovira/lib/KvFireBase", "isLoadedSuccess", "()Z", engine::Value(true));
        phone->on("com/kovira/lib/KvFireBase", "getDouble", "(Ljava/lang/String;)D", [](const engine::ValueVector& args) {
            return engine::Value(!args.empty() && args[0].asString() == "default_life" ? 5.0 : 0.0);
        });
        engine::clock::pin(1768478400);
        VisibleRect::s_visibleRect = engine::Rect();
        SaveXml::destroyInstance();  // the save file of this test's writable folder
        UserData::resetForTests();
        FbRemoteConfig::resetForTests();
        DailyEvents::resetForTests();
        registerMatchScreens();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step();
    }
    void TearDown() override {
        LayerSelectLevel::_dataMap.clear();
        game::shutdown();
        phone.reset();
        engine::clock::reset();
        DesktopTest::TearDown();
    }
    void expectDrawn(engine::Node* node, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isVisible());
        screen_shots::expectDrawnWhereItStands(*host, node, VisibleRect::getVisibleHeight());
    }
    std::unique_ptr<harness::FakeHost> phone;
};

TEST_F(MapHudScreenshotTest, CoinsLivesTimeAndEveryButtonDrawWhereTheyStand) {
    UserData::share()->setLevelPassed(3);
    UserData::share()->setCoin(345);
    DailyEvents* daily = DailyEvents::share();
    daily->setBonusLifeMax(5);
    daily->setCurrentLife(3);
    daily->setTimeToAddLife(daily->getCurrentTime() + 12 * 60 + 5);
    LayerSelectLevel* map = LayerSelectLevel::openPage(1);
    ASSERT_NE(map, nullptr);
    runSeconds(1.0f);  // the uncovering overlay has gone; the per-second step has run once
    host->renderFrame();
    ASSERT_TRUE(host->screenshot(writableDir() + "map_hud.png"));

    LayerSelectLevel_Hud* hud = map->hud;
    ASSERT_NE(hud, nullptr);
    engine::Node* top = hud->topBar->getChildByName("mainNode");
    engine::Node* bottom = hud->bottomBar->getChildByName("mainNode");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(visual::textOf(top->getChildByName("lbCoin")), "345");
    EXPECT_EQ(visual::textOf(top->getChildByName("lbLifeTotal")), "3");
    EXPECT_EQ(visual::textOf(top->getChildByName("lbLifeTime")), "12:05") << "the clock is pinned";
    for (const char* name : {"lbCoin", "lbLifeTotal", "lbLifeTime", "lifeImage", "_btn_coin", "btnLifeAdd", "btnSignIn",
                             "btnDailyEvents", "btnSlot"})
        expectDrawn(top->getChildByName(name), name);
    expectDrawn(bottom->getChildByName("_btn_setting"), "_btn_setting");
    // The top bar stands at the screen's top edge, the settings button in the bottom-left corner.
    const float height = VisibleRect::getVisibleHeight();
    EXPECT_GT(top->getChildByName("lbCoin")->getWorldPosition().y, height - 130);
    EXPECT_LT(bottom->getChildByName("_btn_setting")->getWorldPosition().x, 160);
    EXPECT_LT(bottom->getChildByName("_btn_setting")->getWorldPosition().y, 300);
    EXPECT_FALSE(hud->bottomBar->getChildByName("bottom_bar_1")->isVisible()) << "no banner: its strip is hidden";
}
