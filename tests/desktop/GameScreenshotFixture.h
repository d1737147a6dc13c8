#pragma once
// The screenshot tests' fixture: the game booted from its shipped data onto the offscreen
// target, a fresh player, the screens registered into the match engine and an empty scene
// running; the game shut down at the end. Tests read widgets by their paths and check
// that each is drawn where it stands.
#include "tests/desktop/DesktopTest.h"
#include "tests/desktop/ScreenWidgetsDrawn.h"

#include "app/game/GameBoot.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "screens/MatchScreensSetup.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <string>

class GameScreenshotTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_TRUE(game::boot(fixtureRoot()));
        openTarget();
        VisibleRect::s_visibleRect = engine::Rect();
        UserData::resetForTests();
        registerMatchScreens();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step();
    }
    void TearDown() override {
        game::shutdown();
        DesktopTest::TearDown();
    }
    static engine::Node* under(engine::Node* root, const std::string& path) {
        return screen_shots::nodeUnder(root, path);
    }
    void expectDrawn(engine::Node* node, const std::string& what) {
        SCOPED_TRACE(what);
        screen_shots::expectDrawnWhereItStands(*host, node, VisibleRect::getVisibleHeight());
    }
};
