#pragma once
// A real game scene of shipped level 1 with the shipped layouts and the real screens
// registered, a fake host (remote configuration loaded, lives limited to 5, videos as a
// test says), the save file readable as bytes: the in-level popups' tests and the walk
// over the save points.
#include "ScreensTestSupport.h"
#include "support/EngineTest.h"
#include "support/FakeHost.h"

#include "board/BoardData.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LabelWidget.h"
#include "match/AlgorithmConnect.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "match/MatchScreens.h"
#include "platform/KvAdsManager.h"
#include "screens/MatchScreensSetup.h"
#include "screens/popups/LayerEndGame.h"
#include "screens/popups/LayerGameOver.h"
#include "screens/popups/LayerGamePlayOutOfMove.h"
#include "screens/popups/LayerGamePlayOutOfTime.h"
#include "screens/popups/LayerGamePlayQuit.h"
#include "screens/popups/LayerPause.h"
#include "services/DailyEvents.h"
#include "services/FbRemoteConfig.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "services/SaveXml.h"
#include "services/Sound.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

#include <memory>

class InLevelFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hostPtr_ = std::make_unique<harness::FakeHost>();
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources/");
        harness::useGameView(720, 1280);
        VisibleRect::s_visibleRect = engine::Rect();
        // The remote configuration is loaded and limits lives to 5.
        host().answer("com/kovira/lib/KvFireBase", "isLoadedSuccess", "()Z", engine::Value(true));
        host().on("com/kovira/lib/KvFireBase", "getDouble", "(Ljava/lang/String;)D", [](const engine::ValueVector& args) {
            return engine::Value(!args.empty() && args[0].asString() == "default_life" ? 5.0 : 0.0);
        });
        host().answer("com/kovira/lib/KvFireBase", "getString", "(Ljava/lang/String;)Ljava/lang/String;",
                     engine::Value(std::string()));
        Sound::resetForTests();
        SaveXml::destroyInstance();
        UserData::resetForTests();
        DailyEvents::resetForTests();
        FbRemoteConfig::resetForTests();
        KvAdsManager::resetForTests();
        MConfig::getInstance()->loadFromFile("data/config.xml");
        loadBoardData();
        Kit::loadResource("data/loading.json");
        registerMatchScreens();
        UserData::share()->Load();
        DailyEvents::share()->setBonusLifeMax(5);
        DailyEvents::share()->setCurrentLife(5);
        UserData::share()->save();
        game_ = engine::createAutoreleased<LayerGamePlay>();
        game_->replaceScene(false);
        game_->newGame(Level::create(levelNumber()), false);
        step();
        step();
    }
    void TearDown() override {
        AlgorithmConnect::getInstance()->unSelectAllTiles();
        MatchScreens::get() = MatchScreens();
        EngineTest::TearDown();
        hostPtr_.reset();
        engine::setLogSink(nullptr);
    }

    // The shipped level played (level 1 teaches the first chain with a guided step).
    virtual int levelNumber() const { return 1; }
    Hud* hud() const { return game_->hud; }
    float moves() const { return hud()->typeMapValue; }
    // The save file's bytes ("" while there is none).
    std::string saveFile() const { return screens_test::saveFileIn(writableDir()); }
    void videoReady(bool ready) {
        host().answer("com/kovira/lib/KvUtils", "isRewardAdReady", "()Z", engine::Value(ready));
    }
    void videoEnds(bool completed) {
        screens_test::answerRewardedVideo(completed);
        step();
    }
    // Bridge messages that mention `text`.
    int bridgeCount(const std::string& text) {
        int count = 0;
        for (const std::string& message : host().bridgeMessages()) count += message.find(text) != std::string::npos;
        return count;
    }
    // Lets a popup's "in" clip finish: a tap lands where the player sees the button.
    static void settleIn() { runFrames(20); }
    static bool shown(const std::string& name) {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(name) != nullptr;
    }
    bool tapWidget(const std::string& path) {
        const bool found = tapPath(path);
        EXPECT_TRUE(found) << path;
        return found;
    }

    // Made after the engine reset (which empties the host registry).
    std::unique_ptr<harness::FakeHost> hostPtr_;
    harness::FakeHost& host() { return *hostPtr_; }
    LayerGamePlay* game_ = nullptr;
};

